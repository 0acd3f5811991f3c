// The textbook steady-state figures of an M/M/s queue, unlimited or with a capacity K (M/M/s/K),
// for 1 to 10,000 servers and capacities up to 100,000: the Erlang B recursion without a
// capacity, the state probabilities scaled from their largest term with one. Pure functions:
// no shared state is read or written, and any number of threads may call them at once.
#pragma once

namespace waitline {

// The most servers and the largest capacity the figures are computed for.
constexpr int MOST_SERVERS = 10000;
constexpr int LARGEST_CAPACITY = 100000;

// Textbook steady-state figures of an M/M/s queue (capacity 0: unlimited) or an M/M/s/K queue
// (capacity K >= servers: an arrival that finds K present is lost).
struct QueueFigures {
    bool steady = false;  // false: lambda >= servers * mu with no capacity; no figure below holds
    double rho = 0;       // the busy share of a server (of the customers admitted, with a capacity)
    double P0 = 0;        // the chance that the system is empty
    double Pw = 0;        // the chance that an (admitted) arrival waits (Erlang C without capacity)
    double Lq = 0, Ls = 0;  // mean number waiting, mean number in the system
    double Wq = 0, Ws = 0;  // mean wait, mean time in the system (of admitted customers)
    double Pb = 0;          // with a capacity: the chance that an arrival is lost; 0 without
};

// The figures of a queue with arrival rate lambda and service rate mu per server (both finite
// and above 0), 1 to MOST_SERVERS servers and a capacity of 0 or from the servers to
// LARGEST_CAPACITY. Any other argument gives steady = false, as does lambda >= servers * mu
// without a capacity. With a capacity there is always a steady state.
QueueFigures queue_figures(double lambda, double mu, int servers, int capacity);

// The chance that an admitted arrival waits longer than t (M/M/s and M/M/s/K): t = 0 gives Pw.
// NaN where queue_figures has no steady state, or t is negative or NaN.
double wait_over(double lambda, double mu, int servers, int capacity, double t);

}  // namespace waitline
