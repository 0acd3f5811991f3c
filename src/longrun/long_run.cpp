// The long runs. Every loop keeps its state in locals and writes it back at the end of a step,
// so that the compiler keeps it in registers; times of the servers' model are kept relative to
// the latest arrival, so they stay small however long the run.
#include "longrun/long_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "longrun/customer_run.h"
#include "longrun/server_line.h"
#include "maths/portable_figures.h"
#include "maths/random_draws.h"
#include "queueing/birth_death.h"
#include "queueing/mgs.h"
#include "queueing/mms.h"
#include "queueing/priority.h"

namespace waitline {

namespace {

// Arrivals per step of a replication between two looks at the progress.
constexpr uint64_t STEP_ARRIVALS = 1 << 18;
// Arrivals of the servers' model between two moves of its times back to the latest arrival.
constexpr uint64_t REBASE_ARRIVALS = 1 << 16;
// An exponential time of a mean: the loops' draw where every time is exponential (the fastest
// path, with no choice of family at each draw).
struct ExponentialTime {
    double mean;
    double operator()(LongRunEngine& engine) const { return exponential_draw(engine, mean); }
};

// A time of one family, drawn without a choice of family at each draw.
template <Family F> struct FamilyDraw {
    const TimeDraw& time;
    double operator()(LongRunEngine& engine) const { return time.draw<F>(engine); }
};

constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(100);

constexpr Measure SINGLE_MEASURES[] = {Measure::Ls,  Measure::Lq, Measure::Ws, Measure::Wq,
                                       Measure::rho, Measure::P0, Measure::Pw};
constexpr Measure SERIES_MEASURES[] = {Measure::Ls1,  Measure::Lq1,  Measure::Ws1, Measure::Wq1,
                                       Measure::rho1, Measure::Ls2,  Measure::Lq2, Measure::Ws2,
                                       Measure::Wq2,  Measure::rho2, Measure::Ls,  Measure::Ws,
                                       Measure::P0};

// The point that the trace reaches after mark `index` (1, 2, ...): the customers counted then.
uint64_t trace_mark(uint64_t customers, uint64_t index) {
    const uint64_t points = std::min<uint64_t>(customers, TRACE_POINTS);
    return (index * customers + points - 1) / points;
}

constexpr ClassMeasure CLASS_MEASURES[] = {ClassMeasure::Wq, ClassMeasure::Ws, ClassMeasure::Lq,
                                           ClassMeasure::Ls};

PriorityFigures priority_figures_of(const LongRunRequest& r) {
    std::vector<PriorityClass> classes;
    for (size_t k = 0; k < r.class_lambdas.size(); k++)
        classes.push_back(
            {r.class_lambdas[k], r.class_mus[k], 2 / (r.class_mus[k] * r.class_mus[k])});
    return priority_figures(classes, r.servers, r.preemption, true);
}

ChainFigures chain_figures_of(const LongRunRequest& r) {
    if (run_kind(r) == RunKind::finite_source)
        return finite_source_figures(r.lambda, r.mu, r.servers, r.population);
    return impatient_figures(r.lambda, r.mu, r.servers, r.abandonment, r.capacity);
}

double priority_figure(const LongRunRequest& r, Measure m) {
    const PriorityFigures f = priority_figures_of(r);
    if (!f.steady || !f.known) return NAN;
    const int index = static_cast<int>(m) - FIRST_CLASS_MEASURE;
    if (index >= 0) {
        const size_t k = static_cast<size_t>(index % MOST_CLASSES);
        if (k >= f.classes.size()) return NAN;
        const ClassFigures& c = f.classes[k];
        switch (static_cast<ClassMeasure>(index / MOST_CLASSES)) {
            case ClassMeasure::Wq: return c.Wq;
            case ClassMeasure::Ws: return c.Ws;
            case ClassMeasure::Lq: return c.Lq;
            case ClassMeasure::Ls: return c.Ls;
        }
    }
    switch (m) {
        case Measure::Ls: return f.Ls;
        case Measure::Lq: return f.Lq;
        case Measure::Ws: return f.Ws;
        case Measure::Wq: return f.Wq;
        case Measure::rho: return f.rho;
        case Measure::P0: return f.P0;
        case Measure::Pw: return f.Pw;
        default: return NAN;
    }
}

double chain_figure(const LongRunRequest& r, Measure m) {
    const ChainFigures f = chain_figures_of(r);
    if (!f.known) return NAN;
    switch (m) {
        case Measure::Ls: return f.Ls;
        case Measure::Lq: return f.Lq;
        case Measure::Ws: return f.Ws;
        case Measure::Wq: return f.Wq;
        case Measure::rho: return f.rho;
        case Measure::P0: return f.P0;
        case Measure::Pw: return f.Pw;
        case Measure::Pb: return r.capacity > 0 ? f.Pb : NAN;
        case Measure::Pa: return run_kind(r) == RunKind::impatient ? f.Pa : NAN;
        case Measure::lambda_eff: return run_kind(r) == RunKind::finite_source ? f.lambda_eff : NAN;
        default: return NAN;
    }
}

}  // namespace

RunKind run_kind(const LongRunRequest& request) {
    if (request.model == Model::series) return RunKind::plain;
    if (!request.class_lambdas.empty()) return RunKind::priority;
    if (request.population > 0) return RunKind::finite_source;
    if (request.abandonment > 0) return RunKind::impatient;
    return RunKind::plain;
}

std::vector<Measure> measures_of(const LongRunRequest& request) {
    if (request.model == Model::series)
        return {std::begin(SERIES_MEASURES), std::end(SERIES_MEASURES)};
    std::vector<Measure> measures(std::begin(SINGLE_MEASURES), std::end(SINGLE_MEASURES));
    if (request.capacity > 0) measures.push_back(Measure::Pb);
    switch (run_kind(request)) {
        case RunKind::priority:
            for (int k = 1; k <= static_cast<int>(request.class_lambdas.size()); k++)
                for (ClassMeasure kind : CLASS_MEASURES) measures.push_back(class_measure(kind, k));
            break;
        case RunKind::impatient: measures.push_back(Measure::Pa); break;
        case RunKind::finite_source: measures.push_back(Measure::lambda_eff); break;
        case RunKind::plain: break;
    }
    return measures;
}

namespace {

TimeShape shape_of(const Distribution& d) { return {is_exponential(d), squared_cv(d)}; }

bool all_exponential(const LongRunRequest& r) {
    return is_exponential(r.arrivals) && is_exponential(r.service) &&
           (r.model != Model::series || is_exponential(r.service2));
}

}  // namespace

const char* steady_formula(const LongRunRequest& request) {
    if (!long_run_steady(request)) return "";
    switch (run_kind(request)) {
        case RunKind::priority:
            return request.preemption == Preemption::none ? "Cobham" : "preemptive priority";
        case RunKind::impatient: return "Erlang A";
        case RunKind::finite_source: return "finite source";
        case RunKind::plain: break;
    }
    if (request.model == Model::series) return all_exponential(request) ? "tandem" : "";
    return formula_words(queue_formula(shape_of(request.arrivals), shape_of(request.service),
                                       request.servers, request.capacity));
}

double steady_figure(const LongRunRequest& r, Measure m) {
    switch (run_kind(r)) {
        case RunKind::priority: return priority_figure(r, m);
        case RunKind::impatient:
        case RunKind::finite_source: return chain_figure(r, m);
        case RunKind::plain: break;
    }
    if (r.model == Model::series) {
        if (!all_exponential(r)) return NAN;  // no formula for a tandem of other times
        const QueueFigures one = queue_figures(r.lambda, r.mu, 1, 0);
        const QueueFigures two = queue_figures(r.lambda, r.mu2, 1, 0);
        if (!one.steady || !two.steady) return NAN;
        switch (m) {
            case Measure::Ls1: return one.Ls;
            case Measure::Lq1: return one.Lq;
            case Measure::Ws1: return one.Ws;
            case Measure::Wq1: return one.Wq;
            case Measure::rho1: return one.rho;
            case Measure::Ls2: return two.Ls;
            case Measure::Lq2: return two.Lq;
            case Measure::Ws2: return two.Ws;
            case Measure::Wq2: return two.Wq;
            case Measure::rho2: return two.rho;
            case Measure::Ls: return one.Ls + two.Ls;
            case Measure::Ws: return one.Ws + two.Ws;
            case Measure::P0: return one.P0 * two.P0;  // the stations are independent
            default: return NAN;
        }
    }
    const QueueFigures f = general_queue_figures(r.lambda, r.mu, r.servers, r.capacity,
                                                 shape_of(r.arrivals), shape_of(r.service));
    if (!f.steady) return NAN;
    switch (m) {
        case Measure::Ls: return f.Ls;
        case Measure::Lq: return f.Lq;
        case Measure::Ws: return f.Ws;
        case Measure::Wq: return f.Wq;
        case Measure::rho: return f.rho;
        case Measure::P0: return f.P0;
        case Measure::Pw: return f.Pw;
        case Measure::Pb: return f.Pb;
        default: return NAN;
    }
}

bool long_run_steady(const LongRunRequest& request) {
    switch (run_kind(request)) {
        case RunKind::priority: return priority_figures_of(request).steady;
        case RunKind::impatient:
        case RunKind::finite_source: return true;
        case RunKind::plain: break;
    }
    if (request.model == Model::series)
        return request.lambda < request.mu && request.lambda < request.mu2;
    return request.capacity > 0 || request.lambda < request.servers * request.mu;
}

// ---- one replication -----------------------------------------------------------------------

Replication::Replication(const LongRunRequest& request, int index, bool traced)
    : request_(request), traced_(traced && index < TRACED_REPLICATIONS),
      engine_(long_run_engine(request.seed, static_cast<uint64_t>(index))),
      gap_draw_(request.arrivals, 1.0 / request.lambda),
      service_draw_(request.service, 1.0 / request.mu),
      service2_draw_(request.service2, 1.0 / request.mu2),
      exponential_(is_exponential(request.arrivals) && is_exponential(request.service) &&
                   is_exponential(request.service2)),
      mean_gap_(1.0 / request.lambda), mean_service_(1.0 / request.mu),
      mean_service2_(1.0 / request.mu2), total_(request.warm_up + request.customers),
      counting_(request.warm_up == 0),
      events_(customer_run(request, static_cast<uint64_t>(index))) {
    if (request.model != Model::series && !events_) {
        free_at_.assign(static_cast<size_t>(std::max(request.servers, 1)), 0.0);
        departures_.reserve(static_cast<size_t>(request.capacity));
    }
    if (traced_) {
        trace_.reserve(std::min<uint64_t>(request.customers, TRACE_POINTS));
        next_mark_ = trace_mark(request.customers, 1);
    }
}

Replication::~Replication() = default;

uint64_t Replication::advance(uint64_t arrivals) {
    const uint64_t warm_up = request_.warm_up;
    uint64_t left = std::min(arrivals, remaining());
    const uint64_t simulated = left;
    while (left > 0) {
        // Stop at the end of the warm-up, and at each point of the trace.
        uint64_t step = left;
        if (!counting_)
            step = std::min(step, warm_up - arrived_);
        else if (next_mark_ > 0)
            step = std::min(step, warm_up + next_mark_ - arrived_);
        run<Keep::sums>(step, nullptr);
        left -= step;
        if (!counting_ && arrived_ == warm_up) restart_count();
        if (next_mark_ > 0 && arrived_ == warm_up + next_mark_) {
            const Sums& s = sums_;
            trace_.push_back(
                {next_mark_, events_ ? events_->mean_wait()
                                     : (s.wait + s.wait2) / std::max<uint64_t>(s.admitted, 1)});
            const uint64_t index = trace_.size() + 1;
            next_mark_ = index <= std::min<uint64_t>(request_.customers, TRACE_POINTS)
                             ? trace_mark(request_.customers, index)
                             : 0;
        }
    }
    return simulated;
}

uint64_t Replication::log_waits(double* log, uint64_t arrivals) {
    arrivals = std::min(arrivals, remaining());
    run<Keep::waits>(arrivals, log);
    return arrivals;
}

void Replication::restart_count() {
    sums_ = Sums{};  // the count starts here
    if (events_)
        events_->start_count();
    else
        sums_.work_before = work_left();
    counting_ = true;
}

template <Replication::Keep K> void Replication::run(uint64_t arrivals, double* log) {
    if (events_)
        events_->run(arrivals);
    else if (exponential_)
        run_with<K>(arrivals, log, ExponentialTime{mean_gap_}, ExponentialTime{mean_service_},
                    ExponentialTime{mean_service2_});
    else if (is_exponential(request_.arrivals) && request_.model != Model::series &&
             request_.servers == 1 && request_.capacity == 0)
        run_with_service<K>(arrivals, log);
    else
        run_with<K>(arrivals, log, gap_draw_, service_draw_, service2_draw_);
    arrived_ += arrivals;
}

// M/G/1: a loop made for the service's family (the others' loops choose the family at each
// draw, which keeps the web edition small).
template <Replication::Keep K> void Replication::run_with_service(uint64_t arrivals, double* log) {
    const ExponentialTime gap{mean_gap_};
    const TimeDraw& service = service_draw_;
    switch (service.family()) {
        case Family::exponential:
            run_single<K>(arrivals, log, gap, ExponentialTime{mean_service_});
            break;
        case Family::deterministic:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::deterministic>{service});
            break;
        case Family::erlang:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::erlang>{service});
            break;
        case Family::gamma:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::gamma>{service});
            break;
        case Family::lognormal:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::lognormal>{service});
            break;
        case Family::hyperexponential:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::hyperexponential>{service});
            break;
        case Family::uniform:
            run_single<K>(arrivals, log, gap, FamilyDraw<Family::uniform>{service});
            break;
    }
}

