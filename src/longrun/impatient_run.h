// The long run of impatient customers on one or more servers, first come first served, with or
// without a capacity: a customer who must wait draws its patience (exponential at theta) and
// leaves unserved if no server takes it by then. Under first come, first served a customer's
// wait depends only on those before it who were served, so the run is the servers' recursion
// of the plain queues (the servers' next free times, server_line.h) with one more step: a
// customer whose wait would pass its patience leaves then and takes no server. A customer costs
// three draws and no event. With a capacity, when those admitted leave tells an arrival how
// many are present: the times that come in order (each served customer's, on one server) go
// to the back of a ring, in O(1); the others (those who will leave unserved, and served ones
// that end before the ring's last) go to a min-heap, in O(log K). Memory: the servers and the
// capacity.
#pragma once

#include <algorithm>
#include <vector>

#include "longrun/customer_run.h"

namespace waitline {

class ImpatientRun final : public CustomerRun {
  public:
    ImpatientRun(const LongRunRequest& request, uint64_t index);
    void run(uint64_t arrivals) override;
    void start_count() override;
    double mean_wait() const override;
    void measure(std::array<double, MEASURE_COUNT>& values) const override;

  private:
    LongRunEngine engine_;
    double mean_gap_, mean_service_, mean_patience_;
    size_t capacity_;
    std::vector<double> free_at_;  // the servers' next free times (replace_smallest's order)
    // With a capacity: when those present leave, in order in the ring, and the rest in a heap.
    Ring<double> leaving_in_order_;
    std::vector<double> leaving_;  // a min-heap
    double next_arrival_ = 0;
    double clock_ = 0, count_start_ = 0;  // the last arrival, and when the count began
    double last_leaving_ = 0;             // when the last of those present leaves
    // Since the count began: the waits (the time to leaving for those who leave unserved),
    // the services and the work carried into the count, and the time with nobody present.
    // Each customer counted is tallied whole at its arrival (measure says how the window is
    // taken).
    TimeIntegrals areas_;
    CustomerTally tally_;
};

}  // namespace waitline
