// The measured figures of one run in textbook terms (Wq, Ws, Lq, Ls, the share who waited and
// the servers' busy shares), from its timetable given as plain values. Reads and writes no
// shared state: the caller builds the timetable (from the record or from anywhere else).
#pragma once

#include <string>
#include <vector>

#include "sim/timetable.h"

namespace waitline {

// Whether a visit is the customer's first, at its arrival: at station 1, or at whichever
// server of a line served it.
bool first_visit(const Timetable& timetable, const Visit& v);

// The run's length T: its last release (0 when nobody was served).
int run_length(const Timetable& timetable);

// One measured figure. Those divided by T are not defined when T is 0 or less.
struct RunMeasure {
    std::string name;  // "Wq", "Ls1", "busy2", ...
    bool defined;      // false: no value (T is 0 or less)
    double value;
    std::string unit;     // "time units", "customers" or "share"
    std::string meaning;  // a line for people
    std::string scope;    // where it is measured, for people: "Station 1", "The line", ...
};

// The figures, in the order the table gives them. Model 1: Wq, Ws, Lq, Ls, waited, busy.
// Model 2: those of each station with the suffixes 1 and 2, then Wq, Ws, Lq and Ls of the whole
// system. Model 3: Wq, Ws, Lq, Ls and waited of the line, busy1 and busy2 of the servers.
std::vector<RunMeasure> run_figures(const Timetable& timetable);

// The figures as a table for people (`csv` false) or as CSV: the header "measure,value" and
// one row per measure, LF line ends, an undefined value left empty. Values have six decimals
// in the table and 17 significant digits in the CSV.
std::string figures_table(const Timetable& timetable, bool csv);

}  // namespace waitline
