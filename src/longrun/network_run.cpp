// The long runs of networks: a calendar of events in a heap (a departure per customer in
// service, and the next arrival from outside at each station that has them), first come first
// served at each station, and the time averages of a station brought up to date only when its
// state changes.
#include "longrun/network_run.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "longrun/long_run.h"
#include "maths/random_draws.h"

namespace waitline {

namespace {

// Counted customers per step of a replication between two looks at the progress.
constexpr uint64_t STEP_COUNTED = 1 << 16;
// Events between two moves of the times back to the clock.
constexpr uint64_t REBASE_EVENTS = 1 << 20;

}  // namespace

NetworkReplication::NetworkReplication(const NetworkRunRequest& request, int index)
    : closed_(network_closed(request.network)), rows_(network_rows(request.network)),
      population_(request.network.population),
      engine_(long_run_engine(request.seed, static_cast<uint64_t>(index))),
      total_(request.warm_up + request.customers), warm_up_(request.warm_up) {
    const Network& network = request.network;
    for (const NetworkStation& s : network.stations) {
        Station st;
        st.servers = s.delay ? INT_MAX : s.servers;
        st.mean_service = 1 / s.mu;
        st.exponential = is_exponential(s.service);
        st.service_draw = TimeDraw(s.service, st.mean_service);
        st.mean_gap = s.arrivals > 0 ? 1 / s.arrivals : 0;
        st.first_route = static_cast<int>(cumulative_.size());
        double sum = 0;
        for (const NetworkRoute& r : s.routes) {
            sum += r.probability;
            cumulative_.push_back(sum);
            destination_.push_back(r.to);
        }
        // A row that adds up to 1 sends every customer on, whatever the rounding of its sum.
        if (!s.routes.empty() && leaving_chance(s) == 0) cumulative_.back() = 2;
        st.last_route = static_cast<int>(cumulative_.size());
        // No draw where there is nothing to choose: no route, or one that everyone takes.
        st.certain = s.routes.empty()                                 ? LEAVE
                     : s.routes.size() == 1 && leaving_chance(s) == 0 ? s.routes[0].to
                                                                      : DRAWN;
        st.queue.assign(16, 0.0);
        stations_.push_back(std::move(st));
    }
    for (size_t i = 0; i < stations_.size(); i++)
        if (stations_[i].mean_gap > 0)
            push({exponential_draw(engine_, stations_[i].mean_gap), static_cast<int>(i), true});
    if (closed_)
        for (int c = 0; c < network.population; c++) arrive(0, 0, engine_);
    start_count(0);
    counting_ = warm_up_ == 0;
}

// The calendar is a heap of eight children a node (children of i: 8i + 1 to 8i + 8): a third of
// the levels of a binary one, and the earliest of a node's children found without branches
// (a compare that misses half the time costs more than the few more compares).
[[gnu::always_inline]] inline void NetworkReplication::push(Event e) {
    heap_.push_back(e);
    size_t i = heap_.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 8;
        if (!(e.time < heap_[parent].time)) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = e;
}

// Puts `e` in place of the earliest event and restores the order.
[[gnu::always_inline]] inline void NetworkReplication::replace_first(Event e) {
    const size_t size = heap_.size();
    size_t i = 0;
    for (;;) {
        const size_t first = 8 * i + 1;
        if (first >= size) break;
        const size_t end = std::min(first + 8, size);
        size_t child = first;
        double earliest = heap_[first].time;
        for (size_t k = first + 1; k < end; k++) {
            const double t = heap_[k].time;
            const bool earlier = t < earliest;
            child = earlier ? k : child;
            earliest = earlier ? t : earliest;
        }
        if (!(earliest < e.time)) break;
        heap_[i] = heap_[child];
        i = child;
    }
    heap_[i] = e;
}

[[gnu::always_inline]] inline void NetworkReplication::remove_first() {
    const Event last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) replace_first(last);
}

