// The service models as the screens show them: one row per model with what differs on screen
// (its line at the model prompt, its station picture, its animation and its reports). What its
// computation needs is the row of the same model in MODEL_COMPUTATIONS (sim/models). Reads
// the session's service_model; writes nothing. A new model is one row here and one there, plus its
// own units.
#pragma once

#include "sim/models.h"

namespace waitline {

struct ServiceModel {
    Model model;             // the key at the model prompt is its number
    const char* label;       // its line at the model prompt, on row 12 + number from column 37
    void (*draw_station)();  // its second station on the main screen; nullptr: station 1 only
    void (*animate)(SimulationRecord& r);  // the replay of a run that went ahead
    void (*report)(SimulationRecord& r);   // the reports of GRAPHS & REPORTS
};

constexpr int SERVICE_MODEL_COUNT = MODEL_COUNT;
extern const ServiceModel SERVICE_MODELS[SERVICE_MODEL_COUNT];

// The row of model `number`, or nullptr when there is none.
const ServiceModel* find_service_model(int number);
// The row of the session's service_model. Only 1 to 3 can be chosen; any other value reads as the
// first row.
const ServiceModel& current_service_model();

// Draws the second station of service_model's picture, if it has one.
void draw_model_station();

// What BEGIN SIMULATION runs for a model: its computation with the check on row 24, then its
// replay when it went ahead.
void simulate_and_animate(const ServiceModel& model, SimulationRecord& r);

}  // namespace waitline
