// The impatient run, customer by customer in the order of arrival.
#include "longrun/impatient_run.h"

#include <functional>

#include "longrun/server_line.h"

namespace waitline {

// Simulates a queue whose customers give up when their wait would outlast their patience, settling
// each one's fate at its arrival. In run, an arrival first passes the capacity check, if there is
// one, and is then either served, which moves a server's free time, or leaves unserved. The fields
// carry the line from one call of run to the next, and start_count resets the tallies between
// calls without disturbing it. The request's lambda, mu and abandonment rates must be above zero,
// as their inverses are the means drawn from.
ImpatientRun::ImpatientRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), mean_gap_(1 / request.lambda),
      mean_service_(1 / request.mu), mean_patience_(1 / request.abandonment),
      capacity_(static_cast<size_t>(std::max(request.capacity, 0))),
      free_at_(static_cast<size_t>(std::max(request.servers, 1)), 0.0) {
    leaving_.reserve(capacity_);
    next_arrival_ = exponential_draw(engine_, mean_gap_);
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void ImpatientRun::run(uint64_t arrivals) {
    LongRunEngine engine = engine_;
    double* free_at = free_at_.data();
    const size_t servers = free_at_.size();
    const auto later = std::greater<double>();
    double t = next_arrival_, clock = clock_, last_leaving = last_leaving_;
    TimeIntegrals areas = areas_;
    CustomerTally tally = tally_;
    for (uint64_t i = 0; i < arrivals; i++) {
        clock = t;
        // The next arrival is drawn before the capacity check, so a lost customer still moves time
        // on.
        t += exponential_draw(engine, mean_gap_);
        tally.arrived++;
        if (capacity_ > 0) {
            // A leaving at exactly the arrival's time counts as gone, so its place is free.
            while (!leaving_in_order_.empty() && leaving_in_order_.front() <= clock)
                leaving_in_order_.pop_front();
            while (!leaving_.empty() && leaving_.front() <= clock) {
                std::pop_heap(leaving_.begin(), leaving_.end(), later);
                leaving_.pop_back();
            }
            // A lost customer draws no service or patience and enters neither admitted nor
            // settled.
            if (leaving_in_order_.size() + leaving_.size() >= capacity_) {
                tally.lost++;
                continue;
            }
        }
        const double service = exponential_draw(engine, mean_service_);
        const double patience = exponential_draw(engine, mean_patience_);
        const double start = std::max(clock, free_at[0]);
        const double wait = start - clock;
        // At clock 10 with the first server free at 14, the wait is 4. Patience 3 means leaving
        // unserved at 13; patience 6 with service 5 means leaving at 19.
        const bool served = wait <= patience;
        const double leaves = served ? start + service : clock + patience;
        // an impatient customer leaves the servers as they were (free_at[0] for free_at[0])
        replace_smallest(free_at, servers, served ? leaves : free_at[0]);
        if (capacity_ > 0) {
            // The ring takes only times no earlier than its back, which is what lets the clearing
            // above stop at the first front still ahead of the clock.
            if (served && (leaving_in_order_.empty() || leaves >= leaving_in_order_.back())) {
                leaving_in_order_.push_back(leaves);
            } else {
                leaving_.push_back(leaves);
                std::push_heap(leaving_.begin(), leaving_.end(), later);
            }
        }
        areas.empty += std::max(0.0, clock - last_leaving);
        last_leaving = std::max(last_leaving, leaves);
        areas.waiting += served ? wait : patience;
        areas.busy += served ? service : 0.0;
        tally.wait += served ? wait : patience;
        tally.sojourn += leaves - clock;
        tally.settled++;
        tally.admitted++;
        // Those who give up count as having waited too.
        tally.waited += wait > 0;
        tally.abandoned += !served;
    }
    next_arrival_ = t;
    clock_ = clock;
    last_leaving_ = last_leaving;
    areas_ = areas;
    tally_ = tally;
    engine_ = engine;
}

void ImpatientRun::start_count() {
    count_start_ = clock_;
    // last_leaving_ needs no reset: after a run it is not before clock_, so no empty time from
    // before the count slips in.
    areas_ = TimeIntegrals{};
    std::vector<double> free_at = free_at_;  // summed in order, whichever form the line has
    std::sort(free_at.begin(), free_at.end());
    for (double free : free_at) areas_.busy += std::max(0.0, free - clock_);
    tally_ = CustomerTally{};
}

double ImpatientRun::mean_wait() const { return mean_wait_of(tally_); }

void ImpatientRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    set_recursion_measures(values, areas_, free_at_, clock_, count_start_, tally_);
}

}  // namespace waitline
