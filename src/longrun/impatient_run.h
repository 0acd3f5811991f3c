// The long run of impatient customers on one or more servers, first come first served, with or
// without a capacity: a customer who must wait draws its patience (exponential at theta) and
// leaves the line when it runs out before a server takes it. The line is a list of the waiting
// in their order, and a heap of when each would leave, so that a customer leaves or is taken in
// O(log n) however long the line. Memory: the servers and the customers present.
#pragma once

#include <algorithm>
#include <vector>

#include "longrun/customer_run.h"
#include "maths/random_draws.h"

namespace waitline {

class ImpatientRun final : public CustomerRun {
  public:
    ImpatientRun(const LongRunRequest& request, uint64_t index);
    void run(uint64_t arrivals) override;
    void start_count() override;
    double mean_wait() const override;
    void measure(std::array<double, MEASURE_COUNT>& values) const override;

  private:
    // A waiting customer, in a list of the line in its order (-1 ends it).
    struct Waiting {
        double arrival;
        int before, after;
    };
    void arrive(double t);
    void depart(double t);
    void abandon(double t);
    // The part of [from, to] since the count began.
    double counted_time(double from, double to) const { return to - std::max(from, count_start_); }
    // The time integrals to `clock_`: those kept, with the waits and services still going.
    TimeIntegrals areas_now() const;
    // Takes customer `id` out of the line.
    void unlink(int id);
    // The customer who arrived at `arrival` begins service at t.
    void begin(double arrival, double t);

    LongRunEngine engine_;
    double mean_gap_, mean_service_, mean_patience_;
    int servers_count_, capacity_;
    double next_arrival_ = 0;
    std::vector<double> departures_;  // of those in service, a min-heap
    std::vector<Waiting> waiting_;    // by id
    std::vector<int> unused_;         // ids free for the next to wait
    int first_ = -1, last_ = -1, waiting_count_ = 0;
    TimeHeap leaving_;  // the waiting by when their patience runs out
    double clock_ = 0, count_start_ = 0;
    // The time integrals since the count began: of the waits ended and of the services begun
    // (whole; less what is left of them in areas_now), and of the time with nobody present to
    // empty_since_.
    TimeIntegrals areas_;
    double empty_since_ = 0;
    CustomerTally tally_;
};

}  // namespace waitline
