// The stages every report shares: the Transaction Report Options screen, the graphs question,
// the notes under the Postsimulation Report, the statistics after a run, and the figures
// worked out the same way by each.
// Reads only the simulation record; writes nothing of it.
#pragma once

#include <cstdint>

#include "fit/fit_tests.h"
#include "prompts/help.h"
#include "solver/solve_queue.h"

namespace waitline {

// Shows the options screen until its keys decide; true when the transaction report is to be
// listed (the second press of the space bar has been read).
bool show_report_options();
// Writes the heading of the transaction report.
void begin_transaction_report();
// Writes the closing message and waits for a key.
void end_transaction_report();
// Asks whether the graphs will be printed.
Printing ask_printing_graphs();
// Clears the screen and writes the Postsimulation Report heading.
void begin_postsimulation_report();
// Writes the closing rule and the three notes under a Postsimulation Report.
void write_report_notes();

// The steady-state statistics of the run's rates on a cleared screen (after the economic
// optimisation when asked), with the notes on H; shown again after F1, H or PgUp, left with
// any other key. Rates with no steady state (the servers cannot keep up, or no arrivals, as
// after a refused run) show the cleared screen only. Esc at a cost prompt of the optimisation
// leaves at once.
void show_run_statistics(QueueParams queue, Help help_code, bool with_optimisation);

// 60 divided by the mean interval of `total` over `count`; 0 when that is undefined.
double rate_per_60(double total, double count);

struct Interarrival {
    double variance;
    double deviation;
};
// Sample variance and deviation of the interarrival times of the first `count` arrival times
// (time begins at zero); 0 when there are fewer than two.
Interarrival interarrival_statistics(const int16_t* arrivals, int count);

struct ServiceExtremes {
    int16_t longest;
    int16_t shortest;
};
// Longest and shortest service (end - begin) over the first `count` services whose end is
// above 0, both starting from the first service.
ServiceExtremes service_extremes(const int16_t* begin, const int16_t* end, int count);

// The first customer (index within the population) whose element of `array` equals t, or -1:
// each scan of a transaction report tells only that one.
int first_customer_at(const SimulationRecord& record, const int16_t* array, int t);

// The largest element within the population, starting from 0.
int16_t largest_within_population(const SimulationRecord& record, const int16_t* array);

// Rounds a figure to single precision, as the reports hold their rates. The reports work out
// their figures from the record's arrays in this single precision, not from the timetable that
// figures/ reads: the screens show exactly those digits, so they keep their own arithmetic.
inline float single(double value) { return static_cast<float>(value); }

}  // namespace waitline
