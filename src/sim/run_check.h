// The check BEGIN SIMULATION makes before it computes a run, as a value: what is refused (or
// cautioned about) with the customer and the values it concerns, and the one text that says
// it; then the timetable of a run that passed. Reads only the inputs it is given; the
// computation writes only the record it is given. Nothing here shows anything: the menu puts
// the text on row 24, the batch forms on standard error.
#pragma once

#include <cstdint>
#include <string>

#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

// What the check finds first, in the order it looks.
enum class RunCheck {
    passed,             // the run can be computed
    no_population,      // population below 1: there is no customer to serve
    arrivals_missing,   // the last customer's arrival time is 0, "not entered" (models 1, 2)
    zero_durations,     // station-1 durations of 0 (models 1, 2): a caution the user may accept
    times_past_clock,   // a begin time plus a duration would not fit a 16-bit time
};

struct RunVerdict {
    RunCheck check = RunCheck::passed;
    Model model = Model::single;  // the model checked
    int count = 0;  // arrivals_missing: the population; zero_durations: the durations of 0
};

// Whether the caution about durations of 0 is still to be given, or was accepted.
enum class Caution { ask, accepted };

// Checks a run of `model` on `inputs`: the first finding, or RunCheck::passed. With
// Caution::accepted the durations of 0 are not a finding.
RunVerdict check_run(Model model, const RecordInputs& inputs, Caution caution = Caution::ask);

// The finding as one line, without a mark or a question: "Population is 0: enter a population
// of 1 to 30.". Empty for RunCheck::passed.
std::string run_check_text(const RunVerdict& verdict);

// The timetable of a run of `model` on r's inputs, written into r. Only for a run whose check
// passed (with the caution accepted).
void compute_timetables(Model model, SimulationRecord& r);

}  // namespace waitline
