// Long runs of networks of queues: an open or closed network (queueing/network.h) simulated
// event by event for many customers, over independent replications, with the figures of
// network_rows measured in each. A pure computation from a request (with its seed) to the
// measures, as the long runs of one queue are: memory of the order of the stations and the
// customers present, replication r on its own stream (stream_seed(seed, r)), so the result is
// the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "maths/distribution.h"
#include "maths/random_draws.h"
#include "queueing/network.h"

namespace waitline {

struct NetworkRunRequest {
    Network network;
    // Counted per replication: customers leaving an open network, completions at the first
    // station of a closed one; the warm-up is counted the same way and discarded.
    uint64_t customers = 1000000;
    uint64_t warm_up = 100000;
    int replications = 10;  // 2 or more
    uint64_t seed = 0;
};

// One replication, run in steps as a Replication of one queue is.
class NetworkReplication {
  public:
    NetworkReplication(const NetworkRunRequest& request, int index);
    // Simulates until up to `counted` more customers are counted (the warm-up's first); returns
    // how many were (0 once done).
    uint64_t advance(uint64_t counted);
    bool done() const { return counted_ == total_; }
    uint64_t remaining() const { return total_ - counted_; }
    // One figure per row of network_rows; meaningful once done().
    std::vector<double> result() const;
    // Station visits simulated so far (arrivals at a station, counted or not).
    uint64_t visits() const { return visits_; }

  private:
    // A departure from a station, or (external) the next arrival from outside at it.
    struct Event {
        double time;
        int station;
        bool external;
    };
    struct Station {
        int servers;  // INT32_MAX for a delay station
        double mean_service;
        bool exponential;  // the services: the exponential draw, else service_draw
        TimeDraw service_draw{Distribution{}, 1.0};
        double mean_gap;              // of the arrivals from outside; 0: none
        int first_route, last_route;  // its routes in cumulative_ and destination_
        int certain;                  // where everyone goes next: a station, LEAVE, or DRAWN
        int busy = 0;
        std::vector<double> queue;  // the arrival times of those waiting: a ring of 2^k places
        size_t head = 0, waiting = 0;
        // since the count began
        double last = 0;  // the time of the latest change
        double queue_area = 0, busy_area = 0, idle = 0, wait = 0, service = 0;  // areas, sums
        uint64_t arrivals = 0, started = 0, waited = 0, completions = 0;
    };
    // The draws take `engine`, advance's own copy of the replication's engine, so that its
    // state stays in registers in the loop.
    static double service_time(const Station& s, LongRunEngine& engine) {
        return s.exponential ? exponential_draw(engine, s.mean_service) : s.service_draw(engine);
    }
    void arrive(int station, double time, LongRunEngine& engine);
    // The departure that is the earliest event: it leaves the calendar, or its station's next
    // departure takes its place.
    void depart(int station, double time, LongRunEngine& engine);
    void settle(Station& s, double time);
    void start_count(double time);
    void push(Event e);
    void replace_first(Event e);
    void remove_first();
    void rebase();

    static constexpr int LEAVE = -1;  // out of the network
    static constexpr int DRAWN = -2;  // by a uniform draw against the routes' chances
    bool closed_;
    std::vector<NetworkRow> rows_;
    int population_;
    LongRunEngine engine_;
    std::vector<Station> stations_;
    std::vector<double> cumulative_;
    std::vector<int> destination_;
    std::vector<Event> heap_;
    double clock_ = 0;
    double count_start_ = 0;  // the time the count began
    bool counting_ = false;   // the warm-up is over
    uint64_t counted_ = 0, total_, warm_up_;
    uint64_t entered_ = 0, left_ = 0;  // the network's arrivals and departures in the count
    uint64_t events_ = 0, visits_ = 0;
};

// A row's figure over the replications: the mean and the half width of its 95 % interval.
struct NetworkRunResult {
    std::vector<NetworkRow> rows;
    std::vector<double> mean;
    std::vector<double> half_width;
};

NetworkRunResult summarise_network_run(const NetworkRunRequest& request,
                                       const std::vector<std::vector<double>>& replications);

// Runs every replication on `threads` threads and summarises them; `progress` as long_run's.
NetworkRunResult network_long_run(const NetworkRunRequest& request, int threads,
                                  const std::function<void(double done)>& progress = {});

}  // namespace waitline
