// The steady-state figures of a queue of priority classes: Poisson arrivals of each class, one
// line per class, class 1 served first; without preemption (Cobham's formulas) or with
// preemptive resume (an interrupted service resumes where it stopped). Pure functions: no shared
// state, safe on many threads.
#pragma once

#include <vector>

namespace waitline {

// The most classes a queue may have.
constexpr int MOST_CLASSES = 10;

enum class Preemption { none, resume };

// One class: its arrival rate, its service rate and the second moment of its service time
// (2 / mu^2 for exponential service).
struct PriorityClass {
    double lambda = 0;
    double mu = 0;
    double service_moment2 = 0;
};

// The figures of one class: means over its customers (Wq, Ws) and time averages (Lq, Ls). With
// preemption, Wq is Ws - 1/mu: the time in the system out of service, interruptions included.
struct ClassFigures {
    double Wq = 0, Ws = 0, Lq = 0, Ls = 0;
};

struct PriorityFigures {
    bool steady = false;  // the servers' load (the sum of lambda_k / (s mu_k)) is below 1
    bool known = false;   // a formula gives them: one server, or exponential service at one mu
    std::vector<ClassFigures> classes;  // in class order
    // All customers: Wq and Ws over customers, Lq and Ls time averages, rho the servers' busy
    // share, P0 the chance that the system is empty, Pw the share of arrivals that wait.
    double Ls = 0, Lq = 0, Ws = 0, Wq = 0, rho = 0, P0 = 0, Pw = 0;
};

// The figures of `classes` (2 to MOST_CLASSES, each rate above 0) on `servers` servers. One
// server takes any service time (through its second moment); more servers need exponential
// service at one rate for every class (`exponential` true and equal mu), or no formula is known.
PriorityFigures priority_figures(const std::vector<PriorityClass>& classes, int servers,
                                 Preemption preemption, bool exponential);

}  // namespace waitline
