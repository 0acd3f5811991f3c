// The demonstration run of each model, checks, timetable and animation, on the in-memory
// console where a delay unit costs no time: what remains is the program's own work per run.
#include <benchmark/benchmark.h>

#include "anim/animate_parallel.h"
#include "console/memory_console.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "sim/single_series.h"

namespace {

struct DemoModel {
    const char* name;
    int16_t service_model;
    void (*run)();  // what BEGIN SIMULATION runs for the model
};

// The parallel model's BEGIN SIMULATION: the timetable, then its replay.
void simulate_and_animate_parallel() {
    simulate_parallel();
    animate_parallel();
}

// One line per model.
constexpr DemoModel DEMO_MODELS[] = {
    {"single_server", 1, simulate_single_series},
    {"series", 2, simulate_single_series},
    {"parallel", 3, simulate_and_animate_parallel},
};

constexpr int16_t SPEEDS[] = {0, 5};

void run_demonstration(benchmark::State& state, DemoModel model, int16_t speed) {
    long delay_units = 0;
    for (auto _ : state) {
        restore_initial_record();
        service_model = model.service_model;
        anim_speed = speed;
        memory_console_begin("");
        run_on_memory_console(model.run);
        delay_units = delay_units_charged();
    }
    state.counters["delay_units"] = static_cast<double>(delay_units);
}

const bool registered = [] {
    for (const DemoModel& model : DEMO_MODELS) {
        for (int16_t speed : SPEEDS) {
            const std::string name = std::string("demonstration/") + model.name + "/speed:" + std::to_string(speed);
            benchmark::RegisterBenchmark(name.c_str(), run_demonstration, model, speed)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
