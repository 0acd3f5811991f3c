// The steady state of single queues whose times need not be exponential: M/G/1 exactly by the
// Pollaczek-Khinchine formula, any other queue without a capacity approximately by the
// Allen-Cunneen approximation, and none with a capacity. Which formula holds, and its name.
// Pure functions: no shared state, safe on many threads.
#pragma once

#include "queueing/mms.h"

namespace waitline {

// A time's distribution as the formulas see it: whether it is exponential (only then do the
// M/M formulas hold, whatever its CV) and its squared coefficient of variation.
struct TimeShape {
    bool exponential = true;
    double scv = 1;
};

enum class SteadyFormula { none, mms, mmsk, tandem, pollaczek_khinchine, allen_cunneen };

// "M/M/s", "M/M/s/K", "tandem", "Pollaczek-Khinchine", "Allen-Cunneen approximation", and ""
// for none.
const char* formula_words(SteadyFormula formula);

// The formula of a single queue: M/M/s or M/M/s/K where both times are exponential; else none
// with a capacity, Pollaczek-Khinchine for exponential arrivals at one server (the exact one
// wins where both apply), Allen-Cunneen otherwise.
SteadyFormula queue_formula(TimeShape arrivals, TimeShape service, int servers, int capacity);

// The figures of a queue by its formula. M/M/s and M/M/s/K: queue_figures. Pollaczek-Khinchine:
// Lq = rho^2 (1 + cs^2) / (2 (1 - rho)), then Wq, Ws and Ls by Little's law, P0 = 1 - rho,
// Pw = rho. Allen-Cunneen: Wq = Wq(M/M/s) (ca^2 + cs^2) / 2, then Lq, Ws and Ls by Little's law,
// rho = lambda / (s mu), P0 and Pw NaN. steady is false with no formula, or lambda >= s mu.
QueueFigures general_queue_figures(double lambda, double mu, int servers, int capacity,
                                   TimeShape arrivals, TimeShape service);

}  // namespace waitline
