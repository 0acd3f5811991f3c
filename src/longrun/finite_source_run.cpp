// The finite population's run, from arrival to arrival.
#include "longrun/finite_source_run.h"

#include <functional>
#include <limits>

#include "longrun/server_line.h"

namespace waitline {

namespace {
// Simulates a closed group of customers who queue, are served and come back, fixing each one's
// start and leaving at its arrival. The constructor tabulates the return times and draws the first
// arrival. After that, run handles a given number of arrivals and can be called again and again,
// as it loads its state from the fields and writes it back. start_count clears the tallies but
// keeps the line as it stands, so mean_wait and measure cover only later arrivals.
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

FiniteSourceRun::FiniteSourceRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), mean_service_(1 / request.mu),
      population_(request.population),
      mean_return_(static_cast<size_t>(request.population) + 1, NEVER),
      shrink_(static_cast<size_t>(request.population) + 1, 0.0),
      free_at_(static_cast<size_t>(std::max(request.servers, 1)), 0.0) {
    // Entry 0 keeps NEVER and 0.0, since nobody outside means no return. With lambda 0.5 and two
    // outside, the mean is 1 / (2 * 0.5) = 1 and the share 2/3.
    for (int outside = 1; outside <= population_; outside++) {
        mean_return_[static_cast<size_t>(outside)] = 1 / (outside * request.lambda);
        shrink_[static_cast<size_t>(outside)] = outside / (outside + 1.0);
    }
    if (free_at_.size() > 1) leaving_.reserve(static_cast<size_t>(population_));
    next_arrival_ = exponential_draw(engine_, mean_return_[static_cast<size_t>(population_)]);
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void FiniteSourceRun::run(uint64_t arrivals) {
    LongRunEngine engine = engine_;
    double* free_at = free_at_.data();
    const size_t servers = free_at_.size();
    const bool in_order = servers == 1;  // one server: they leave in their order
    const auto later = std::greater<double>();
    double t = next_arrival_, clock = clock_, last_leaving = last_leaving_;
    TimeIntegrals areas = areas_;
    CustomerTally tally = tally_;
    for (uint64_t i = 0; i < arrivals; i++) {
        clock = t;
        const double service = exponential_draw(engine, mean_service_);
        const double start = std::max(clock, free_at[0]);
        const double leaves = start + service;
        replace_smallest(free_at, servers, leaves);
        if (in_order) {
            leaving_in_order_.push_back(leaves);
        } else {
            leaving_.push_back(leaves);
            std::push_heap(leaving_.begin(), leaving_.end(), later);
        }
        // An empty spell is booked by the arrival that ends it, so last_leaving must still exclude
        // this customer here.
        areas.empty += std::max(0.0, clock - last_leaving);
        last_leaving = std::max(last_leaving, leaves);
        areas.waiting += start - clock;
        areas.busy += service;
        tally.wait += start - clock;
        tally.sojourn += leaves - clock;
        tally.settled++;
        tally.arrived++;
        tally.admitted++;
        tally.waited += start > clock;
        // The next return: each leaving before it shrinks the time to it (a departure first
        // where they fall together).
        size_t present = in_order ? leaving_in_order_.size() : leaving_.size();
        // The customer just pushed counts as present, so with nobody outside the loop below still
        // finds a leaving to replace NEVER with a real time.
        size_t outside = static_cast<size_t>(population_) - present;
        t = outside > 0 ? clock + exponential_draw(engine, mean_return_[outside]) : NEVER;
        while (present > 0) {
            const double leaving = in_order ? leaving_in_order_.front() : leaving_.front();
            if (leaving > t) break;
            // shrink_ is indexed by the count before this leaving, so outside++ must come later.
            // With two outside, t = 13 and a leaving at 11.5, t becomes 11.5 + 1.5 * 2/3 = 12.5.
            t = outside > 0 ? leaving + (t - leaving) * shrink_[outside]
                            : leaving + exponential_draw(engine, mean_return_[1]);
            if (in_order) {
                leaving_in_order_.pop_front();
            } else {
                std::pop_heap(leaving_.begin(), leaving_.end(), later);
                leaving_.pop_back();
            }
            present--;
            outside++;
        }
    }
    next_arrival_ = t;
    clock_ = clock;
    last_leaving_ = last_leaving;
    areas_ = areas;
    tally_ = tally;
    engine_ = engine;
}

void FiniteSourceRun::start_count() {
    count_start_ = clock_;
    areas_ = TimeIntegrals{};
    std::vector<double> free_at = free_at_;  // summed in order, whichever form the line has
    std::sort(free_at.begin(), free_at.end());
    // Only work beyond the clock is carried in: at clock 10, servers free at 8, 12 and 15 give 0 +
    // 2 + 5 = 7.
    for (double free : free_at) areas_.busy += std::max(0.0, free - clock_);
    tally_ = CustomerTally{};
}

double FiniteSourceRun::mean_wait() const { return mean_wait_of(tally_); }

void FiniteSourceRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_recursion_measures(values, areas_, free_at_, clock_, count_start_, tally_);
}

}  // namespace waitline
