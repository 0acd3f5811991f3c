// The check of a run and its texts.
#include "sim/run_check.h"

#include <cstdio>

namespace waitline {

namespace {

// Decides whether a run can be computed and words the reason when it cannot. check_run returns at
// its first finding, so the order of its tests sets which problem the user is told about. The
// verdict carries only numbers and the model, and run_check_text puts them into one of these
// formats later. What differs between models, such as the fit test, the second series and the
// duration text, comes from the model's ModelComputation.
constexpr const char* NO_POPULATION_TEXT = "Population is 0: enter a population of 1 to 30.";
constexpr const char* ARRIVALS_MISSING_TEXT = "Enter arrival time for all %d in population.";
constexpr const char* ZERO_DURATIONS_TEXT = "Caution - %d service durations supplied equal zero.";
constexpr const char* TIMES_PAST_CLOCK_TEXT =
    "Run refused: a begin or end time would pass 32767 (or fall below -32768).";
constexpr const char* NEGATIVE_ARRIVAL_TEXT = "arrival time of customer %d is negative (%d)";
constexpr const char* ARRIVALS_DECREASE_TEXT =
    "arrival time of customer %d (%d) is before the one before it (%d)";

RunVerdict found(Model model, RunCheck check) {
    RunVerdict verdict;
    verdict.check = check;
    verdict.model = model;
    return verdict;
}

// The values must match the format's conversions in number, order and type. A result longer than
// 127 characters is cut short, since snprintf stops at the buffer's size.
template <typename... Values> std::string formatted(const char* format, Values... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

RunVerdict check_run(Model model, const RecordInputs& inputs, Caution caution) {
    const ModelComputation& computation = model_computation(model);
    const int P = customers_taking_part(inputs);
    if (P == 0) return found(model, RunCheck::no_population);
    if (computation.entries_checked) {
        // Only the last customer is looked at, so arrivals of 0, 4, 9 pass and 0, 4, 0 do not. The
        // return for P == 0 keeps the index from becoming -1.
        if (inputs.arrival_time[P - 1] == 0) {
            RunVerdict verdict = found(model, RunCheck::arrivals_missing);
            verdict.count = P;
            return verdict;
        }
        // Durations of 3, 0, 5, 0 give a count of 2. Once the caution is accepted, the run still
        // has to get through the tests below.
        int zero_durations = 0;
        for (int i = 0; i < P; i++) zero_durations += inputs.service_svr1[i] == 0;
        if (zero_durations > 0 && caution == Caution::ask) {
            RunVerdict verdict = found(model, RunCheck::zero_durations);
            verdict.count = zero_durations;
            return verdict;
        }
    }
    // This comes before the tests for negative values, so a run with both problems is reported as
    // leaving the clock. With one station, an arrival at 32760 and a duration of 10 would end at
    // 32770.
    if (!computation.times_fit(inputs)) return found(model, RunCheck::times_past_clock);
    // A clock that starts before 0 gives wrong figures ("All numbers entered must be positive").
    for (int i = 0; i < P; i++) {
        if (inputs.arrival_time[i] >= 0) continue;
        RunVerdict verdict = found(model, RunCheck::negative_arrival);
        verdict.customer = i + 1;
        verdict.value = inputs.arrival_time[i];
        return verdict;
    }
    // Equal arrival times pass. Arrivals of 3, 8, 2 give customer 3 with value 2 and before 8.
    for (int i = 1; i < P; i++) {
        if (inputs.arrival_time[i] >= inputs.arrival_time[i - 1]) continue;
        RunVerdict verdict = found(model, RunCheck::arrivals_decrease);
        verdict.customer = i + 1;
        verdict.value = inputs.arrival_time[i];
        verdict.before = inputs.arrival_time[i - 1];
        return verdict;
    }
    const int16_t* durations[] = {inputs.service_svr1, inputs.service_svr2};
    const int series = computation.second_series ? 2 : 1;
    // Customers are the outer loop, so a negative second duration of customer 2 is found before a
    // negative first duration of customer 3.
    for (int i = 0; i < P; i++) {
        for (int s = 0; s < series; s++) {
            if (durations[s][i] >= 0) continue;
            RunVerdict verdict = found(model, RunCheck::negative_duration);
            verdict.customer = i + 1;
            verdict.place = s + 1;
            verdict.value = durations[s][i];
            return verdict;
        }
    }
    return found(model, RunCheck::passed);
}

std::string run_check_text(const RunVerdict& v) {
    switch (v.check) {
        case RunCheck::passed: return {};
        case RunCheck::no_population: return NO_POPULATION_TEXT;
        case RunCheck::arrivals_missing: return formatted(ARRIVALS_MISSING_TEXT, v.count);
        case RunCheck::zero_durations: return formatted(ZERO_DURATIONS_TEXT, v.count);
        case RunCheck::times_past_clock: return TIMES_PAST_CLOCK_TEXT;
        case RunCheck::negative_arrival:
            return formatted(NEGATIVE_ARRIVAL_TEXT, v.customer, int{v.value});
        case RunCheck::arrivals_decrease:
            return formatted(ARRIVALS_DECREASE_TEXT, v.customer, int{v.value}, int{v.before});
        case RunCheck::negative_duration:
            // The model kept in the verdict selects this text. Every model's text must take the
            // customer, the place and the value in this order.
            return formatted(model_computation(v.model).negative_duration_text, v.customer, v.place,
                             int{v.value});
    }
    return {};
}

// No check is made here. The station computation narrows its 32-bit sums to int16_t, so times
// beyond the clock would be stored as other numbers.
void compute_timetables(Model model, SimulationRecord& r) { model_computation(model).compute(r); }

}  // namespace waitline
