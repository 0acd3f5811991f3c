// The priority run, event by event: the next event is the earliest of the classes' next
// arrivals and the servers' next departure (a departure first where they fall together).
#include "longrun/priority_run.h"

namespace waitline {

PriorityRun::PriorityRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)),
      preemptive_(request.preemption == Preemption::resume),
      servers_count_(std::max(request.servers, 1)), servers_(static_cast<size_t>(servers_count_)) {
    for (size_t k = 0; k < request.class_lambdas.size(); k++) {
        Class c;
        c.mean_gap = 1 / request.class_lambdas[k];
        c.mean_service = 1 / request.class_mus[k];
        c.next_arrival = exponential_draw(engine_, c.mean_gap);
        classes_.push_back(std::move(c));
    }
    for (int s = servers_count_ - 1; s >= 0; s--) free_.push_back(s);
}

void PriorityRun::run(uint64_t arrivals) {
    const int count = static_cast<int>(classes_.size());
    for (uint64_t done = 0; done < arrivals;) {
        int k = 0;
        for (int i = 1; i < count; i++)
            if (classes_[i].next_arrival < classes_[k].next_arrival) k = i;
        const double arrival = classes_[k].next_arrival;
        if (!departures_.empty() && departures_.top_time() <= arrival) {
            depart(departures_.top(), departures_.top_time());
            continue;
        }
        arrive(k, arrival);
        done++;
    }
}

void PriorityRun::begin(int server, int k, const Job& job, double t) {
    Class& c = classes_[static_cast<size_t>(k)];
    Server& s = servers_[static_cast<size_t>(server)];
    s.started = t;
    s.job = job;
    s.klass = k;
    s.busy = true;
    if (!preemptive_) return;  // only an interruption looks for the servers of a class
    s.slot = c.serving.size();
    c.serving.push_back(server);
}

void PriorityRun::arrive(int k, double t) {
    clock_ = t;
    if (present_ == 0) empty_ += counted_time(empty_since_, t);
    Class& c = classes_[static_cast<size_t>(k)];
    c.next_arrival = t + exponential_draw(engine_, c.mean_gap);
    const bool counted = t > count_start_;
    const double service = exponential_draw(engine_, c.mean_service);
    const Job job{t, service, service};
    c.present++;
    present_++;
    if (counted) {
        tally_.arrived++;
        tally_.admitted++;
    }
    if (!free_.empty()) {
        const int server = free_.back();
        free_.pop_back();
        begin(server, k, job, t);
        departures_.push(server, t + service);
        return;
    }
    if (counted) tally_.waited++;
    if (preemptive_)
        for (int low = static_cast<int>(classes_.size()) - 1; low > k; low--) {
            Class& below = classes_[static_cast<size_t>(low)];
            if (below.serving.empty()) continue;
            const int server = below.serving.back();
            below.serving.pop_back();
            Job interrupted = servers_[static_cast<size_t>(server)].job;
            interrupted.remaining = departures_.time(server) - t;
            below.area_busy += counted_time(servers_[static_cast<size_t>(server)].started, t);
            below.line.push_front(interrupted);
            begin(server, k, job, t);
            departures_.change(server, t + service);
            return;
        }
    c.line.push_back(job);
}

void PriorityRun::depart(int server, double t) {
    clock_ = t;
    Server& s = servers_[static_cast<size_t>(server)];
    Class& c = classes_[static_cast<size_t>(s.klass)];
    c.present--;
    c.area_present += counted_time(s.job.arrival, t);
    c.area_busy += counted_time(s.started, t);
    if (--present_ == 0) empty_since_ = t;
    if (preemptive_) {  // out of its class's serving: the last takes its place
        const int moved = c.serving.back();
        c.serving[s.slot] = moved;
        servers_[static_cast<size_t>(moved)].slot = s.slot;
        c.serving.pop_back();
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
    for (size_t k = 0; k < classes_.size(); k++) {
        Class& next = classes_[k];
        if (next.line.empty()) continue;
        const Job job = next.line.front();
        next.line.pop_front();
        begin(server, static_cast<int>(k), job, t);
        departures_.change(server, t + job.remaining);
        return;
    }
    departures_.remove(server);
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
        for (const Job& job : classes_[k].line) present[k] += counted_time(job.arrival, clock_);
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
