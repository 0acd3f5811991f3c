// The long runs simulated event by event: each customer's arrival, start of service, leaving
// unserved and departure in time order, for the queues that no recursion on the waits follows
// (priority classes, impatient customers, a finite population). A Replication holds one and
// drives it: arrivals in steps, the warm-up's end, the measures. Each run owns its random
// stream and its customers; nothing is shared.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "longrun/long_run.h"

namespace waitline {

class CustomerRun {
  public:
    virtual ~CustomerRun() = default;
    // Simulates until `arrivals` more customers have arrived (lost ones included).
    virtual void run(uint64_t arrivals) = 0;
    // The count starts now: what has been measured so far is dropped.
    virtual void start_count() = 0;
    // The mean wait of the customers counted whose wait is over, 0 before the first.
    virtual double mean_wait() const = 0;
    // The measures of the count so far into `values` (by Measure).
    virtual void measure(std::array<double, MEASURE_COUNT>& values) const = 0;
};

// The run of a request whose run_kind is not plain, on replication `index`'s own stream.
std::unique_ptr<CustomerRun> customer_run(const LongRunRequest& request, uint64_t index);

// A min-heap of ids (0, 1, ...) by a time of each, any of which may be moved or taken out, in
// O(log n): the servers by their next departure, the impatient by when they leave.
class TimeHeap {
  public:
    bool empty() const { return heap_.empty(); }
    size_t size() const { return heap_.size(); }
    int top() const { return heap_.front(); }
    double top_time() const { return time_[static_cast<size_t>(heap_.front())]; }
    double time(int id) const { return time_[static_cast<size_t>(id)]; }
    void push(int id, double time);
    // A new time for an id in the heap.
    void change(int id, double time);
    void remove(int id);

  private:
    void up(size_t i);
    void down(size_t i);
    void place(size_t i, int id);
    std::vector<int> heap_;
    std::vector<size_t> at_;  // by id: its place in the heap
    std::vector<double> time_;
};

// ---- the heap's operations, inline for the runs' inner loops ----

inline void TimeHeap::place(size_t i, int id) {
    heap_[i] = id;
    at_[static_cast<size_t>(id)] = i;
}

inline void TimeHeap::up(size_t i) {
    const int id = heap_[i];
    const double t = time_[static_cast<size_t>(id)];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!(t < time_[static_cast<size_t>(heap_[parent])])) break;
        place(i, heap_[parent]);
        i = parent;
    }
    place(i, id);
}

inline void TimeHeap::down(size_t i) {
    const int id = heap_[i];
    const double t = time_[static_cast<size_t>(id)];
    const size_t size = heap_.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= size) break;
        if (child + 1 < size &&
            time_[static_cast<size_t>(heap_[child + 1])] < time_[static_cast<size_t>(heap_[child])])
            child++;
        if (!(time_[static_cast<size_t>(heap_[child])] < t)) break;
        place(i, heap_[child]);
        i = child;
    }
    place(i, id);
}

inline void TimeHeap::push(int id, double time) {
    const size_t slot = static_cast<size_t>(id);
    if (slot >= time_.size()) {
        time_.resize(slot + 1);
        at_.resize(slot + 1);
    }
    time_[slot] = time;
    heap_.push_back(id);
    up(heap_.size() - 1);
}

inline void TimeHeap::change(int id, double time) {
    time_[static_cast<size_t>(id)] = time;
    const size_t i = at_[static_cast<size_t>(id)];
    up(i);
    down(at_[static_cast<size_t>(id)]);
}

inline void TimeHeap::remove(int id) {
    const size_t i = at_[static_cast<size_t>(id)];
    const int last = heap_.back();
    heap_.pop_back();
    if (last == id) return;
    place(i, last);
    up(i);
    down(at_[static_cast<size_t>(last)]);
}

// What every such run counts. Time integrals since the count began: of the customers present,
// of those waiting, of the busy servers, and the time with nobody present.
struct TimeIntegrals {
    double present = 0, waiting = 0, busy = 0, empty = 0;
};
// The customers counted (those arriving since the count began): their waits and times in the
// system where these are known, how many those are, how many arrived, were admitted, found
// every server busy, left unserved, were lost to the capacity.
struct CustomerTally {
    double wait = 0, sojourn = 0;
    uint64_t settled = 0, arrived = 0, admitted = 0, waited = 0, abandoned = 0, lost = 0;
};

// A service of mean `mean_service` begun at t for a customer who arrived at `arrival`: its end
// joins `departures` (a min-heap), the busy time and the wait join the integrals since
// `count_start`, and a customer counted has its wait and time in the system tallied.
void begin_service(LongRunEngine& engine, double mean_service, std::vector<double>& departures,
                   TimeIntegrals& areas, CustomerTally& tally, double count_start, double arrival,
                   double t);

// The measures every run reports: Ls, Lq, rho, P0 over `window` of time, Ws, Wq over the
// customers settled, Pw over the admitted, Pb over the arrivals, Pa, lambda_eff.
void set_common_measures(std::array<double, MEASURE_COUNT>& values, const TimeIntegrals& areas,
                         double window, const CustomerTally& tally, int servers);

}  // namespace waitline
