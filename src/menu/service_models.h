// The service models as one table: one row per model with all that differs between them (its
// line at the model prompt, its station picture, whether a second series of durations is
// entered, its computation, its animation and its reports). Reads service_model; writes
// nothing. A new model is one row here plus its own units below.
#pragma once

#include <cstdint>

namespace waitline {

struct ServiceModel {
    int16_t number;          // the key at the model prompt and the value of service_model
    const char* label;       // its line at the model prompt, on row 12 + number from column 37
    void (*draw_station)();  // its second station on the main screen; nullptr: station 1 only
    bool second_series;      // SERVICE RANDOM #'S goes on with the durations of station 2
    bool (*simulate)();      // checks and timetable of BEGIN SIMULATION; whether it went ahead
    bool (*times_fit)();     // whether a run on the inputs keeps the 16-bit clock; writes nothing
    void (*animate)();       // the replay of a run that went ahead
    void (*report)();        // the reports of GRAPHS & REPORTS
};

constexpr int SERVICE_MODEL_COUNT = 3;
extern const ServiceModel SERVICE_MODELS[SERVICE_MODEL_COUNT];

// The row of model `number`, or nullptr when there is none.
const ServiceModel* find_service_model(int number);
// The row of service_model. Only 1 to 3 can be chosen; any other value reads as the first row.
const ServiceModel& current_service_model();

// Draws the second station of service_model's picture, if it has one.
void draw_model_station();

// What BEGIN SIMULATION runs for a model: its computation, then its replay when it went ahead.
void simulate_and_animate(const ServiceModel& model);

}  // namespace waitline