template <Replication::Keep K, class Gap, class Service, class Service2>
void Replication::run_with(uint64_t arrivals, double* log, const Gap& gap, const Service& service,
                           const Service2& service2) {
    if (request_.model == Model::series)
        run_series<K>(arrivals, log, gap, service, service2);
    else if (request_.servers == 1 && request_.capacity == 0)
        run_single<K>(arrivals, log, gap, service);
    else
        run_servers<K>(arrivals, log, gap, service);
}

// Lindley's recursion: the next arrival waits what this one waits and is served, less the gap.
template <Replication::Keep K, class Gap, class Service>
void Replication::run_single(uint64_t arrivals, double* log, const Gap& gap_draw,
                             const Service& service_draw) {
    LongRunEngine engine = engine_;  // a copy, which the loop keeps in registers
    double wait = wait_, next = lag_;
    Sums s = sums_;
    for (uint64_t i = 0; i < arrivals; i++) {
        const double service = service_draw(engine);
        const double gap = gap_draw(engine);
        next = wait + service - gap;
        if constexpr (K == Keep::waits) {
            log[i] += wait;
        } else {
            s.wait += wait;
            s.waited += wait > 0;
            s.service += service;
            s.gaps += gap;
            s.idle += std::max(0.0, -next);
        }
        wait = std::max(0.0, next);
    }
    if constexpr (K == Keep::sums) s.admitted += arrivals;
    wait_ = wait;
    lag_ = next;
    sums_ = s;
    engine_ = engine;
}

