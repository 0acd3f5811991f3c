// The long runs of the queues beyond the plain ones: priority classes, simulated event by event
// (each customer's arrival, start of service, interruption and departure in time order), and
// impatient customers and a finite population, customer by customer in the order of arrival.
// A Replication holds one and drives it: arrivals in steps, the warm-up's end, the measures.
// Each run owns its random stream and its customers; nothing is shared.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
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
// O(log n): the servers by their next departure, where they are many.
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
    void clear() { heap_.clear(); }

  private:
    void up(size_t i);
    void down(size_t i);
    void place(size_t i, int id);
    std::vector<int> heap_;
    std::vector<size_t> at_;  // by id: its place in the heap
    std::vector<double> time_;
};

// The ends of the services of servers 0 to n - 1 (infinite while idle), and the server whose
// service ends first. Up to MOST_SCANNED_SERVERS that one is found by a look at each, without a
// branch on the data; above, the busy ones are kept in a TimeHeap.
constexpr int MOST_SCANNED_SERVERS = 16;

class ServerEnds {
  public:
    explicit ServerEnds(int servers)
        : end_(static_cast<size_t>(servers), std::numeric_limits<double>::infinity()),
          scanned_(servers <= MOST_SCANNED_SERVERS) {}
    double end(int server) const { return end_[static_cast<size_t>(server)]; }
    // The server whose service ends first (any, its end infinite, with none busy).
    int first() const;
    void set(int server, double end);
    void idle(int server);

  private:
    std::vector<double> end_;
    bool scanned_;
    TimeHeap heap_;  // above MOST_SCANNED_SERVERS: the busy servers
};

// A line in its order, in a ring of a power of two slots that doubles when full: the back
// takes an arrival, the front gives the next to serve, and an interrupted customer can go back
// to the front. Memory: twice the most it has held, at most.
template <class T> class Ring {
  public:
    Ring() : items_(16), mask_(15) {}
    bool empty() const { return head_ == tail_; }
    bool full() const { return tail_ - head_ > mask_; }
    size_t size() const { return tail_ - head_; }
    size_t capacity() const { return mask_ + 1; }
    // The slot (0 to capacity - 1) of the i-th from the front, stable until the ring grows.
    size_t slot(size_t i) const { return (head_ + i) & mask_; }
    const T& operator[](size_t i) const { return items_[slot(i)]; }
    const T& front() const { return items_[slot(0)]; }
    const T& back() const { return items_[(tail_ - 1) & mask_]; }
    T pop_front() { return items_[head_++ & mask_]; }
    void push_back(const T& item) {
        if (full()) grow();
        items_[tail_++ & mask_] = item;
    }
    void push_front(const T& item) {
        if (full()) grow();
        items_[--head_ & mask_] = item;
    }

  private:
    // Twice the slots, the line moved to the first.
    void grow() {
        std::vector<T> larger(items_.size() * 2);
        for (size_t i = 0; i < size(); i++) larger[i] = (*this)[i];
        tail_ = size();
        head_ = 0;
        items_.swap(larger);
        mask_ = items_.size() - 1;
    }

    std::vector<T> items_;
    size_t mask_;                 // the slots less one (their count is a power of two)
    size_t head_ = 0, tail_ = 0;  // counted on past the slots (the ring takes them modulo)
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

inline int ServerEnds::first() const {
    if (!scanned_) return heap_.empty() ? 0 : heap_.top();
    const double* e = end_.data();
    int best = 0;
    double best_end = e[0];
    for (int j = 1; j < static_cast<int>(end_.size()); j++) {
        const bool earlier = e[j] < best_end;
        best_end = earlier ? e[j] : best_end;
        best = earlier ? j : best;
    }
    return best;
}

inline void ServerEnds::set(int server, double end) {
    const bool busy = end_[static_cast<size_t>(server)] < std::numeric_limits<double>::infinity();
    end_[static_cast<size_t>(server)] = end;
    if (scanned_) return;
    if (busy)
        heap_.change(server, end);
    else
        heap_.push(server, end);
}

inline void ServerEnds::idle(int server) {
    end_[static_cast<size_t>(server)] = std::numeric_limits<double>::infinity();
    if (!scanned_) heap_.remove(server);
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

// The measures every run reports: Ls, Lq, rho, P0 over `window` of time, Ws, Wq over the
// customers settled, Pw over the admitted, Pb over the arrivals, Pa, lambda_eff.
void set_common_measures(std::array<double, MEASURE_COUNT>& values, const TimeIntegrals& areas,
                         double window, const CustomerTally& tally, int servers);

// The same for a run by the servers' recursion (first come, first served), whose servers are
// next free at `free_at` and whose window runs from `count_start` to the last arrival at
// `clock`. The busy time is exact in it: the work carried in is counted, the work still to do
// is not (a server's work after the last arrival runs without a break to its next free time).
// The waits and the services are those of the customers counted, whole: what the last of them
// spend past the window's end stands for what those before the count spent within it, as in
// the estimate L = lambda W.
void set_recursion_measures(std::array<double, MEASURE_COUNT>& values, TimeIntegrals areas,
                            const std::vector<double>& free_at, double clock, double count_start,
                            const CustomerTally& tally);

// The mean wait of the customers settled (0 before any).
double mean_wait_of(const CustomerTally& tally);

}  // namespace waitline
