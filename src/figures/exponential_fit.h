// The textbook chi-square test of an exponential distribution: k = n / 5 (rounded down)
// classes of equal probability under the exponential distribution at the rate n / (sum of the
// values), df = k - 2, the critical value at 5 % and the p-value. Also the series of a run it
// is applied to. Reads and writes no shared state.
#pragma once

#include <string>
#include <vector>

#include "figures/run_figures.h"

namespace waitline {

constexpr int FIT_LEAST_VALUES = 15;     // fewer give fewer than 3 classes: no degree of freedom
constexpr int FIT_VALUES_PER_CLASS = 5;  // the expected count of each class, at least
constexpr double FIT_LEVEL = 0.05;       // the level of the critical value

// The verdict of a series whose values are all 0 (or none above): there is no rate to test.
constexpr const char* ALL_ZERO_VERDICT = "all values are 0: no rate to test";

// The outcome of the test of one series.
struct ExponentialFit {
    int n = 0;                  // the values
    bool rate_known = false;    // false when the sum of the values is 0 or less
    double rate = 0;            // n / sum of the values
    bool tested = false;        // false: "too few values" (fewer than 15, or no rate)
    int classes = 0;            // k
    std::vector<int> observed;  // the values in each class, lowest class first
    double chi_square = 0;      // sum of (O - n/k)^2 / (n/k)
    int df = 0;                 // k - 2
    double critical_5 = 0;      // the chi-square distribution's 95 % quantile at df
    double p_value = 0;         // the chance of a statistic at least as large
    bool reject = false;        // chi_square above critical_5
};

// Tests the values. The boundaries between the classes are -ln(1 - j/k) / rate for j = 1 to
// k - 1, the last class is open, and a value on a boundary belongs to the lower class (a value
// of 0 or below, to the first).
ExponentialFit exponential_fit(const std::vector<double>& values);

// Below this mean, in ticks, the rounding of a run's values to whole ticks makes a continuous
// test reject more often than its level says.
constexpr double WHOLE_TICK_LEAST_MEAN = 10;

// The line said under a tested series whose mean is below WHOLE_TICK_LEAST_MEAN ("the values
// are whole ticks with a mean of M: ..."); empty for any other series, one with too few values
// among them.
std::string whole_tick_caveat(const ExponentialFit& fit);

// A series of a run, with its name.
struct NamedValues {
    std::string name;
    std::vector<double> values;
};

// The series a run's fit tests take: "gaps", the P - 1 gaps between successive arrivals
// sorted by time, then the durations served: "station1" (and "station2" in series), or
// "server1" and "server2" in parallel (what each server actually served).
std::vector<NamedValues> fit_series_of_run(const Timetable& timetable);

// The test of each series of the run as a table for people (`csv` false) or as CSV: the
// header "series,n,classes,rate,chi_square,df,critical_5,p_value,verdict" and one row per
// series, LF line ends, numbers to 17 significant digits (the table: to six decimals). The
// verdict is "reject", "do not reject", "too few values" or ALL_ZERO_VERDICT, whose rows leave
// the statistic's fields empty and give the rate only where the sum of the values is above 0.
// The table adds the whole-tick caveat, indented, under a series it applies to; the CSV does not.
std::string fit_table(const Timetable& timetable, bool csv);

}  // namespace waitline