// Station 1 by Lindley's recursion on the arrivals; station 2 by the same on the departures
// from station 1 (a customer's gap there is the arrival gap and the change in the time spent
// at station 1). Customers leave station 2 in their order, so the system is empty from the
// last one's leaving to the next arrival.
template <Replication::Keep K, class Gap, class Service, class Service2>
void Replication::run_series(uint64_t arrivals, double* log, const Gap& gap_draw,
                             const Service& service_draw, const Service2& service2_draw) {
    LongRunEngine engine = engine_;  // a copy, which the loop keeps in registers
    double wait = wait_, wait2 = wait2_, service2_before = service2_;
    double sojourn1_before = sojourn1_, gap_before = gap_;
    Sums s = sums_;
    bool first = K == Keep::sums && counting_ && s.admitted == 0;
    for (uint64_t i = 0; i < arrivals; i++) {
        const double service = service_draw(engine);
        const double service2 = service2_draw(engine);
        const double gap = gap_draw(engine);
        const double sojourn1 = wait + service;
        const double gap2 = gap_before + sojourn1 - sojourn1_before;
        wait2 = std::max(0.0, wait2 + service2_before - gap2);
        if constexpr (K == Keep::waits) {
            log[i] += wait + wait2;
        } else {
            if (first) {
                s.start2 = sojourn1;
                first = false;
            }
            s.wait += wait;
            s.waited += wait > 0;
            s.service += service;
            s.wait2 += wait2;
            s.waited2 += wait2 > 0;
            s.service2 += service2;
            s.gaps += gap;
            s.idle += std::max(0.0, gap - (sojourn1 + wait2 + service2));
        }
        wait = std::max(0.0, sojourn1 - gap);
        service2_before = service2;
        sojourn1_before = sojourn1;
        gap_before = gap;
    }
    if constexpr (K == Keep::sums) s.admitted += arrivals;
    wait_ = wait;
    wait2_ = wait2;
    service2_ = service2_before;
    sojourn1_ = sojourn1_before;
    gap_ = gap_before;
    sums_ = s;
    engine_ = engine;
}

