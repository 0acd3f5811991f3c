// Long runs: a queue with Poisson arrivals and exponential services simulated for many customers,
// repeated over independent replications, to show how its figures close in on the steady state.
// A pure computation from a request (with its seed) to the measures: no shared state, any number
// of runs at once, memory of the order of the servers and the capacity (not the customers).
//   one server            Lindley's recursion on the wait
//   servers in parallel   the servers' next free times in a heap (first come, first served)
//   two stations          the two stations' recursions in turn
// Replication r draws from its own stream (stream_seed(seed, r)), so the result is the same
// whatever the number of threads, on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "sim/models.h"

namespace waitline {

// The largest run: customers in all, warm-ups included, and the replications.
constexpr uint64_t MOST_LONG_RUN_CUSTOMERS = 1000000000000ull;
constexpr int MOST_REPLICATIONS = 10000;
// Replications whose running mean wait is kept, and its points in each.
constexpr int TRACED_REPLICATIONS = 10;
constexpr int TRACE_POINTS = 1000;

struct LongRunRequest {
    Model model = Model::single;
    double lambda = 1;  // arrivals per unit of time
    double mu = 2;      // services per unit of time of a server (of station 1)
    double mu2 = 2;     // of station 2 (series)
    int servers = 1;    // in parallel (1 for the others)
    int capacity = 0;   // 0: unlimited; else from the servers up: an arrival finding it is lost
    uint64_t customers = 1000000;  // arrivals counted per replication
    uint64_t warm_up = 100000;     // arrivals simulated and discarded before the count
    int replications = 10;         // 2 or more
    uint64_t seed = 0;
};

// What a replication measures. Time averages: Ls, Lq, rho (the busy share of a server) and P0
// (the share of time the system is empty). Customer averages: Ws, Wq and Pw (the share who
// wait), over the customers admitted. Pb: the share of arrivals lost. The stations of the
// series: Ls1 ... rho2; its Ls, Ws and P0 are the whole system's.
enum class Measure {
    Ls,
    Lq,
    Ws,
    Wq,
    rho,
    P0,
    Pw,
    Pb,
    Ls1,
    Lq1,
    Ws1,
    Wq1,
    rho1,
    Ls2,
    Lq2,
    Ws2,
    Wq2,
    rho2
};
constexpr int MEASURE_COUNT = static_cast<int>(Measure::rho2) + 1;
constexpr const char* MEASURE_NAMES[MEASURE_COUNT] = {"Ls",   "Lq",  "Ws",  "Wq",  "rho", "P0",
                                                      "Pw",   "Pb",  "Ls1", "Lq1", "Ws1", "Wq1",
                                                      "rho1", "Ls2", "Lq2", "Ws2", "Wq2", "rho2"};
inline const char* measure_name(Measure m) { return MEASURE_NAMES[static_cast<int>(m)]; }

// The measures a request reports, in the order they are shown: Ls, Lq, Ws, Wq, rho, P0, Pw
// (and Pb with a capacity); for the series Ls1, Lq1, Ws1, Wq1, rho1, Ls2, ... rho2, Ls, Ws, P0.
std::vector<Measure> measures_of(const LongRunRequest& request);

// The steady-state figure of a measure by the textbook formulas (queue_figures; in series, of
// each station as an M/M/1 queue at lambda), or NaN where the queue has no steady state or the
// measure is none of its.
double steady_figure(const LongRunRequest& request, Measure m);

// Whether the queue settles: lambda below the servers' rate (below both stations' rates), or a
// capacity.
bool long_run_steady(const LongRunRequest& request);

// The running mean wait in the queue (of both stations, in the series) after `customers`
// counted customers.
struct TracePoint {
    uint64_t customers;
    double mean_wait;
};

struct ReplicationResult {
    std::array<double, MEASURE_COUNT> values{};
    std::vector<TracePoint> trace;  // up to TRACE_POINTS, for the first TRACED_REPLICATIONS
};

// One replication, run in steps: advance() simulates some more arrivals (the warm-up first), so
// a caller with one thread can run a long run in slices between its other work. Memory: the
// servers' free times and, with a capacity, the departures of those present.
class Replication {
  public:
    // `traced`: keeps the running mean wait when the index is below TRACED_REPLICATIONS.
    Replication(const LongRunRequest& request, int index, bool traced = true);
    // Simulates up to `arrivals` more; returns how many it simulated (0 once done).
    uint64_t advance(uint64_t arrivals);
    // Adds the wait in the queue (at both stations, in the series; 0 for one lost) of each of
    // the first `size` arrivals from the start into log[0 .. size - 1]; set before advancing.
    void log_waits(double* log, uint64_t size);
    // Starts the count anew at the latest arrival, as the end of the warm-up does: result()
    // is then of the arrivals from here on (a batch of a long replication).
    void restart_count();
    bool done() const { return arrived_ == total_; }
    // The arrivals still to simulate.
    uint64_t remaining() const { return total_ - arrived_; }
    // The measures; meaningful once done().
    ReplicationResult result() const;

