// Networks of queues: stations joined by routing probabilities, open (Poisson arrivals from
// outside, and customers leave) or closed (a fixed population that goes round for ever). The
// textbook figures of both: the traffic equations and product form of an open network, exact
// mean value analysis of a closed one. Pure functions of the network: no shared state, safe on
// many threads.
#pragma once

#include <string>
#include <vector>

#include "maths/distribution.h"

namespace waitline {

// The bounds of a network.
constexpr int MOST_NETWORK_STATIONS = 100;
constexpr int MOST_NETWORK_SERVERS = 1000;
constexpr int MOST_NETWORK_POPULATION = 10000;
// "network": the name of the whole network's rows, which no station may take.
constexpr const char* WHOLE_NETWORK = "network";

// A route out of a station: where a departing customer goes next, with what chance.
struct NetworkRoute {
    int to;  // the station's index
    double probability;
};

struct NetworkStation {
    std::string name;
    int servers = 1;       // 1 to MOST_NETWORK_SERVERS; not used by a delay station
    bool delay = false;    // infinitely many servers: every customer is served at once
    double mu = 1;         // the service rate of a server (above 0)
    Distribution service;  // of the service times, of mean 1/mu: exponential unless told
    double arrivals = 0;   // Poisson arrivals from outside per unit of time (open networks)
    std::vector<NetworkRoute> routes;  // their probabilities add up to at most 1; the rest leave
};

struct Network {
    std::vector<NetworkStation> stations;  // 1 to MOST_NETWORK_STATIONS, the first first
    int population = 0;  // 0: an open network; else a closed one of this many customers, who
                         // start at the first station
};

inline bool network_closed(const Network& network) { return network.population > 0; }

// Whether the station keeps the product form and mean value analysis exact: exponential
// services, or a delay station (whose figures hold whatever the distribution of its services).
bool has_product_form(const NetworkStation& station);

// The chance that a customer leaving station `s` leaves the network (0 in a closed network).
double leaving_chance(const NetworkStation& station);

// What a network's figures and its long runs measure, per station and for the whole network.
enum class NetworkMeasure {
    lambda,      // arrivals per unit of time (open)
    throughput,  // departures per unit of time (closed; the whole network's in both)
    rho,         // the busy share of a server
    P0,          // the share of time with nobody there
    Pw,          // the share of customers who wait
    Lq,
    Ls,
    Wq,         // per visit
    Ws,         // per visit
    visits,     // per customer entering the network (open), per visit to the first station (closed)
    L,          // the customers in the network (open)
    W,          // the time in the network, L over the throughput (open)
    cycle_time  // the population over the throughput at the first station (closed)
};
constexpr const char* NETWORK_MEASURE_NAMES[] = {
    "lambda", "throughput", "rho",    "P0", "Pw", "Lq",        "Ls",
    "Wq",     "Ws",         "visits", "L",  "W",  "cycle_time"};
inline const char* network_measure_name(NetworkMeasure m) {
    return NETWORK_MEASURE_NAMES[static_cast<int>(m)];
}

// One figure of a network: a station's (index from 0) or the whole network's (station -1).
struct NetworkRow {
    int station;
    NetworkMeasure measure;
};

// The figures reported, in their order: each station's in turn, then the network's.
//   open:   lambda rho P0 Pw Lq Ls Wq Ws visits; the network's throughput L W
//   closed: throughput rho Ls Ws visits; the network's throughput cycle_time
std::vector<NetworkRow> network_rows(const Network& network);

// The figures of a station. NaN where a figure does not apply (rho of a delay station) or the
// station has no steady state.
struct StationFigures {
    bool steady = false;  // open: rho below 1; closed: always
    double lambda = 0;    // arrivals per unit of time (throughput in a closed network)
    double rho = 0;
    double P0 = 0, Pw = 0, Lq = 0, Ls = 0, Wq = 0, Ws = 0;
    double visits = 0;
};

struct NetworkFigures {
    bool closed = false;
    std::vector<StationFigures> stations;  // in the network's order
    bool steady = false;                   // every station is
    double throughput = 0;  // open: the external arrivals; closed: at the first station
    double L = 0, W = 0;    // open; NaN without a steady state
    double cycle_time = 0;  // closed
};

// Open: the traffic equations lambda = gamma + lambda P solved by Gaussian elimination, each
// station then an M/M/s queue (a delay station an M/M/infinity one) at its lambda. The network
// must be one every customer can leave (the format checks it). A station without the product
// form, and every station its customers reach, keep only the figures that hold whatever the
// distributions (lambda, rho, visits; at a delay station all but P0); the others are NaN, and
// so are the network's L and W.
NetworkFigures open_network_figures(const Network& network);

// Closed: the visit ratios (v = v P, the first station's 1), then exact mean value analysis
// over the population: a delay station adds its service time, a station of one server waits
// for those found there. With a station of more servers (load-dependent) the same exact figures
// come from the normalising constants, sums of positive terms kept in logarithms, and those of
// the network without each such station (the stations before it and those after it): the
// recursion of the chances of the numbers found there loses all precision where the station
// is nearly always busy, and these sums lose none. Every station must reach every other (the format
// checks it). With a station without the product form, only the visits are given (the rest NaN).
NetworkFigures closed_network_figures(const Network& network);

// The figures of either kind.
NetworkFigures network_figures(const Network& network);

// One row's figure; NaN where it is empty.
double network_figure(const NetworkFigures& figures, const NetworkRow& row);

// Solves A x = b (n by n, row by row in `a`) by Gaussian elimination with partial pivoting;
// false where A is singular.
bool solve_linear(std::vector<double> a, std::vector<double> b, int n, std::vector<double>* x);

}  // namespace waitline
