// The finite population's run, event by event: the next event is the earlier of the next
// return and the next departure (a departure first where they fall together).
#include "longrun/finite_source_run.h"

#include <limits>

namespace waitline {

namespace {
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

FiniteSourceRun::FiniteSourceRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), mean_service_(1 / request.mu),
      population_(request.population),
      mean_return_(static_cast<size_t>(request.population) + 1, NEVER),
      shrink_(static_cast<size_t>(request.population) + 1, 0.0),
      ends_(std::max(request.servers, 1)) {
    for (int outside = 1; outside <= population_; outside++) {
        mean_return_[static_cast<size_t>(outside)] = 1 / (outside * request.lambda);
        shrink_[static_cast<size_t>(outside)] = outside / (outside + 1.0);
    }
    next_arrival_ = exponential_draw(engine_, mean_return_[static_cast<size_t>(population_)]);
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void FiniteSourceRun::run(uint64_t arrivals) {
    LongRunEngine engine = engine_;  // kept in registers through the loop
    for (uint64_t done = 0; done < arrivals;) {
        const double departure = ends_.first();
        if (departure <= next_arrival_) {
            depart(engine, departure);
            continue;
        }
        // The arrivals before that departure, which leave it first unless one begins a service.
        bool began = false;
        do {
            began = arrive(engine, next_arrival_);
            done++;
        } while (!began && next_arrival_ < departure && done < arrivals);
    }
    engine_ = engine;
}

bool FiniteSourceRun::arrive(LongRunEngine& engine, double t) {
    clock_ = t;
    if (present_ == 0) areas_.empty += counted_time(empty_since_, t);
    present_++;
    const double mean = mean_return_[static_cast<size_t>(population_ - present_)];
    next_arrival_ = mean < NEVER ? t + exponential_draw(engine, mean) : NEVER;
    const bool counted = t > count_start_;
    if (counted) {
        tally_.arrived++;
        tally_.admitted++;
    }
    if (!ends_.all_busy()) {
        begin_service(engine, mean_service_, ends_, false, areas_, tally_, count_start_, t, t);
        return true;
    }
    if (counted) tally_.waited++;
    line_.push_back(t);
    return false;
}

void FiniteSourceRun::depart(LongRunEngine& engine, double t) {
    clock_ = t;
    const int outside = population_ - present_;
    if (--present_ == 0) empty_since_ = t;
    // One more outside: the time to the next return shrinks by outside / (outside + 1).
    next_arrival_ = outside > 0 ? t + (next_arrival_ - t) * shrink_[static_cast<size_t>(outside)]
                                : t + exponential_draw(engine, mean_return_[1]);
    if (line_.empty()) {
        ends_.remove_first();
        return;
    }
    const double arrival = line_.pop_front();
    begin_service(engine, mean_service_, ends_, true, areas_, tally_, count_start_, arrival, t);
}

void FiniteSourceRun::start_count() {
    count_start_ = clock_;
    areas_ = TimeIntegrals{};
    for (double departure : ends_) areas_.busy += departure - clock_;
    tally_ = CustomerTally{};
}

double FiniteSourceRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

TimeIntegrals FiniteSourceRun::areas_now() const {
    TimeIntegrals areas = areas_;
    for (double departure : ends_) areas.busy -= departure - clock_;
    for (size_t i = 0; i < line_.size(); i++) areas.waiting += counted_time(line_[i], clock_);
    areas.present = areas.waiting + areas.busy;
    if (present_ == 0) areas.empty += counted_time(empty_since_, clock_);
    return areas;
}

void FiniteSourceRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_common_measures(values, areas_now(), clock_ - count_start_, tally_, ends_.servers());
}

}  // namespace waitline