// The time averages of a station up to `time`.
void NetworkReplication::settle(Station& s, double time) {
    const double span = time - s.last;
    const double waiting = static_cast<double>(s.waiting);
    const double busy = static_cast<double>(s.busy);
    s.queue_area += waiting * span;
    s.busy_area += busy * span;
    if (s.busy == 0) s.idle += span;
    s.last = time;
}

[[gnu::always_inline]] inline void NetworkReplication::arrive(int station, double time,
                                                              LongRunEngine& engine) {
    Station& s = stations_[station];
    settle(s, time);
    s.arrivals++;
    visits_++;
    if (s.busy < s.servers) {
        s.busy++;
        const double service = service_time(s, engine);
        s.started++;
        s.service += service;
        push({time + service, station, false});
        return;
    }
    if (s.waiting == s.queue.size()) {  // the ring is full: twice its size, in order
        std::vector<double> larger(s.queue.size() * 2);
        for (size_t k = 0; k < s.waiting; k++)
            larger[k] = s.queue[(s.head + k) & (s.queue.size() - 1)];
        s.queue = std::move(larger);
        s.head = 0;
    }
    s.queue[(s.head + s.waiting) & (s.queue.size() - 1)] = time;
    s.waiting++;
}

[[gnu::always_inline]] inline void NetworkReplication::depart(int station, double time,
                                                              LongRunEngine& engine) {
    Station& s = stations_[station];
    settle(s, time);
    s.completions++;
    if (s.waiting > 0) {
        const double wait = time - s.queue[s.head];
        s.head = (s.head + 1) & (s.queue.size() - 1);
        s.waiting--;
        const double service = service_time(s, engine);
        s.started++;
        s.waited++;
        s.wait += wait;
        s.service += service;
        replace_first({time + service, station, false});  // the next one's service ends then
    } else {
        s.busy--;
        remove_first();
    }
    if (closed_ && station == 0) counted_++;
    // Where the customer goes: the first route whose cumulative chance passes a uniform draw.
    int next = s.certain;
    if (next == DRAWN) {
        const double u = uniform_draw(engine);
        next = LEAVE;
        for (int r = s.first_route; r < s.last_route; r++)
            if (u < cumulative_[r]) {
                next = destination_[r];
                break;
            }
    }
    if (next >= 0) {
        arrive(next, time, engine);
    } else {
        left_++;
        counted_++;
    }
}

void NetworkReplication::start_count(double time) {
    for (Station& s : stations_) {
        settle(s, time);
        s.queue_area = s.busy_area = s.idle = s.wait = s.service = 0;
        s.arrivals = s.started = s.waited = s.completions = 0;
    }
    count_start_ = time;
    entered_ = left_ = 0;
    counting_ = true;
}

// Times from the clock on, so that they stay small however long the run.
void NetworkReplication::rebase() {
    const double now = clock_;
    for (Event& e : heap_) e.time -= now;
    for (Station& s : stations_) {
        for (double& t : s.queue) t -= now;
        s.last -= now;
    }
    count_start_ -= now;
    clock_ = 0;
}

uint64_t NetworkReplication::advance(uint64_t counted) {
    const uint64_t target = std::min(total_, counted_ + counted);
    const uint64_t before = counted_;
    LongRunEngine engine = engine_;
    while (counted_ < target) {
        // The earliest event stays first until its handling puts its successor in its place.
        const Event e = heap_[0];
        clock_ = e.time;
        if (e.external) {
            const Station& s = stations_[e.station];
            replace_first({e.time + exponential_draw(engine, s.mean_gap), e.station, true});
            entered_++;
            arrive(e.station, e.time, engine);
        } else {
            depart(e.station, e.time, engine);
        }
        if (!counting_ && counted_ == warm_up_) start_count(clock_);
        if (++events_ % REBASE_EVENTS == 0) rebase();
    }
    engine_ = engine;
    return counted_ - before;
}

