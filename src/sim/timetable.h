// The timetable of a run as plain values: one visit per customer and station (or server), in
// the order of the CSV timetable, and the one way a run of a record is made without a screen:
// the check, then the computation on a copy. Reads the record it is given; writes nothing of it.
#pragma once

#include <vector>

#include "sim/models.h"
#include "sim/record.h"
#include "sim/run_check.h"

namespace waitline {

// One customer's visit to a station (one server, two stations in series) or a server (two
// servers in parallel), as the CSV timetable has it.
struct Visit {
    int customer;  // from 1
    int place;     // the station or server: 1 or 2
    int arrival;   // when the customer reached that station or the common line
    int begin;     // when its service began
    int end;       // when it was released
    bool operator==(const Visit&) const = default;
};

// The timetable of a run: a visit per customer and station it passes through (station 1, then
// station 2, in series), at the server that served it in parallel, customer by customer.
struct Timetable {
    Model model;
    std::vector<Visit> visits;
};

// The visits of a run already computed into `r`, for each model (the rows of
// MODEL_COMPUTATIONS name them): model 1 one visit per customer at station 1, model 2 one more
// at station 2, model 3 one at the server that served it.
void single_visits(const SimulationRecord& r, std::vector<Visit>& visits);
void series_visits(const SimulationRecord& r, std::vector<Visit>& visits);
void parallel_visits(const SimulationRecord& r, std::vector<Visit>& visits);

// A run of a record: the check BEGIN SIMULATION makes (with the caution about durations of 0
// still to be given, as nobody is there to accept it) and, when it passed, the timetable.
struct RunResult {
    RunVerdict verdict;
    Timetable timetable;  // empty unless the verdict passed
    bool ran() const { return verdict.check == RunCheck::passed; }
};

// The run of r's data set, computed on a copy: `r` stays as it was. Safe while the program runs
// on its console (the web page calls it between key waits).
RunResult run_timetable_of(const SimulationRecord& r);

}  // namespace waitline
