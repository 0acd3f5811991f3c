// The impatient run, event by event: the next event is the earliest of the next arrival, the
// next departure and the next customer's leaving the line (a departure first where they fall
// together, then a leaving).
#include "longrun/impatient_run.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace waitline {

namespace {
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

ImpatientRun::ImpatientRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), mean_gap_(1 / request.lambda),
      mean_service_(1 / request.mu), mean_patience_(1 / request.abandonment),
      servers_count_(std::max(request.servers, 1)), capacity_(request.capacity) {
    departures_.reserve(static_cast<size_t>(servers_count_));
    next_arrival_ = exponential_draw(engine_, mean_gap_);
}

void ImpatientRun::run(uint64_t arrivals) {
    for (uint64_t done = 0; done < arrivals;) {
        const double departure = departures_.empty() ? NEVER : departures_.front();
        const double leaving = leaving_.empty() ? NEVER : leaving_.top_time();
        if (departure <= next_arrival_ && departure <= leaving) {
            depart(departure);
        } else if (leaving <= next_arrival_) {
            abandon(leaving);
        } else {
            arrive(next_arrival_);
            done++;
        }
    }
}

void ImpatientRun::begin(double arrival, double t) {
    begin_service(engine_, mean_service_, departures_, areas_, tally_, count_start_, arrival, t);
}

void ImpatientRun::arrive(double t) {
    clock_ = t;
    if (departures_.empty()) areas_.empty += counted_time(empty_since_, t);  // nobody waits
    next_arrival_ = t + exponential_draw(engine_, mean_gap_);
    const bool counted = t > count_start_;
    const int busy = static_cast<int>(departures_.size());
    if (counted) tally_.arrived++;
    if (capacity_ > 0 && busy + waiting_count_ >= capacity_) {
        if (counted) tally_.lost++;
        return;
    }
    if (counted) tally_.admitted++;
    if (busy < servers_count_) {
        begin(t, t);
        return;
    }
    if (counted) tally_.waited++;
    int id;
    if (!unused_.empty()) {
        id = unused_.back();
        unused_.pop_back();
        waiting_[static_cast<size_t>(id)] = {t, last_, -1};
    } else {
        id = static_cast<int>(waiting_.size());
        waiting_.push_back({t, last_, -1});
    }
    (last_ >= 0 ? waiting_[static_cast<size_t>(last_)].after : first_) = id;
    last_ = id;
    waiting_count_++;
    leaving_.push(id, t + exponential_draw(engine_, mean_patience_));
}

void ImpatientRun::unlink(int id) {
    const Waiting w = waiting_[static_cast<size_t>(id)];
    (w.before >= 0 ? waiting_[static_cast<size_t>(w.before)].after : first_) = w.after;
    (w.after >= 0 ? waiting_[static_cast<size_t>(w.after)].before : last_) = w.before;
    leaving_.remove(id);
    unused_.push_back(id);
    waiting_count_--;
}

void ImpatientRun::depart(double t) {
    clock_ = t;
    std::pop_heap(departures_.begin(), departures_.end(), std::greater<double>());
    departures_.pop_back();
    if (first_ < 0) {
        if (departures_.empty()) empty_since_ = t;
        return;
    }
    const int id = first_;
    const double arrival = waiting_[static_cast<size_t>(id)].arrival;
    unlink(id);
    begin(arrival, t);
}

void ImpatientRun::abandon(double t) {
    clock_ = t;  // every server is busy while anyone waits
    const int id = leaving_.top();
    const double arrival = waiting_[static_cast<size_t>(id)].arrival;
    unlink(id);
    areas_.waiting += counted_time(arrival, t);
    if (arrival > count_start_) {
        tally_.wait += t - arrival;
        tally_.sojourn += t - arrival;
        tally_.settled++;
        tally_.abandoned++;
    }
}

void ImpatientRun::start_count() {
    count_start_ = clock_;
    areas_ = TimeIntegrals{};
    for (double departure : departures_) areas_.busy += departure - clock_;
    tally_ = CustomerTally{};
}

double ImpatientRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

TimeIntegrals ImpatientRun::areas_now() const {
    TimeIntegrals areas = areas_;
    for (double departure : departures_) areas.busy -= departure - clock_;
    for (int id = first_; id >= 0; id = waiting_[static_cast<size_t>(id)].after)
        areas.waiting += counted_time(waiting_[static_cast<size_t>(id)].arrival, clock_);
    areas.present = areas.waiting + areas.busy;
    if (departures_.empty()) areas.empty += counted_time(empty_since_, clock_);
    return areas;
}

void ImpatientRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_common_measures(values, areas_now(), clock_ - count_start_, tally_, servers_count_);
}

}  // namespace waitline
