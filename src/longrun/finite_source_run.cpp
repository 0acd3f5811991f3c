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

void FiniteSourceRun::pass_time(double t) {
    const double dt = t - clock_;
    const int busy = static_cast<int>(departures_.size());
    areas_.present += present_ * dt;
    areas_.waiting += (present_ - busy) * dt;
    areas_.busy += busy * dt;
    if (present_ == 0) areas_.empty += dt;
    clock_ = t;
}

void FiniteSourceRun::begin(double arrival, double t) {
    const double service = exponential_draw(engine_, mean_service_);
    departures_.push_back(t + service);
    std::push_heap(departures_.begin(), departures_.end(), std::greater<double>());
    if (arrival > count_start_) {
        tally_.wait += t - arrival;
        tally_.sojourn += t - arrival + service;
        tally_.settled++;
    }
}

void FiniteSourceRun::arrive(double t) {
    pass_time(t);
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
    pass_time(t);
    std::pop_heap(departures_.begin(), departures_.end(), std::greater<double>());
    departures_.pop_back();
    const int outside = population_ - present_;
    present_--;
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
    tally_ = CustomerTally{};
}

double FiniteSourceRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

void FiniteSourceRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_common_measures(values, areas_, clock_ - count_start_, tally_, servers_count_);
}

}  // namespace waitline
