// The long run of a finite population on one or more servers, first come first served: each of
// the N customers outside returns after an exponential time at lambda. Under first come, first
// served a customer's start and leaving are known when it arrives (the servers' recursion of the
// plain queues, server_line.h), so the run goes from arrival to arrival: the next return of all
// those outside is one time at (N - n) lambda, shrunk at each leaving before it as one more goes
// outside (which keeps its law, the times being memoryless). A customer costs one draw for its
// return and one for its service. Memory: the servers and the population.
#pragma once

#include <algorithm>
#include <vector>

#include "longrun/customer_run.h"

namespace waitline {

class FiniteSourceRun final : public CustomerRun {
  public:
    FiniteSourceRun(const LongRunRequest& request, uint64_t index);
    void run(uint64_t arrivals) override;
    void start_count() override;
    double mean_wait() const override;
    void measure(std::array<double, MEASURE_COUNT>& values) const override;

  private:
    LongRunEngine engine_;
    double mean_service_;
    int population_;
    // By the number outside: the mean time to the next return, and the share of the time to
    // it that is left when one more goes outside (outside / (outside + 1)).
    std::vector<double> mean_return_, shrink_;
    std::vector<double> free_at_;  // the servers' next free times (replace_smallest's order)
    // When those present leave: in their order on one server, else a min-heap.
    Ring<double> leaving_in_order_;
    std::vector<double> leaving_;
    double next_arrival_ = 0;
    double clock_ = 0, count_start_ = 0;  // the last arrival, and when the count began
    double last_leaving_ = 0;             // when the last of those present leaves
    // Since the count began: the waits, the services and the work carried into the count, and
    // the time with nobody present. Each customer counted is tallied whole at its arrival
    // (measure says how the window is taken).
    TimeIntegrals areas_;
    CustomerTally tally_;
};

}  // namespace waitline
