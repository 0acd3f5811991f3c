// The priority run, event by event: the next event is the earlier of the next arrival and the
// servers' next departure (a departure first where they fall together).
#include "longrun/priority_run.h"

#include <bit>
#include <cmath>

namespace waitline {

PriorityRun::PriorityRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)),
      preemptive_(request.preemption == Preemption::resume),
      servers_count_(std::max(request.servers, 1)),
      class_count_(static_cast<int>(request.class_lambdas.size())),
      servers_(static_cast<size_t>(servers_count_)), ends_(servers_count_) {
    double total = 0;
    for (double lambda : request.class_lambdas) total += lambda;
    mean_gap_ = 1 / total;
    double share = 0;
    for (int k = 0; k < class_count_; k++) {
        Class c;
        c.mean_service = 1 / request.class_mus[static_cast<size_t>(k)];
        classes_.push_back(std::move(c));
        share += request.class_lambdas[static_cast<size_t>(k)] / total;
        // 2^64 times the share, short of 2^64 (the last bound is never used)
        const double bound = std::ldexp(std::min(share, 1.0), 64);
        bounds_[static_cast<size_t>(k)] =
            bound >= 0x1p64 ? UINT64_MAX : static_cast<uint64_t>(bound);
    }
    for (int s = servers_count_ - 1; s >= 0; s--) free_.push_back(s);
    next_arrival_ = exponential_draw(engine_, mean_gap_);
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void PriorityRun::run(uint64_t arrivals) {
    LongRunEngine engine = engine_;  // kept in registers through the loop
    for (uint64_t done = 0; done < arrivals;) {
        const int server = ends_.first();
        const double end = ends_.end(server);
        if (end <= next_arrival_) {
            depart(server, end);
            continue;
        }
        // The arrivals before that departure, which leave it first unless one of them begins
        // or interrupts a service.
        bool changed = false;
        do {
            changed = arrive(engine, next_arrival_);
            done++;
        } while (!changed && next_arrival_ < end && done < arrivals);
    }
    engine_ = engine;
}

void PriorityRun::begin(int server, int k, const Job& job, double t) {
    Server& s = servers_[static_cast<size_t>(server)];
    s.started = t;
    s.job = job;
    s.klass = k;
    s.busy = true;
    if (!preemptive_) return;  // only an interruption looks for the servers of a class
    Class& c = classes_[static_cast<size_t>(k)];
    s.slot = c.serving.size();
    c.serving.push_back(server);
    serving_ |= 1u << k;
}

bool PriorityRun::arrive(LongRunEngine& engine, double t) {
    clock_ = t;
    if (present_ == 0) empty_ += counted_time(empty_since_, t);
    next_arrival_ = t + exponential_draw(engine, mean_gap_);
    const uint64_t draw = engine();
    int k = 0;
    for (int j = 0; j + 1 < class_count_; j++) k += draw >= bounds_[static_cast<size_t>(j)];
    Class& c = classes_[static_cast<size_t>(k)];
    const bool counted = t > count_start_;
    const double service = exponential_draw(engine, c.mean_service);
    const Job job{t, service, service};
    present_++;
    if (counted) {
        tally_.arrived++;
        tally_.admitted++;
    }
    if (!free_.empty()) {
        const int server = free_.back();
        free_.pop_back();
        begin(server, k, job, t);
        ends_.set(server, t + service);
        return true;
    }
    if (counted) tally_.waited++;
    const uint32_t below = serving_ & ~((2u << k) - 1);  // classes below k in service
    if (below != 0) {
        const int low = 31 - std::countl_zero(below);
        Class& lower = classes_[static_cast<size_t>(low)];
        const int server = lower.serving.back();
        lower.serving.pop_back();
        if (lower.serving.empty()) serving_ &= ~(1u << low);
        Server& s = servers_[static_cast<size_t>(server)];
        Job interrupted = s.job;
        interrupted.remaining = ends_.end(server) - t;
        lower.area_busy += counted_time(s.started, t);
        lower.line.push_front(interrupted);
        waiting_ |= 1u << low;
        begin(server, k, job, t);
        ends_.set(server, t + service);
        return true;
    }
    c.line.push_back(job);
    waiting_ |= 1u << k;
    return false;
}

void PriorityRun::depart(int server, double t) {
    clock_ = t;
    Server& s = servers_[static_cast<size_t>(server)];
    Class& c = classes_[static_cast<size_t>(s.klass)];
    c.area_present += counted_time(s.job.arrival, t);
    c.area_busy += counted_time(s.started, t);
    if (--present_ == 0) empty_since_ = t;
    if (preemptive_) {  // out of its class's serving: the last takes its place
        const int moved = c.serving.back();
        c.serving[s.slot] = moved;
        servers_[static_cast<size_t>(moved)].slot = s.slot;
        c.serving.pop_back();
        if (c.serving.empty()) serving_ &= ~(1u << s.klass);
    }
    if (s.job.arrival > count_start_) {
        const double sojourn = t - s.job.arrival;
        c.sojourn += sojourn;
        c.wait += sojourn - s.job.service;
        c.settled++;
        tally_.sojourn += sojourn;
        tally_.wait += sojourn - s.job.service;
        tally_.settled++;
    }
    if (waiting_ != 0) {
        const int k = std::countr_zero(waiting_);
        Class& next = classes_[static_cast<size_t>(k)];
        const Job job = next.line.pop_front();
        if (next.line.empty()) waiting_ &= ~(1u << k);
        begin(server, k, job, t);
        ends_.set(server, t + job.remaining);
        return;
    }
    ends_.idle(server);
    s.busy = false;
    free_.push_back(server);
}

void PriorityRun::start_count() {
    count_start_ = clock_;
    empty_ = 0;
    tally_ = CustomerTally{};
    for (Class& c : classes_) {
        c.area_present = c.area_busy = c.wait = c.sojourn = 0;
        c.settled = 0;
    }
}

double PriorityRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

void PriorityRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    // The time integrals with those still present and the services still going.
    std::vector<double> present(classes_.size()), busy(classes_.size());
    for (size_t k = 0; k < classes_.size(); k++) {
        present[k] = classes_[k].area_present;
        busy[k] = classes_[k].area_busy;
        const Ring<Job>& line = classes_[k].line;
        for (size_t i = 0; i < line.size(); i++)
            present[k] += counted_time(line[i].arrival, clock_);
    }
    for (const Server& s : servers_) {
        if (!s.busy) continue;
        const size_t k = static_cast<size_t>(s.klass);
        present[k] += counted_time(s.job.arrival, clock_);
        busy[k] += counted_time(s.started, clock_);
    }
    TimeIntegrals areas;
    for (size_t k = 0; k < classes_.size(); k++) {
        areas.present += present[k];
        areas.busy += busy[k];
    }
    areas.waiting = areas.present - areas.busy;
    areas.empty = empty_ + (present_ == 0 ? counted_time(empty_since_, clock_) : 0.0);
    const double window = clock_ - count_start_;
    set_common_measures(values, areas, window, tally_, servers_count_);
    const double time = window > 0 ? window : 1.0;
    for (size_t k = 0; k < classes_.size(); k++) {
        const Class& c = classes_[k];
        const double settled = static_cast<double>(std::max<uint64_t>(c.settled, 1));
        auto set = [&values, k](ClassMeasure kind, double value) {
            values[static_cast<int>(class_measure(kind, static_cast<int>(k) + 1))] = value;
        };
        set(ClassMeasure::Wq, c.wait / settled);
        set(ClassMeasure::Ws, c.sojourn / settled);
        set(ClassMeasure::Lq, (present[k] - busy[k]) / time);
        set(ClassMeasure::Ls, present[k] / time);
    }
}

}  // namespace waitline
