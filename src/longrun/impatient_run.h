// The long run of impatient customers on one or more servers, first come first served, with or
// without a capacity: a customer who must wait draws its patience (exponential at theta), and
// so when it would leave, and leaves the line then if no server has taken it. The line keeps
// them in their order, those gone among them: a server that frees drops those at the front
// whose time has passed (each is tallied as leaving at its time) and takes the first still
// there, and a line that fills is swept of those gone; each costs O(1). With a capacity, an
// arrival must know how many still wait: a heap of the waiting by when they leave tells it,
// in O(log n). Memory: the servers and a few times the most customers present.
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
    struct Waiting {
        double arrival, leaves;
    };
    // An arrival at t; true where it begins a service.
    bool arrive(LongRunEngine& engine, double t);
    void depart(LongRunEngine& engine, double t);
    // With a capacity: those whose time is up to t out of the heap.
    void drop_gone(double t);
    // Makes room at the back of the line at t: sweeps out those gone, grows it if still full.
    void make_room(double t);
    // Tallies a customer who left the line unserved (into `areas` and `tally`).
    void tally_gone(const Waiting& w, TimeIntegrals& areas, CustomerTally& tally) const;
    // The part of [from, to] since the count began.
    double counted_time(double from, double to) const { return to - std::max(from, count_start_); }

    LongRunEngine engine_;
    double mean_gap_, mean_service_, mean_patience_;
    int capacity_;
    double next_arrival_ = 0;
    ServiceEnds ends_;
    Ring<Waiting> line_;
    TimeHeap leaving_;  // with a capacity: those still waiting, by slot in line_ and time
    double clock_ = 0, count_start_ = 0;
    // The time integrals since the count began: of the waits ended and of the services begun
    // (whole; less what is left of them in measure), and of the time with nobody present to
    // empty_since_.
    TimeIntegrals areas_;
    double empty_since_ = 0;
    CustomerTally tally_;
};

}  // namespace waitline
