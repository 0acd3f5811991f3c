// The finite population's run, event by event: the next event is the earlier of the next
// return and the next departure (a departure first where they fall together).
#include "longrun/finite_source_run.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace waitline {

namespace {
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

FiniteSourceRun::FiniteSourceRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), lambda_(request.lambda),
      mean_service_(1 / request.mu), servers_count_(std::max(request.servers, 1)),
      population_(request.population) {
    departures_.reserve(static_cast<size_t>(servers_count_));
    next_arrival_ = exponential_draw(engine_, 1 / (population_ * lambda_));
}

void FiniteSourceRun::run(uint64_t arrivals) {
    for (uint64_t done = 0; done < arrivals;) {
        const double departure = departures_.empty() ? NEVER : departures_.front();
        if (departure <= next_arrival_) {
            depart(departure);
        } else {
            arrive(next_arrival_);
            done++;
        }
    }
}

void FiniteSourceRun::begin(double arrival, double t) {
    begin_service(engine_, mean_service_, departures_, areas_, tally_, count_start_, arrival, t);
}

void FiniteSourceRun::arrive(double t) {
    clock_ = t;
    if (present_ == 0) areas_.empty += counted_time(empty_since_, t);
    present_++;
    const int outside = population_ - present_;
    next_arrival_ = outside > 0 ? t + exponential_draw(engine_, 1 / (outside * lambda_)) : NEVER;
    const bool counted = t > count_start_;
    if (counted) {
        tally_.arrived++;
        tally_.admitted++;
    }
    if (static_cast<int>(departures_.size()) < servers_count_) {
        begin(t, t);
        return;
    }
    if (counted) tally_.waited++;
    line_.push_back(t);
}

void FiniteSourceRun::depart(double t) {
    clock_ = t;
    std::pop_heap(departures_.begin(), departures_.end(), std::greater<double>());
    departures_.pop_back();
    const int outside = population_ - present_;
    if (--present_ == 0) empty_since_ = t;
    // One more outside: the time to the next return shrinks by outside / (outside + 1).
    next_arrival_ = outside > 0 ? t + (next_arrival_ - t) * outside / (outside + 1)
                                : t + exponential_draw(engine_, 1 / lambda_);
    if (line_.empty()) return;
    const double arrival = line_.front();
    line_.pop_front();
    begin(arrival, t);
}

void FiniteSourceRun::start_count() {
    count_start_ = clock_;
    areas_ = TimeIntegrals{};
    for (double departure : departures_) areas_.busy += departure - clock_;
    tally_ = CustomerTally{};
}

double FiniteSourceRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

TimeIntegrals FiniteSourceRun::areas_now() const {
    TimeIntegrals areas = areas_;
    for (double departure : departures_) areas.busy -= departure - clock_;
    for (double arrival : line_) areas.waiting += counted_time(arrival, clock_);
    areas.present = areas.waiting + areas.busy;
    if (present_ == 0) areas.empty += counted_time(empty_since_, clock_);
    return areas;
}

void FiniteSourceRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_common_measures(values, areas_now(), clock_ - count_start_, tally_, servers_count_);
}

}  // namespace waitline
