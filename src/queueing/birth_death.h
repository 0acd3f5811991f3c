// The steady-state figures of queues whose number present is a birth-death chain: impatient
// customers (Erlang A: s servers, customers who leave the line after an exponential patience,
// with or without a capacity) and a finite population (the machine-repair model). Pure
// functions: no shared state, safe on many threads.
#pragma once

namespace waitline {

// The most customers in a population, and the most states a chain without a capacity is summed
// over (beyond them no figure is given).
constexpr int MOST_POPULATION = 10000;
constexpr int MOST_CHAIN_STATES = 1000000;

struct ChainFigures {
    bool known = false;  // the figures hold (false: an argument out of range, or too many states)
    // Time averages: Ls, Lq, rho (the servers' busy share), P0. Means over the admitted
    // arrivals: Ws, Wq (a customer who leaves counts its time until it leaves), Pw (the share
    // who find every server busy), Pa (the share who leave unserved). Pb: the share of all
    // arrivals lost to the capacity. lambda_eff: the rate of admitted arrivals.
    double Ls = 0, Lq = 0, Ws = 0, Wq = 0, rho = 0, P0 = 0, Pw = 0, Pa = 0, Pb = 0;
    double lambda_eff = 0;
};

// Erlang A: births at lambda (up to the capacity, 0: none), deaths at min(n, s) mu +
// max(n - s, 0) theta. Without a capacity the chain is cut where its tail is below 1e-15.
ChainFigures impatient_figures(double lambda, double mu, int servers, double theta, int capacity);

// A population of N (1 to MOST_POPULATION), each outside the system returning at rate lambda:
// births at (N - n) lambda, deaths at min(n, s) mu.
ChainFigures finite_source_figures(double lambda, double mu, int servers, int population);

}  // namespace waitline