// First come, first served on N servers: an arrival starts when it comes or when the server
// free first is free, whichever is later. With a capacity, the departures of those present
// tell how many an arrival finds.
template <Replication::Keep K, class Gap, class Service>
void Replication::run_servers(uint64_t arrivals, double* log, const Gap& gap_draw,
                              const Service& service_draw) {
    LongRunEngine engine = engine_;  // a copy, which the loop keeps in registers
    const size_t capacity = static_cast<size_t>(request_.capacity);
    double* free_at = free_at_.data();
    const size_t servers = free_at_.size();
    std::vector<double>& departures = departures_;
    const auto later = std::greater<double>();
    double clock = clock_, last_departure = last_departure_;
    Sums s = sums_;
    for (uint64_t done = 0; done < arrivals;) {
        // The times move back at fixed counts of arrivals, so that a run in slices is the same.
        const uint64_t to_rebase = REBASE_ARRIVALS - (arrived_ + done) % REBASE_ARRIVALS;
        const uint64_t block = std::min(arrivals - done, to_rebase);
        for (uint64_t i = 0; i < block; i++) {
            if (capacity > 0) {
                while (!departures.empty() && departures.front() <= clock) {
                    std::pop_heap(departures.begin(), departures.end(), later);
                    departures.pop_back();
                }
                if (departures.size() == capacity) {
                    const double gap = gap_draw(engine);
                    clock += gap;
                    if constexpr (K == Keep::sums) {  // a loss waits nothing: its log stays
                        s.lost++;
                        s.gaps += gap;
                        s.idle += std::max(0.0, clock - last_departure);
                    }
                    continue;
                }
            }
            const double service = service_draw(engine);
            const double gap = gap_draw(engine);
            const double start = std::max(clock, free_at[0]);
            const double departure = start + service;
            replace_smallest(free_at, servers, departure);
            if (capacity > 0) {
                departures.push_back(departure);
                std::push_heap(departures.begin(), departures.end(), later);
            }
            last_departure = std::max(last_departure, departure);
            const double wait = start - clock;
            clock += gap;
            if constexpr (K == Keep::waits) {
                log[done + i] += wait;
            } else {
                s.wait += wait;
                s.waited += wait > 0;
                s.service += service;
                s.admitted++;
                s.gaps += gap;
                s.idle += std::max(0.0, clock - last_departure);
            }
        }
        done += block;
        if (block < to_rebase) break;
        // Times from the latest arrival on.
        for (size_t k = 0; k < servers; k++) free_at[k] -= clock;
        for (double& d : departures) d -= clock;
        last_departure -= clock;
        clock = 0;
    }
    clock_ = clock;
    last_departure_ = last_departure;
    sums_ = s;
    engine_ = engine;
}

