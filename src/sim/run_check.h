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
    negative_arrival,   // an arrival time below 0
    arrivals_decrease,  // a customer arrives before the one before it
    negative_duration,  // a duration below 0
};

struct RunVerdict {
    RunCheck check = RunCheck::passed;
    Model model = Model::single;  // the model checked
    int count = 0;       // arrivals_missing: the population; zero_durations: the durations of 0
    int customer = 0;    // negative_arrival, arrivals_decrease and negative_duration: the
                         // customer, 1 to 30 (for the parallel model's durations: the duration's
                         // number in its server's list)
    int place = 0;       // negative_duration: the station or server, 1 or 2
    int16_t value = 0;   // the arrival time or duration refused
    int16_t before = 0;  // arrivals_decrease: the arrival time of the customer before
};

// Whether the caution about durations of 0 is still to be given, or was accepted.
enum class Caution { ask, accepted };

// Checks a run of `model` on `inputs`: the first finding, or RunCheck::passed. Every series
// the model uses is checked for the first `population` customers, customer by customer (station
// 1 before station 2). With Caution::accepted the durations of 0 are not a finding.
RunVerdict check_run(Model model, const RecordInputs& inputs, Caution caution = Caution::ask);

// The finding as one line, without a mark or a question: "Population is 0: enter a population
// of 1 to 30.", "arrival time of customer 5 (2) is before the one before it (8)". Empty for
// RunCheck::passed.
std::string run_check_text(const RunVerdict& verdict);

// The timetable of a run of `model` on r's inputs, written into r. Only for a run whose check
// passed (with the caution accepted).
void compute_timetables(Model model, SimulationRecord& r);

}  // namespace waitline
