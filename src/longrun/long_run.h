// Long runs: a queue with Poisson arrivals and exponential services simulated for many customers,
// repeated over independent replications, to show how its figures close in on the steady state.
// A pure computation from a request (with its seed) to the measures: no shared state, any number
// of runs at once, memory of the order of the servers and the capacity (not the customers).
//   one server            Lindley's recursion on the wait
//   servers in parallel   the servers' next free times (longrun/server_line.h), first come,
//                         first served
//   two stations          the two stations' recursions in turn
//   priority classes, impatient customers, a finite population
//                         event by event (longrun/customer_run.h)
// Replication r draws from its own stream (long_run_engine(seed, r) of maths/random_draws.h),
// so the result is the same whatever the number of threads or slices, on every machine and in
// the web edition.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "maths/distribution.h"
#include "maths/random_draws.h"
#include "queueing/priority.h"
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
    // The distributions of the gaps between arrivals and of the durations at station 1 (of
    // every server) and at station 2, each with the mean 1/lambda, 1/mu, 1/mu2.
    Distribution arrivals, service, service2;
    int servers = 1;   // in parallel (1 for the others)
    int capacity = 0;  // 0: unlimited; else from the servers up: an arrival finding it is lost
    // Priority classes (2 to MOST_CLASSES, class 1 served first; empty: one class at lambda):
    // the arrival rate and the service rate of each, and whether a class interrupts the service
    // of those below it (an interrupted service resumes where it stopped). lambda is their sum.
    std::vector<double> class_lambdas, class_mus;
    Preemption preemption = Preemption::none;
    double abandonment = 0;  // theta: each waiting customer leaves at this rate; 0: none leave
    int population = 0;      // 0: arrivals from outside; else the customers in all, lambda each
    uint64_t customers = 1000000;  // arrivals counted per replication
    uint64_t warm_up = 100000;     // arrivals simulated and discarded before the count
    int replications = 10;         // 2 or more
    uint64_t seed = 0;
};

// What a replication measures. Time averages: Ls, Lq, rho (the busy share of a server) and P0
// (the share of time the system is empty). Customer averages: Ws, Wq and Pw (the share who
// wait), over the customers admitted. Pb: the share of arrivals lost. The stations of the
// series: Ls1 ... rho2; its Ls, Ws and P0 are the whole system's. Pa: the share of the admitted
// who leave unserved; lambda_eff: the rate of arrivals. Then Wq, Ws, Lq and Ls of each priority
// class (class_measure).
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
    rho2,
    Pa,
    lambda_eff,
    Wq_c1  // the first of the classes' measures: Wq_c1 ... Wq_c10, Ws_c1 ..., Lq_c1 ..., Ls_c1 ...
};
enum class ClassMeasure { Wq, Ws, Lq, Ls };
constexpr int FIRST_CLASS_MEASURE = static_cast<int>(Measure::Wq_c1);
constexpr int MEASURE_COUNT = FIRST_CLASS_MEASURE + 4 * MOST_CLASSES;
// The measure of class k (1 to MOST_CLASSES).
constexpr Measure class_measure(ClassMeasure kind, int k) {
    return static_cast<Measure>(FIRST_CLASS_MEASURE + static_cast<int>(kind) * MOST_CLASSES + k -
                                1);
}
constexpr const char* MEASURE_NAMES[MEASURE_COUNT] = {
    "Ls",    "Lq",    "Ws",    "Wq",    "rho",   "P0",    "Pw",    "Pb",    "Ls1",   "Lq1",
    "Ws1",   "Wq1",   "rho1",  "Ls2",   "Lq2",   "Ws2",   "Wq2",   "rho2",  "Pa",    "lambda_eff",
    "Wq_c1", "Wq_c2", "Wq_c3", "Wq_c4", "Wq_c5", "Wq_c6", "Wq_c7", "Wq_c8", "Wq_c9", "Wq_c10",
    "Ws_c1", "Ws_c2", "Ws_c3", "Ws_c4", "Ws_c5", "Ws_c6", "Ws_c7", "Ws_c8", "Ws_c9", "Ws_c10",
    "Lq_c1", "Lq_c2", "Lq_c3", "Lq_c4", "Lq_c5", "Lq_c6", "Lq_c7", "Lq_c8", "Lq_c9", "Lq_c10",
    "Ls_c1", "Ls_c2", "Ls_c3", "Ls_c4", "Ls_c5", "Ls_c6", "Ls_c7", "Ls_c8", "Ls_c9", "Ls_c10"};
inline const char* measure_name(Measure m) { return MEASURE_NAMES[static_cast<int>(m)]; }

// Which long run a request asks for: the models' own, or one of the queues simulated event by
// event.
enum class RunKind { plain, priority, impatient, finite_source };
RunKind run_kind(const LongRunRequest& request);