  private:
    struct Sums {
        double gaps = 0;  // the gaps after the counted arrivals
        double idle = 0;  // the time in them with nobody present
        double wait = 0, service = 0, wait2 = 0, service2 = 0;
        double work_before = 0;  // the work left at the start of the count from before it
        // series: the first customer counted's time at station 1 (when station 2's count
        // starts) and its wait at station 2 (the work there from before the count)
        double start2 = 0, work_before2 = 0;
        uint64_t admitted = 0, waited = 0, waited2 = 0, lost = 0;
    };
    void run(uint64_t arrivals);
    void run_single(uint64_t arrivals);
    void run_series(uint64_t arrivals);
    void run_servers(uint64_t arrivals);
    // The work the servers (of station 1) have still to do at the latest arrival.
    double work_left() const;
    // The time from the next arrival to the last departure (from station 1, or from station 2);
    // below 0 when all have left before it.
    double last_departure_lag(int station) const;

    LongRunRequest request_;
    bool traced_;
    std::mt19937_64 engine_;
    double mean_gap_, mean_service_, mean_service2_;
    uint64_t arrived_ = 0, total_;
    bool counting_;  // the warm-up is over
    Sums sums_;
    // one server: the wait of the next arrival, and the latest arrival's departure less the
    // next arrival (below 0: the server then stands idle); series: station 2's state after
    // the latest arrival
    double wait_ = 0, lag_ = 0, wait2_ = 0, service2_ = 0, sojourn1_ = 0, gap_ = 0;
    // servers: the arrival time of the next arrival, the servers' next free times (a heap),
    // the last departure, and (with a capacity) the departures of those present (a heap)
    double clock_ = 0, last_departure_ = 0;
    std::vector<double> free_at_, departures_;
    std::vector<TracePoint> trace_;
    uint64_t next_mark_ = 0;
    double* log_ = nullptr;  // log_waits
    uint64_t log_size_ = 0;
};

// A measure over the replications: the mean and the half width of its 95 % confidence
// interval (Student t with replications - 1 degrees of freedom).
struct MeasureSummary {
    Measure measure;
    double mean;
    double half_width;
};

struct LongRunResult {
    std::vector<MeasureSummary> measures;         // as measures_of orders them
    std::vector<std::vector<TracePoint>> traces;  // of the first TRACED_REPLICATIONS
};

// The summary of finished replications (in their order).
LongRunResult summarise(const LongRunRequest& request,
                        const std::vector<ReplicationResult>& replications);

// Runs replications first ... first + count - 1 of the request on `threads` threads (1: on the
// caller's own); the results in their order. `progress` as for long_run, with the share of these.
std::vector<ReplicationResult> run_replications(const LongRunRequest& request, int first, int count,
                                                int threads,
                                                const std::function<void(double done)>& progress);

// Runs every replication on `threads` threads (1: on the caller's own) and summarises them.
// `progress`, when set, is called on the caller's thread now and then with the share done.
LongRunResult long_run(const LongRunRequest& request, int threads,
                       const std::function<void(double done)>& progress = {});

}  // namespace waitline
