// The long run of priority classes on one or more servers: the classes arrive as one Poisson
// stream at their total rate, each arrival's class drawn by the shares of the rates (which is
// the same as a stream of each), and each class waits in its own line; a free server takes the
// first customer of the highest class waiting, found from a mask of the classes waiting. With
// preemption an arrival that finds every server busy interrupts the service of the lowest
// class in service below its own, and the interrupted customer goes back to the front of its
// line to resume where it stopped. One server has a loop of its own, its state in registers.
// Several servers with one exponential rate for every class need no end per server: the times
// being memoryless, the next departure comes at busy times mu, from a customer in service drawn
// at random, and an interrupted customer's service has the same law when it resumes, so only
// what it has had is kept. Memory: the servers, the classes and the customers present.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "longrun/customer_run.h"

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
        double mean_service;
        Ring<Job> line;  // the front first; an interrupted customer goes back to the front
        std::vector<int> serving;  // with preemption, on several servers: those serving it
        // The customers counted who have left: their waits (their time in the system out of
        // service), their times in the system, how many.
        double wait = 0, sojourn = 0;
        uint64_t settled = 0;
        // Those who came before the count began: their time present and in service since.
        double early_present = 0, early_busy = 0;
    };
    struct Server {
        Job job{};
        int klass = 0;
        bool busy = false;
        size_t slot = 0;     // with preemption: its place in its class's serving
        double started = 0;  // when its service (or the part since it resumed) began
    };
    void run_one_server(uint64_t arrivals);
    void run_servers(uint64_t arrivals);
    // Several servers with one rate: in a line, a Job's service is what it has had (its
    // remaining unused).
    void run_memoryless(uint64_t arrivals);
    // The class of the next arrival.
    int draw_class(LongRunEngine& engine) const;
    // An arrival at t on several servers; true where it begins or interrupts a service.
    bool arrive(LongRunEngine& engine, double t);
    void depart(int server, double t);
    // Server `server` begins (or resumes) `job` of class k at t.
    void begin(int server, int k, const Job& job, double t);
    // Tallies the customer of `s`, of class c, leaving at t.
    void settle(Class& c, const Server& s, double t);
    // Tallies the part of its service that an interrupted customer of `s` had until t.
    void interrupt(const Server& s, double t);

    LongRunEngine engine_;
    bool preemptive_;
    int servers_count_, class_count_;
    double mean_gap_;  // of all classes together
    // The class of an arrival: the number of these bounds that a uniform 64-bit draw reaches
    // (bound k is the share of classes 1 to k + 1, times 2^64).
    std::array<uint64_t, MOST_CLASSES> bounds_{};
    std::vector<Class> classes_;
    uint32_t waiting_ = 0;  // bit k: class k + 1 has someone waiting
    uint32_t serving_ = 0;  // with preemption, bit k: class k + 1 has someone in service
    std::vector<Server> servers_;
    std::vector<int> free_;  // the idle servers
    ServerEnds ends_;
    double next_arrival_ = 0;
    // With one rate on several servers: the servers busy, the next departure, and by the
    // number busy the mean time to it and the share left of it when one more begins.
    bool memoryless_ = false;
    int busy_ = 0;
    // Those in service, in no order: when each came, the service it had before, when its
    // present service began, its class (the first busy_ of a slot per server).
    struct InService {
        double arrival, had, started;
        int klass;
    };
    std::vector<InService> in_service_;
    double next_departure_;
    std::vector<double> mean_departure_, shrink_;
    double clock_ = 0, count_start_ = 0;
    int present_ = 0;
    double empty_since_ = 0;             // with nobody present: since when
    double empty_ = 0;                   // the time with nobody present since the count began
    uint64_t arrived_ = 0, waited_ = 0;  // since the count began
};

}  // namespace waitline