// The measures a request reports, in the order they are shown: Ls, Lq, Ws, Wq, rho, P0, Pw
// (and Pb with a capacity); for the series Ls1, Lq1, Ws1, Wq1, rho1, Ls2, ... rho2, Ls, Ws, P0.
// Priority classes add Wq_c<k>, Ws_c<k>, Lq_c<k> and Ls_c<k> of each class after them,
// impatient customers Pa at the end, a finite population lambda_eff.
std::vector<Measure> measures_of(const LongRunRequest& request);

// The steady-state figure of a measure by the textbook formulas (queue_figures; in series, of
// each station as an M/M/1 queue at lambda; priority_figures; the birth-death chains), or NaN
// where the queue has no steady state, no formula gives it, or the measure is none of its.
double steady_figure(const LongRunRequest& request, Measure m);

// The name of the formula that gives the steady-state figures: of the models' own queues
// "M/M/s", "M/M/s/K", "tandem", "Pollaczek-Khinchine" or "Allen-Cunneen approximation"
// (formula_words), else "Cobham", "preemptive priority", "Erlang A", "finite source"; "" where
// none applies or the queue has no steady state.
const char* steady_formula(const LongRunRequest& request);

// Whether the queue settles: lambda below the servers' rate (below both stations' rates), a
// capacity, impatient customers or a finite population.
bool long_run_steady(const LongRunRequest& request);

class CustomerRun;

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
    ~Replication();
    // Simulates up to `arrivals` more; returns how many it simulated (0 once done).
    uint64_t advance(uint64_t arrivals);
    // Simulates up to `arrivals` more, as advance() does, adding the wait in the queue (at both
    // stations, in the series; 0 for one lost) of each into log[0 .. arrivals - 1], and keeps
    // no measures of them: the pilot run of a warm-up's choice, made untraced and with no
    // warm-up, which wants the waits alone. Returns how many it simulated. The queues simulated
    // event by event log nothing.
    uint64_t log_waits(double* log, uint64_t arrivals);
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
        double start2 = 0;       // series: the first customer counted's time at station 1
        uint64_t admitted = 0, waited = 0, waited2 = 0, lost = 0;
    };
    // What the loops keep of each arrival: the sums of the measures, or (log_waits) its wait
    // alone, added into a log. Each loop is made for one of them, so that neither asks at each
    // arrival.
    enum class Keep { sums, waits };
    template <Keep K> void run(uint64_t arrivals, double* log);
    template <Keep K> void run_with_service(uint64_t arrivals, double* log);
    // The loops, with their draws of the gaps and the durations: made for exponential times,
    // for exponential arrivals and one family of services, or for times of any family.
    template <Keep K, class Gap, class Service, class Service2>
    void run_with(uint64_t arrivals, double* log, const Gap& gap, const Service& service,
                  const Service2& service2);
    template <Keep K, class Gap, class Service>
    void run_single(uint64_t arrivals, double* log, const Gap& gap, const Service& service);
    template <Keep K, class Gap, class Service, class Service2>
    void run_series(uint64_t arrivals, double* log, const Gap& gap, const Service& service,
                    const Service2& service2);
    template <Keep K, class Gap, class Service>
    void run_servers(uint64_t arrivals, double* log, const Gap& gap, const Service& service);
    // The work the servers (of station 1) have still to do at the latest arrival.
    double work_left() const;

    LongRunRequest request_;
    bool traced_;
    LongRunEngine engine_;
    TimeDraw gap_draw_, service_draw_, service2_draw_;
    bool exponential_;  // every time exponential: the loops' fastest draws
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
    // the queues simulated event by event
    std::unique_ptr<CustomerRun> events_;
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
std::vector<ReplicationResult>
run_replications_from(const LongRunRequest& request, int first, int count, int threads,
                      const std::function<void(double done)>& progress);

// Runs every replication on `threads` threads (1: on the caller's own) and summarises them.
// `progress`, when set, is called on the caller's thread now and then with the share done.
LongRunResult long_run(const LongRunRequest& request, int threads,
                       const std::function<void(double done)>& progress = {});

// The machinery every long run shares.
// The t of a 95 % interval from `count` replications (Student t with count - 1 degrees of
// freedom, the same bits in every build: maths/portable_figures.h); 0 below 2.
double confidence_t(size_t count);
// Runs replications 0 to count - 1 on `threads` threads (1: on the caller's own), each by
// run(r, simulated), which adds to `simulated` what it simulates as it goes. `progress`, when
// set, is called on the caller's thread now and then with `simulated` over `total`.
void run_replications(int count, int threads, double total,
                      const std::function<void(int r, std::atomic<uint64_t>& simulated)>& run,
                      const std::function<void(double done)>& progress);

}  // namespace waitline
