// The questions of a simulation's output: how long a warm-up (MSER-5, Welch's plot), how many
// replications (runs to a chosen precision), one long run or many (batch means), and whether a
// run is long enough for its queue to settle (the relaxation time). Pure functions of plain
// values and requests: no shared state, safe on many threads.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "longrun/long_run.h"

namespace waitline {

// ---- the warm-up ------------------------------------------------------------------------------

// MSER-5: the waits are averaged over batches of this many successive customers.
constexpr uint64_t MSER_BATCH = 5;
// The customers, counted from the start of each replication, that the warm-up is chosen from.
constexpr uint64_t MSER_MOST_CUSTOMERS = 1000000;

// The means of successive batches of `size` values; a last batch that is not full is left out.
std::vector<double> batch_means(std::span<const double> values, uint64_t size);

// The truncation d, from 0 to n / 2, that minimises MSER(d) = sum over i > d of (x_i - m_d)^2,
// over (n - d)^2, where m_d is the mean of x_(d+1) ... x_n; the smallest d on a tie. 0 for
// fewer than two values.
uint64_t mser_truncation(std::span<const double> x);

// The mean over the replications of each customer's wait in the queue (the sum of its waits at
// both stations, in the series), for the first min(customers, MSER_MOST_CUSTOMERS) customers
// from the start of each replication (no warm-up). Replication r is the r-th of the request,
// so on its own stream; the result does not depend on `threads`.
// `progress`, when set, hears the share done after each group of replications run at once.
std::vector<double> mean_waits_from_start(const LongRunRequest& request, int threads,
                                          const std::function<void(double done)>& progress = {});

// The warm-up, in customers, that MSER-5 chooses from those mean waits: 5 d.
uint64_t mser5_warm_up(std::span<const double> mean_waits);

// Welch's smoothing: a centred moving average of `half` values on either side. Value i
// (0-based) is the mean of values i - half ... i + half, where near the start the window
// shrinks to values 0 ... 2i; the last `half` values, whose window would pass the end, have
// none, so the result holds size - half values (none when size <= half).
std::vector<double> centred_moving_average(std::span<const double> values, uint64_t half);

// The half window Welch's plot uses for a series of `size` values: a two-hundredth of it, at
// least 1.
uint64_t welch_half_window(uint64_t size);

// ---- to a chosen precision --------------------------------------------------------------------

// Whether every measure with a mean other than 0 has a half width of at most precision * |mean|.
bool precision_reached(const std::vector<MeasureSummary>& measures, double precision);

// The replications to have after the next round: as many as the widest interval, relative to
// its precision, asks for (half widths shrink as one over the root of the replications), at
// least one more than `done` and a tenth more, and at most `most`.
int next_round(int done, const std::vector<MeasureSummary>& measures, double precision, int most);

// A run to a chosen precision: replications `request.replications` first, then rounds of more,
// each replication on its own stream as in long_run, until precision_reached, or until
// `most_replications`. The result is that of long_run with the replications reached.
struct PrecisionRun {
    LongRunResult result;
    int replications = 0;  // reached
    bool reached = false;
};
PrecisionRun long_run_to_precision(const LongRunRequest& request, double precision,
                                   int most_replications, int threads,
                                   const std::function<void(double done)>& progress = {});

// The most replications a total of `most_customers` (warm-ups included) allows, within
// MOST_REPLICATIONS.
int replications_within(const LongRunRequest& request, uint64_t most_customers);

// ---- batch means ------------------------------------------------------------------------------

constexpr int LEAST_BATCHES = 10;
constexpr int MOST_BATCHES = 1000;

// One long replication (the request's first) of request.customers after its warm-up, cut into
// `batches` batches of successive customers (their sizes differ by at most one); the measures'
// intervals come from the batches' figures (Student t with batches - 1 degrees of freedom).
// The trace is the running mean of the batches' Wq (both stations, in the series) at each
// batch's end.
struct BatchRun {
    LongRunResult result;
    double lag1 = 0;  // the lag-1 autocorrelation of the batches' mean wait in the queue
};
BatchRun long_run_in_batches(const LongRunRequest& request, int batches,
                             const std::function<void(double done)>& progress = {});

// The lag-1 autocorrelation of a series: sum of (x_i - m)(x_(i+1) - m) over sum of (x_i - m)^2;
// 0 when the values do not vary.
double lag1_autocorrelation(std::span<const double> x);

// Whether a lag-1 autocorrelation of `batches` batch means is within what independent batches
// show (at most 3 / sqrt(batches)).
bool batches_independent(double lag1, int batches);

// ---- settling -----------------------------------------------------------------------------------

// The relaxation time of the queue, 1 / (s mu (1 - sqrt(rho))^2) with rho = lambda / (s mu),
// times (ca^2 + cs^2) / 2 (the squared coefficients of variation of the gaps and the services), of
// the slower station in the series; none with a capacity, without a steady state, or for the
// queues run event by event (priority classes, impatient customers, a finite population).
struct Relaxation {
    bool known = false;
    double rho = 0;        // of the station it is taken from
    double time = 0;       // in units of time
    double customers = 0;  // lambda * time: the arrivals in one relaxation time
};
Relaxation relaxation_of(const LongRunRequest& request);

// Whether a run is long enough to settle: at least 10 n customers counted per replication
// after a warm-up of at least n, n = the customers of a relaxation time (always true where it
// is not known).
bool run_settles(const LongRunRequest& request, const Relaxation& relaxation);

}  // namespace waitline
