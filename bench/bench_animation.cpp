// The demonstration run of each model, checks, timetable and animation, on the in-memory
// console where a delay unit costs no time: what remains is the program's own work per run.
// "per_tick" is the time of one animated clock tick; it must not grow with the speed, since
// a repeated write costs the same whatever its count.
#include <benchmark/benchmark.h>

#include <string>

#include "anim/element_observer.h"
#include "anim/elements.h"
#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/service_models.h"
#include "menu/session.h"
#include "sim/record.h"

using namespace waitline;

namespace {

struct DemoModel {
    const char* name;
    int16_t service_model;
};

// One line per model; each runs what BEGIN SIMULATION runs for it, from the model table.
constexpr DemoModel DEMO_MODELS[] = {
    {"single_server", 1},
    {"series", 2},
    {"parallel", 3},
};

constexpr int16_t SPEEDS[] = {0, 5, 100};

long clock_ticks = 0;
void count_clock_ticks(const char* element, int, int) {
    if (std::string(element) == "show_clock") clock_ticks++;
}

void run_once(DemoModel model, int16_t speed) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = model.service_model;
    record.inputs.anim_speed = speed;
    memory_console_begin("");
    run_on_memory_console(
        [&] { simulate_and_animate(*find_service_model(record.inputs.service_model), record); });
}

// The animated ticks of one run, counted by the clock writes (once, outside the timing).
long ticks_of(DemoModel model, int16_t speed) {
    clock_ticks = 0;
    observe_elements(count_clock_ticks);
    run_once(model, speed);
    observe_elements(nullptr);
    return clock_ticks;
}

void run_demonstration(benchmark::State& state, DemoModel model, int16_t speed) {
    const long ticks = ticks_of(model, speed);
    for (auto _ : state) run_once(model, speed);
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["delay_units"] = static_cast<double>(delay_units_charged());
    state.counters["bytes_requested"] = static_cast<double>(bytes_requested());
    state.counters["bytes_interpreted"] = static_cast<double>(bytes_interpreted());
    // Seconds per tick: the ticks of every iteration as a rate, inverted.
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(ticks) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The keys from the main menu to BEGIN SIMULATION on the demonstration (the series model).
constexpr const char* TO_BEGIN_SIMULATION = "{Down}{Down}{Down}{Down}{Down}{Down}";

// Bytes the program asks to write from the Enter on BEGIN SIMULATION up to the key pause
// after the bar of full blocks: the menu flow with the Enter less the flow without it. This
// is the figure the terminal would receive if every write were passed through.
long bytes_requested_by_menu(const std::string& script) {
    reset_session();
    memory_console_begin(script);
    run_on_memory_console(main_menu);
    return bytes_requested();
}

void series_demonstration_from_menu(benchmark::State& state) {
    long requested = 0;
    long delay_units = 0;
    for (auto _ : state) {
        requested = bytes_requested_by_menu(std::string(TO_BEGIN_SIMULATION) + "{Enter}");
        delay_units = delay_units_charged();
        requested -= bytes_requested_by_menu(TO_BEGIN_SIMULATION);
    }
    state.counters["bytes_requested"] = static_cast<double>(requested);
    state.counters["delay_units"] = static_cast<double>(delay_units);
}

const bool registered = [] {
    for (const DemoModel& model : DEMO_MODELS) {
        for (int16_t speed : SPEEDS) {
            const std::string name =
                std::string("demonstration/") + model.name + "/speed:" + std::to_string(speed);
            benchmark::RegisterBenchmark(name.c_str(), run_demonstration, model, speed)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("demonstration_from_menu/series/speed:5",
                                 series_demonstration_from_menu)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
