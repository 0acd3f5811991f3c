// Output analysis of the long runs.
#include "longrun/output_analysis.h"

#include <algorithm>
#include <barrier>
#include <cmath>
#include <thread>

namespace waitline {

namespace {

// Replications run at once for the mean waits from the start: each keeps its own log of up to
// MSER_MOST_CUSTOMERS waits until it is added in its turn, so this bounds the memory.
constexpr int MOST_LOGS_AT_ONCE = 8;
// Arrivals a batch run simulates between two looks at the progress.
constexpr uint64_t BATCH_STEP = 1 << 18;

}  // namespace

// ---- the warm-up ------------------------------------------------------------------------------

std::vector<double> batch_means(std::span<const double> values, uint64_t size) {
    std::vector<double> means;
    if (size == 0) return means;
    const uint64_t count = values.size() / size;
    means.reserve(count);
    for (uint64_t b = 0; b < count; b++) {
        double sum = 0;
        for (uint64_t i = b * size; i < (b + 1) * size; i++) sum += values[i];
        means.push_back(sum / static_cast<double>(size));
    }
    return means;
}

uint64_t mser_truncation(std::span<const double> x) {
    const uint64_t n = x.size();
    if (n < 2) return 0;
    // The mean and the sum of squared deviations of x_(d+1) ... x_n for every d, from the end
    // backwards (Welford's updates, which keep the sum of squares exact to rounding).
    std::vector<double> mser(n / 2 + 1);
    double mean = 0, squares = 0;
    for (uint64_t k = n; k-- > 0;) {
        const double count = static_cast<double>(n - k);
        const double delta = x[k] - mean;
        mean += delta / count;
        squares += delta * (x[k] - mean);
        if (k <= n / 2) mser[k] = squares / (count * count);
    }
    uint64_t best = 0;
    for (uint64_t d = 1; d <= n / 2; d++)
        if (mser[d] < mser[best]) best = d;
    return best;
}

std::vector<double> mean_waits_from_start(const LongRunRequest& request, int threads,
                                          const std::function<void(double done)>& progress) {
    LongRunRequest pilot = request;
    pilot.warm_up = 0;
    pilot.customers = std::min(request.customers, MSER_MOST_CUSTOMERS);
    const size_t size = static_cast<size_t>(pilot.customers);
    std::vector<double> sums(size, 0.0);
    const int count = request.replications;
    const int at_once = std::clamp(threads, 1, MOST_LOGS_AT_ONCE);
    std::vector<std::vector<double>> logs(static_cast<size_t>(std::min(at_once, count)));
    // Runs part(0) ... part(parts - 1), each on a thread of its own (one part: on the caller's).
    auto on_threads = [](int parts, const std::function<void(int part)>& part) {
        if (parts == 1) return part(0);
        std::vector<std::thread> pool;
        for (int k = 0; k < parts; k++) pool.emplace_back(part, k);
        for (std::thread& thread : pool) thread.join();
    };
    for (int first = 0; first < count; first += at_once) {
        const int group = std::min(at_once, count - first);
        const bool last = first + group == count;
        std::barrier logged(group);
        on_threads(group, [&](int k) {
            // The first of a group adds its waits straight into the sums, which hold those of
            // every replication before it; the others keep theirs until it is their turn.
            double* log = sums.data();
            if (k > 0) {
                logs[static_cast<size_t>(k)].assign(size, 0.0);
                log = logs[static_cast<size_t>(k)].data();
            }
            Replication(pilot, first + k, false).log_waits(log, size);
            // Once all have run, each thread adds the others' logs into a share of the sums, in
            // the replications' order, so that the sums do not depend on the threads (and after
            // the last group makes them means).
            logged.arrive_and_wait();
            const size_t from = size * static_cast<size_t>(k) / static_cast<size_t>(group);
            const size_t to = size * static_cast<size_t>(k + 1) / static_cast<size_t>(group);
            for (int other = 1; other < group; other++) {
                const double* other_log = logs[static_cast<size_t>(other)].data();
                for (size_t j = from; j < to; j++) sums[j] += other_log[j];
            }
            if (last)
                for (size_t j = from; j < to; j++) sums[j] /= static_cast<double>(count);
        });
        if (progress) progress(static_cast<double>(first + group) / count);
    }
    return sums;
}

uint64_t mser5_warm_up(std::span<const double> mean_waits) {
    return MSER_BATCH * mser_truncation(batch_means(mean_waits, MSER_BATCH));
}

std::vector<double> centred_moving_average(std::span<const double> values, uint64_t half) {
    std::vector<double> smoothed;
    const uint64_t size = values.size();
    if (size <= half) return smoothed;
    smoothed.reserve(size - half);
    // A running sum of the window; it is summed afresh now and then so that rounding does not
    // build up over a million values.
    double sum = 0;
    uint64_t from = 0, to = 0;  // the window is values[from, to)
    for (uint64_t i = 0; i + half < size; i++) {
        const uint64_t lo = i < half ? 0 : i - half;
        const uint64_t hi = i < half ? 2 * i + 1 : i + half + 1;
        if (i % 4096 == 0) {
            sum = 0;
            for (uint64_t k = lo; k < hi; k++) sum += values[k];
        } else {
            for (; to < hi; to++) sum += values[to];
            for (; from < lo; from++) sum -= values[from];
        }
        from = lo;
        to = hi;
        smoothed.push_back(sum / static_cast<double>(hi - lo));
    }
    return smoothed;
}

uint64_t welch_half_window(uint64_t size) { return std::max<uint64_t>(1, size / 200); }

// ---- to a chosen precision --------------------------------------------------------------------

bool precision_reached(const std::vector<MeasureSummary>& measures, double precision) {
    for (const MeasureSummary& s : measures)
        if (s.mean != 0 && !(s.half_width <= precision * std::abs(s.mean))) return false;
    return true;
}

int next_round(int done, const std::vector<MeasureSummary>& measures, double precision, int most) {
    double ratio = 1;  // the widest half width over the one sought
    for (const MeasureSummary& s : measures)
        if (s.mean != 0) ratio = std::max(ratio, s.half_width / (precision * std::abs(s.mean)));
    const double wanted = std::ceil(static_cast<double>(done) * ratio * ratio);
    const double least = static_cast<double>(done) + std::max(1.0, std::ceil(done / 10.0));
    const double next = std::max(wanted, least);
    return next >= most ? most : static_cast<int>(next);
}

PrecisionRun long_run_to_precision(const LongRunRequest& request, double precision,
                                   int most_replications, int threads,
                                   const std::function<void(double done)>& progress) {
    PrecisionRun run;
    std::vector<ReplicationResult> results;
    int target = std::min(request.replications, most_replications);
    for (;;) {
        const int done = static_cast<int>(results.size());
        std::function<void(double)> told;
        if (progress)
            told = [&](double share) { progress((done + share * (target - done)) / target); };
        std::vector<ReplicationResult> round =
            run_replications_from(request, done, target - done, threads, told);
        results.insert(results.end(), std::make_move_iterator(round.begin()),
                       std::make_move_iterator(round.end()));
        run.result = summarise(request, results);
        run.replications = target;
        run.reached = precision_reached(run.result.measures, precision);
        if (run.reached || target >= most_replications) return run;
        target = next_round(target, run.result.measures, precision, most_replications);
    }
}

int replications_within(const LongRunRequest& request, uint64_t most_customers) {
    const uint64_t each = request.warm_up + request.customers;
    const uint64_t most = each > 0 ? most_customers / each : 0;
    return static_cast<int>(std::min<uint64_t>(most, MOST_REPLICATIONS));
}

// ---- batch means ------------------------------------------------------------------------------

BatchRun long_run_in_batches(const LongRunRequest& request, int batches,
                             const std::function<void(double done)>& progress) {
    BatchRun run;
    Replication replication(request, 0, false);
    const double total = static_cast<double>(request.warm_up + request.customers);
    uint64_t simulated = 0;
    auto simulate = [&](uint64_t arrivals) {
        while (arrivals > 0) {
            const uint64_t step = replication.advance(std::min(arrivals, BATCH_STEP));
            arrivals -= step;
            simulated += step;
            if (progress) progress(static_cast<double>(simulated) / total);
        }
    };
    simulate(request.warm_up);
    std::vector<ReplicationResult> results;
    std::vector<double> waits;
    std::vector<TracePoint> trace;
    const uint64_t count = static_cast<uint64_t>(batches), customers = request.customers;
    double sum = 0;
    for (uint64_t b = 0; b < count; b++) {
        replication.restart_count();
        simulate((b + 1) * customers / count - b * customers / count);
        results.push_back(replication.result());
        const double wait = results.back().values[static_cast<int>(Measure::Wq)];
        waits.push_back(wait);
        sum += wait;
        trace.push_back({(b + 1) * customers / count, sum / static_cast<double>(b + 1)});
    }
    run.result = summarise(request, results);
    run.result.traces = {trace};
    run.lag1 = lag1_autocorrelation(waits);
    return run;
}

double lag1_autocorrelation(std::span<const double> x) {
    const size_t n = x.size();
    if (n < 2) return 0;
    double mean = 0;
    for (double v : x) mean += v;
    mean /= static_cast<double>(n);
    double products = 0, squares = 0;
    for (size_t i = 0; i < n; i++) {
        squares += (x[i] - mean) * (x[i] - mean);
        if (i + 1 < n) products += (x[i] - mean) * (x[i + 1] - mean);
    }
    return squares > 0 ? products / squares : 0.0;
}

bool batches_independent(double lag1, int batches) {
    return !(lag1 > 3 / std::sqrt(static_cast<double>(batches)));
}

// ---- settling -----------------------------------------------------------------------------------

Relaxation relaxation_of(const LongRunRequest& request) {
    Relaxation r;
    // The rule is the textbook's for one queue of Poisson arrivals: none for the queues run
    // event by event (classes, impatience, a finite population).
    if (request.capacity > 0 || !long_run_steady(request) || run_kind(request) != RunKind::plain)
        return r;
    // 1 / (s mu (1 - sqrt(rho))^2) of a station of s servers at mu, times (ca^2 + cs^2) / 2
    // where the times are not exponential (the arrivals' ca^2 taken at station 2 too)
    const double ca2 = squared_cv(request.arrivals);
    auto station = [&](double mu, int servers, const Distribution& service) {
        const double rate = servers * mu;
        const double rho = request.lambda / rate;
        const double root = 1 - std::sqrt(rho);
        const double variability = (ca2 + squared_cv(service)) / 2;
        return Relaxation{true, rho, variability / (rate * root * root), 0};
    };
    if (model_computation(request.model).stations > 1) {
        const Relaxation one = station(request.mu, 1, request.service),
                         two = station(request.mu2, 1, request.service2);
        r = two.time > one.time ? two : one;
    } else {
        r = station(request.mu, std::max(request.servers, 1), request.service);
    }
    r.customers = request.lambda * r.time;
    return r;
}

bool run_settles(const LongRunRequest& request, const Relaxation& relaxation) {
    if (!relaxation.known) return true;
    const double n = std::ceil(relaxation.customers);
    return static_cast<double>(request.customers) >= 10 * n &&
           static_cast<double>(request.warm_up) >= n;
}

}  // namespace waitline
