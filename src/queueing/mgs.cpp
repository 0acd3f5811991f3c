// Queues whose times need not be exponential.
#include "queueing/mgs.h"

#include <cmath>

namespace waitline {

const char* formula_words(SteadyFormula formula) {
    switch (formula) {
        case SteadyFormula::mms: return "M/M/s";
        case SteadyFormula::mmsk: return "M/M/s/K";
        case SteadyFormula::tandem: return "tandem";
        case SteadyFormula::pollaczek_khinchine: return "Pollaczek-Khinchine";
        case SteadyFormula::allen_cunneen: return "Allen-Cunneen approximation";
        case SteadyFormula::none: break;
    }
    // Reached for none and for a value outside the enumerators, so the result is never null.
    return "";
}

SteadyFormula queue_formula(TimeShape arrivals, TimeShape service, int servers, int capacity) {
    if (arrivals.exponential && service.exponential)
        return capacity > 0 ? SteadyFormula::mmsk : SteadyFormula::mms;
    // The exponential pair has already returned, so a capacity rules out only the other shapes.
    if (capacity > 0) return SteadyFormula::none;
    if (arrivals.exponential && servers == 1) return SteadyFormula::pollaczek_khinchine;
    return SteadyFormula::allen_cunneen;
}

QueueFigures general_queue_figures(double lambda, double mu, int servers, int capacity,
                                   TimeShape arrivals, TimeShape service) {
    const SteadyFormula formula = queue_formula(arrivals, service, servers, capacity);
    if (formula == SteadyFormula::mms || formula == SteadyFormula::mmsk)
        return queue_figures(lambda, mu, servers, capacity);
    QueueFigures f;
    if (formula == SteadyFormula::none) return f;
    // M/M/s, for its steady state and (Allen-Cunneen) its wait
    const QueueFigures m = queue_figures(lambda, mu, servers, 0);
    // Also false for arguments out of range, so the divisions below have lambda and mu above 0 and
    // rho below 1.
    if (!m.steady) return f;
    f.steady = true;
    f.rho = lambda / (servers * mu);
    if (formula == SteadyFormula::pollaczek_khinchine) {
        // With lambda 0.5, mu 1 and scv 0, rho is 0.5 and Lq is 0.25 * 1 / (2 * 0.5) = 0.25, half
        // the M/M/1 figure.
        f.Lq = f.rho * f.rho * (1 + service.scv) / (2 * (1 - f.rho));
        f.Wq = f.Lq / lambda;
        f.P0 = 1 - f.rho;
        f.Pw = f.rho;
    } else {
        // The factor is 1 when both scv are 1, which leaves the M/M/s wait unchanged.
        f.Wq = m.Wq * (arrivals.scv + service.scv) / 2;
        f.Lq = lambda * f.Wq;
        // steady stays true here, so it does not promise that P0 and Pw are numbers.
        f.P0 = f.Pw = NAN;
    }
    f.Ws = f.Wq + 1 / mu;
    f.Ls = lambda * f.Ws;
    return f;
}

}  // namespace waitline