std::vector<double> NetworkReplication::result() const {
    const double time = clock_ - count_start_;
    const double span = time > 0 ? time : 1.0;
    std::vector<Station> at_end = stations_;
    for (Station& s : at_end) {
        const double span_left = clock_ - s.last;
        const double waiting = static_cast<double>(s.waiting), busy = static_cast<double>(s.busy);
        s.queue_area += waiting * span_left;
        s.busy_area += busy * span_left;
        if (s.busy == 0) s.idle += span_left;
    }
    auto per = [](double part, uint64_t whole) {
        return whole > 0 ? part / static_cast<double>(whole) : 0.0;
    };
    const double first_completions =
        static_cast<double>(std::max<uint64_t>(at_end[0].completions, 1));
    double L = 0;
    for (const Station& s : at_end) L += (s.busy_area + s.queue_area) / span;
    const double throughput = static_cast<double>(closed_ ? at_end[0].completions : left_) / span;
    std::vector<double> values;
    for (const NetworkRow& row : rows_) {
        double v = NAN;
        if (row.station < 0) {
            switch (row.measure) {
                case NetworkMeasure::throughput: v = throughput; break;
                case NetworkMeasure::L: v = L; break;
                case NetworkMeasure::W: v = L / throughput; break;
                case NetworkMeasure::cycle_time: v = population_ / throughput; break;
                default: break;
            }
            values.push_back(v);
            continue;
        }
        const Station& s = at_end[static_cast<size_t>(row.station)];
        switch (row.measure) {
            case NetworkMeasure::lambda: v = static_cast<double>(s.arrivals) / span; break;
            case NetworkMeasure::throughput: v = static_cast<double>(s.completions) / span; break;
            case NetworkMeasure::rho:
                if (s.servers != INT_MAX)
                    v = std::clamp(s.busy_area / (s.servers * span), 0.0, 1.0);
                break;
            case NetworkMeasure::P0: v = std::clamp(s.idle / span, 0.0, 1.0); break;
            case NetworkMeasure::Pw: v = per(static_cast<double>(s.waited), s.started); break;
            case NetworkMeasure::Lq: v = s.queue_area / span; break;
            case NetworkMeasure::Ls: v = (s.busy_area + s.queue_area) / span; break;
            case NetworkMeasure::Wq: v = per(s.wait, s.started); break;
            case NetworkMeasure::Ws: v = per(s.wait + s.service, s.started); break;
            case NetworkMeasure::visits:
                v = closed_ ? static_cast<double>(s.completions) / first_completions
                            : per(static_cast<double>(s.arrivals), entered_);
                break;
            default: break;
        }
        values.push_back(v);
    }
    return values;
}

NetworkRunResult summarise_network_run(const NetworkRunRequest& request,
                                       const std::vector<std::vector<double>>& replications) {
    NetworkRunResult result;
    result.rows = network_rows(request.network);
    const size_t count = replications.size();
    const double t = confidence_t(count);
    for (size_t k = 0; k < result.rows.size(); k++) {
        double sum = 0;
        for (const std::vector<double>& r : replications) sum += r[k];
        const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
        double squares = 0;
        for (const std::vector<double>& r : replications) squares += (r[k] - mean) * (r[k] - mean);
        const double deviation =
            count >= 2 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
        result.mean.push_back(mean);
        result.half_width.push_back(
            count >= 2 ? t * deviation / std::sqrt(static_cast<double>(count)) : 0.0);
    }
    return result;
}

NetworkRunResult network_long_run(const NetworkRunRequest& request, int threads,
                                  const std::function<void(double done)>& progress) {
    const int count = request.replications;
    std::vector<std::vector<double>> results(static_cast<size_t>(count));
    const double total =
        static_cast<double>(count) * static_cast<double>(request.warm_up + request.customers);
    const bool one_thread = std::clamp(threads, 1, count) == 1;
    run_replications(
        count, threads, total,
        [&](int r, std::atomic<uint64_t>& simulated) {
            NetworkReplication replication(request, r);
            while (!replication.done()) {
                simulated += replication.advance(STEP_COUNTED);
                if (one_thread && progress) progress(static_cast<double>(simulated) / total);
            }
            results[static_cast<size_t>(r)] = replication.result();
        },
        progress);
    return summarise_network_run(request, results);
}

}  // namespace waitline