double Replication::work_left() const {
    if (request_.model == Model::series || free_at_.empty() ||
        (request_.servers == 1 && request_.capacity == 0))
        return wait_;
    // summed in sorted order, so that the sorted line and the heap give the same bits
    std::vector<double> free_at = free_at_;
    std::sort(free_at.begin(), free_at.end());
    double work = 0;
    for (double free : free_at) work += std::max(0.0, free - clock_);
    return work;
}

// Every time average is one over the window of the count: from the first customer counted's
// arrival to the arrival after the last one, the sum of their gaps. Ls and Lq: the time the
// customers counted spend there over the window, which is Little's law at the rate the window
// measures (those present when it opens stay into it as long, on average, as those counted stay
// past its close). The busy share: the work done within the window (the work found there when it
// opens, and the services counted, less the work left when it closes) over the servers' time;
// the second station of a series, the services counted over its own window (from the first
// customer counted's arrival there to the last one's, which a first station without a steady
// state spreads out beyond the arrivals' window). P0: the time empty
// within the window over its length. Ending the window at the last departure in its place
// would take in the time the line drains with no one arriving, which pulls Ls and rho down (by
// the time the last customers take to leave over the window's length: a few per cent on many
// servers in a run of thousands of customers).
ReplicationResult Replication::result() const {
    ReplicationResult r;
    if (events_) {
        events_->measure(r.values);
        r.trace = trace_;
        return r;
    }
    const Sums& s = sums_;
    const bool series = request_.model == Model::series;
    const double time = s.gaps > 0 ? s.gaps : 1.0;
    const double admitted = static_cast<double>(std::max<uint64_t>(s.admitted, 1));
    auto set = [&r](Measure m, double value) { r.values[static_cast<int>(m)] = value; };
    auto share = [](double part, double whole) { return std::clamp(part / whole, 0.0, 1.0); };
    // the work done within the window at the first station (the only one without a series)
    const double busy = s.service + s.work_before - work_left();
    if (series) {
        set(Measure::Ls1, (s.wait + s.service) / time);
        set(Measure::Lq1, s.wait / time);
        set(Measure::Ws1, (s.wait + s.service) / admitted);
        set(Measure::Wq1, s.wait / admitted);
        set(Measure::rho1, share(busy, time));
        const double window2 = s.gaps - gap_ + sojourn1_ - s.start2;
        const double time2 = window2 > 0 ? window2 : 1.0;
        set(Measure::Ls2, (s.wait2 + s.service2) / time2);
        set(Measure::Lq2, s.wait2 / time2);
        set(Measure::Ws2, (s.wait2 + s.service2) / admitted);
        set(Measure::Wq2, s.wait2 / admitted);
        set(Measure::rho2, share(s.service2, time2));
    }
    const double wait = s.wait + s.wait2, service = s.service + s.service2;
    set(Measure::Ls, (wait + service) / time);
    set(Measure::Lq, wait / time);
    set(Measure::Ws, (wait + service) / admitted);
    set(Measure::Wq, wait / admitted);
    set(Measure::rho, share(busy, std::max(request_.servers, 1) * time));
    set(Measure::P0, share(s.idle, time));
    set(Measure::Pw, static_cast<double>(s.waited) / admitted);
    set(Measure::Pb, static_cast<double>(s.lost) /
                         static_cast<double>(std::max<uint64_t>(s.admitted + s.lost, 1)));
    r.trace = trace_;
    return r;
}

