// The long run of priority classes on one or more servers: each class arrives by its own
// Poisson stream and waits in its own line; a free server takes the first customer of the
// highest class waiting. With preemption an arrival that finds every server busy interrupts
// the service of the lowest class in service below its own, and the interrupted customer goes
// back to the front of its line to resume where it stopped. Memory: the servers, the classes
// and the customers present.
#pragma once

#include <deque>
#include <vector>

#include "longrun/customer_run.h"
#include "maths/random_draws.h"

namespace waitline {

class PriorityRun final : public CustomerRun {
  public:
    PriorityRun(const LongRunRequest& request, uint64_t index);
    void run(uint64_t arrivals) override;
    void start_count() override;
    double mean_wait() const override;
    void measure(std::array<double, MEASURE_COUNT>& values) const override;

  private:
    struct Job {
        double arrival;
        double service;    // in all
        double remaining;  // still to give
    };
    struct Class {
        double mean_gap, mean_service;
        double next_arrival = 0;
        std::deque<Job> line;  // the front first; an interrupted customer goes back to the front
        int present = 0, in_service = 0;
        std::vector<int> serving;  // the servers serving this class
        // the time integrals of those present and of those waiting, up to `since`
        double since = 0, area_present = 0, area_waiting = 0;
        // the customers counted who have left
        double wait = 0, sojourn = 0;
        uint64_t settled = 0;
    };
    struct Server {
        Job job{};
        int klass = 0;
        size_t slot = 0;  // its place in its class's serving
    };
    void arrive(int k, double t);
    void depart(int server, double t);
    // Server `server` begins (or resumes) `job` of class k at t.
    void begin(int server, int k, const Job& job, double t);
    // Class k's time integrals up to t, before its numbers change.
    void touch(int k, double t);
    void pass_time(double t);

    LongRunEngine engine_;
    bool preemptive_;
    int servers_count_;
    std::vector<Class> classes_;
    std::vector<Server> servers_;
    std::vector<int> free_;  // the idle servers
    TimeHeap departures_;    // the busy servers by the end of their service
    double clock_ = 0, count_start_ = 0;
    int present_ = 0;
    TimeIntegrals areas_;
    CustomerTally tally_;
};

}  // namespace waitline
