// The impatient run, event by event: the next event is the earlier of the next arrival and the
// next departure (a departure first where they fall together); those who leave the line are
// found at these events.
#include "longrun/impatient_run.h"

namespace waitline {

ImpatientRun::ImpatientRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)), mean_gap_(1 / request.lambda),
      mean_service_(1 / request.mu), mean_patience_(1 / request.abandonment),
      capacity_(request.capacity), ends_(std::max(request.servers, 1)) {
    next_arrival_ = exponential_draw(engine_, mean_gap_);
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void ImpatientRun::run(uint64_t arrivals) {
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

bool ImpatientRun::arrive(LongRunEngine& engine, double t) {
    clock_ = t;
    if (ends_.busy() == 0) areas_.empty += counted_time(empty_since_, t);  // nobody waits
    next_arrival_ = t + exponential_draw(engine, mean_gap_);
    const bool counted = t > count_start_;
    if (counted) tally_.arrived++;
    if (capacity_ > 0) {
        drop_gone(t);
        if (ends_.busy() + static_cast<int>(leaving_.size()) >= capacity_) {
            if (counted) tally_.lost++;
            return false;
        }
    }
    if (counted) tally_.admitted++;
    if (!ends_.all_busy()) {
        begin_service(engine, mean_service_, ends_, false, areas_, tally_, count_start_, t, t);
        return true;
    }
    if (counted) tally_.waited++;
    if (line_.full()) make_room(t);
    const Waiting w{t, t + exponential_draw(engine, mean_patience_)};
    line_.push_back(w);
    if (capacity_ > 0) leaving_.push(static_cast<int>(line_.slot(line_.size() - 1)), w.leaves);
    return false;
}

void ImpatientRun::depart(LongRunEngine& engine, double t) {
    clock_ = t;
    if (capacity_ > 0) drop_gone(t);
    while (!line_.empty()) {
        const int slot = static_cast<int>(line_.slot(0));
        const Waiting w = line_.pop_front();
        if (w.leaves <= t) {
            tally_gone(w, areas_, tally_);
            continue;
        }
        if (capacity_ > 0) leaving_.remove(slot);
        begin_service(engine, mean_service_, ends_, true, areas_, tally_, count_start_, w.arrival,
                      t);
        return;
    }
    ends_.remove_first();
    if (ends_.busy() == 0) empty_since_ = t;
}

void ImpatientRun::drop_gone(double t) {
    while (!leaving_.empty() && leaving_.top_time() <= t) leaving_.remove(leaving_.top());
}

void ImpatientRun::make_room(double t) {
    line_.keep_if([this, t](const Waiting& w) {
        if (w.leaves > t) return true;
        tally_gone(w, areas_, tally_);
        return false;
    });
    if (line_.size() * 2 > line_.capacity()) line_.grow();
    if (capacity_ == 0) return;
    // The slots have moved: the heap is made again of those still waiting.
    leaving_.clear();
    for (size_t i = 0; i < line_.size(); i++)
        leaving_.push(static_cast<int>(line_.slot(i)), line_[i].leaves);
}

void ImpatientRun::tally_gone(const Waiting& w, TimeIntegrals& areas, CustomerTally& tally) const {
    areas.waiting += std::max(0.0, counted_time(w.arrival, w.leaves));
    if (w.arrival > count_start_) {
        tally.wait += w.leaves - w.arrival;
        tally.sojourn += w.leaves - w.arrival;
        tally.settled++;
        tally.abandoned++;
    }
}

void ImpatientRun::start_count() {
    count_start_ = clock_;
    areas_ = TimeIntegrals{};
    for (double departure : ends_) areas_.busy += departure - clock_;
    tally_ = CustomerTally{};
}

double ImpatientRun::mean_wait() const {
    return tally_.settled > 0 ? tally_.wait / static_cast<double>(tally_.settled) : 0.0;
}

void ImpatientRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    // Those kept, with the services still going, the waits still going, and those gone from
    // the line by now but not yet dropped from it.
    TimeIntegrals areas = areas_;
    CustomerTally tally = tally_;
    for (double departure : ends_) areas.busy -= departure - clock_;
    for (size_t i = 0; i < line_.size(); i++) {
        const Waiting& w = line_[i];
        if (w.leaves <= clock_)
            tally_gone(w, areas, tally);
        else
            areas.waiting += counted_time(w.arrival, clock_);
    }
    areas.present = areas.waiting + areas.busy;
    if (ends_.busy() == 0) areas.empty += counted_time(empty_since_, clock_);
    set_common_measures(values, areas, clock_ - count_start_, tally, ends_.servers());
}

}  // namespace waitline