// ---- the replications together -------------------------------------------------------------

LongRunResult summarise(const LongRunRequest& request,
                        const std::vector<ReplicationResult>& replications) {
    LongRunResult result;
    const size_t count = replications.size();
    const double t = confidence_t(count);
    for (Measure m : measures_of(request)) {
        const int k = static_cast<int>(m);
        double sum = 0;
        for (const ReplicationResult& r : replications) sum += r.values[k];
        const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
        double squares = 0;
        for (const ReplicationResult& r : replications)
            squares += (r.values[k] - mean) * (r.values[k] - mean);
        const double deviation =
            count >= 2 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
        result.measures.push_back(
            {m, mean, count >= 2 ? t * deviation / std::sqrt(static_cast<double>(count)) : 0.0});
    }
    for (size_t r = 0; r < count && r < TRACED_REPLICATIONS; r++)
        result.traces.push_back(replications[r].trace);
    return result;
}

double confidence_t(size_t count) {
    return count < 2 ? 0.0 : student_t_975(static_cast<int64_t>(count) - 1);
}

void run_replications(int count, int threads, double total,
                      const std::function<void(int r, std::atomic<uint64_t>& simulated)>& run,
                      const std::function<void(double done)>& progress) {
    std::atomic<int> next{0};
    std::atomic<uint64_t> simulated{0};
    // Takes the next replication not yet taken, until none is left.
    auto work = [&] {
        for (int r; (r = next.fetch_add(1)) < count;) run(r, simulated);
    };
    threads = std::clamp(threads, 1, std::max(count, 1));
    if (threads == 1) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished_one;
    int finished = 0;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; i++)
        pool.emplace_back([&] {
            work();
            const std::lock_guard<std::mutex> lock(mutex);
            finished++;
            finished_one.notify_one();
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (finished < threads) {
            finished_one.wait_for(lock, PROGRESS_INTERVAL);
            if (progress && finished < threads) {
                lock.unlock();
                progress(static_cast<double>(simulated) / total);
                lock.lock();
            }
        }
    }
    for (std::thread& thread : pool) thread.join();
}

std::vector<ReplicationResult>
run_replications_from(const LongRunRequest& request, int first, int count, int threads,
                      const std::function<void(double done)>& progress) {
    std::vector<ReplicationResult> results(static_cast<size_t>(std::max(count, 0)));
    if (count <= 0) return results;
    const double total =
        static_cast<double>(count) * static_cast<double>(request.warm_up + request.customers);
    const bool one_thread = std::clamp(threads, 1, count) == 1;
    run_replications(
        count, threads, total,
        [&](int r, std::atomic<uint64_t>& simulated) {
            Replication replication(request, first + r);
            while (!replication.done()) {
                simulated += replication.advance(STEP_ARRIVALS);
                // On one thread the progress is told between the steps.
                if (one_thread && progress) progress(static_cast<double>(simulated) / total);
            }
            results[static_cast<size_t>(r)] = replication.result();
        },
        progress);
    return results;
}

LongRunResult long_run(const LongRunRequest& request, int threads,
                       const std::function<void(double done)>& progress) {
    return summarise(request,
                     run_replications_from(request, 0, request.replications, threads, progress));
}

}  // namespace waitline
