// The long run of a finite population on one or more servers, first come first served: each of
// the N customers outside returns after an exponential time at lambda. The next return of all
// those outside is one time at (N - n) lambda, stretched or shrunk where n changes (which keeps
// its law, the times being memoryless), so a customer costs one draw for its return and one
// for its service. Memory: the servers and the population.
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
    // An arrival at t; true where it begins a service.
    bool arrive(LongRunEngine& engine, double t);
    void depart(LongRunEngine& engine, double t);
    // The part of [from, to] since the count began.
    double counted_time(double from, double to) const { return to - std::max(from, count_start_); }
    // The time integrals to `clock_`: those kept, with the waits and services still going.
    TimeIntegrals areas_now() const;

    LongRunEngine engine_;
    double mean_service_;
    int population_;
    // By the number outside: the mean time to the next return, and the share of the time to
    // it that is left when one more goes outside (outside / (outside + 1)).
    std::vector<double> mean_return_, shrink_;
    int present_ = 0;
    double next_arrival_ = 0;
    ServiceEnds ends_;
    Ring<double> line_;  // the arrival times of the waiting, in their order
    double clock_ = 0, count_start_ = 0;
    // The time integrals since the count began: of the waits ended and of the services begun
    // (whole; less what is left of them in areas_now), and of the time with nobody present to
    // empty_since_.
    TimeIntegrals areas_;
    double empty_since_ = 0;
    CustomerTally tally_;
};

}  // namespace waitline
