// The service models as the computation knows them: one row per model with what a run of it
// needs (whether a second series of durations is entered, the check against the 16-bit clock,
// the timetable) and what the figures of its timetable, the long runs and the forms say of it
// (its name, its stations and servers, its visits). Reads and writes nothing itself. What the
// screens show of a model is SERVICE_MODELS (menu/service_models).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/record.h"

namespace waitline {

struct Visit;  // sim/timetable

// A service model; its number is the key at the model prompt and the value of service_model.
enum class Model : int16_t { single = 1, series, parallel };
constexpr Model FIRST_MODEL = Model::single;
constexpr Model LAST_MODEL = Model::parallel;

constexpr int16_t model_number(Model model) { return static_cast<int16_t>(model); }

struct ModelComputation {
    Model model;
    const char* name;          // for people: "one server", "two stations in series", ...
    int16_t stations;          // the stations a customer passes through in turn: 2 in series
    bool second_series;        // durations of a second station or server are entered and used
    int16_t servers_per_line;  // servers that share the arrivals of one line: 2 in parallel
    const char* place_name;    // what a visit of its timetable is at: "station" or "server"
    bool entries_checked;  // a run refuses a last arrival time of 0 and cautions about durations
                           // of 0 at station 1
    // The refusal of a negative duration: the customer (or, where the durations are dealt out
    // in each server's order of service, the duration's number), the station or server, the
    // duration.
    const char* negative_duration_text;
    bool (*times_fit)(const RecordInputs& inputs);  // whether every time of a run keeps the clock
    void (*compute)(SimulationRecord& r);           // the timetable of a run that passed its check
    // The visits of the computed timetable, in the CSV timetable's order (sim/timetable).
    void (*visits)(const SimulationRecord& r, std::vector<Visit>& visits);
};

constexpr int MODEL_COUNT = 3;
extern const ModelComputation MODEL_COMPUTATIONS[MODEL_COUNT];

// The row of model `number`, or nullptr when there is none.
const ModelComputation* find_model(int number);
// The row of a model, and of the value of a service_model field: only 1 to 3 can be chosen or
// loaded, and any other value reads as the first row.
const ModelComputation& model_computation(Model model);
const ModelComputation& model_computation(int16_t service_model);

// The places of a run's timetable (stations times servers per line), numbered from 1.
inline int places_of(const ModelComputation& m) { return m.stations * m.servers_per_line; }

}  // namespace waitline
