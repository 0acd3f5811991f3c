// The chains' figures. The unnormalised chance of n present is the product of birth(i) /
// death(i + 1) for i below n. Both chains' ratios fall as n grows, so the terms rise to one peak:
// they are formed from the peak, which is 1, by multiplying outwards (as the M/M/s figures are),
// so nothing overflows, no logarithm is taken, and every build gives the same bits.
#include "queueing/birth_death.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "queueing/mms.h"

namespace waitline {

namespace {

// Below this share of the sum a chain's tail is cut.
constexpr double TAIL = 1e-15;
// Below this a term adds nothing to a sum whose largest term is 1.
constexpr double NEGLIGIBLE = 1e-300;

bool rates_hold(double lambda, double mu, int servers) {
    return lambda > 0 && mu > 0 && std::isfinite(lambda) && std::isfinite(mu) && servers >= 1 &&
           servers <= MOST_SERVERS;
}

// The chances of 0 to `last` present (or, with `last` 0, to where the tail past the peak is
// below TAIL), from the ratio of each term to the one before: ratio(n) = birth(n - 1) /
// death(n), falling in n. Empty where the chain passes MOST_CHAIN_STATES.
template <typename Ratio> std::vector<double> chances(Ratio ratio, int last) {
    int peak = 0;
    while ((last == 0 || peak < last) && ratio(peak + 1) >= 1)
        if (++peak > MOST_CHAIN_STATES) return {};
    std::vector<double> terms(static_cast<size_t>(peak) + 1, 0.0);  // below the negligible: 0
    terms[static_cast<size_t>(peak)] = 1.0;
    for (int n = peak; n > 0 && terms[static_cast<size_t>(n)] > NEGLIGIBLE; n--)
        terms[static_cast<size_t>(n) - 1] = terms[static_cast<size_t>(n)] / ratio(n);
    double sum = 0;
    for (double t : terms) sum += t;
    for (int n = peak + 1; last == 0 || n <= last; n++) {
        if (n > MOST_CHAIN_STATES) return {};
        const double term = terms.back() * ratio(n);
        terms.push_back(term);
        sum += term;
        if (last > 0) continue;
        const double next = ratio(n + 1);  // below 1 past the peak
        if (term * next / (1 - next) < TAIL * sum || term < NEGLIGIBLE) break;
    }
    for (double& t : terms) t /= sum;
    return terms;
}

// Ls, Lq, P0 and rho of a chain's chances on `servers` servers.
void time_averages(ChainFigures& f, const std::vector<double>& p, int servers) {
    double busy = 0;
    for (size_t n = 0; n < p.size(); n++) {
        const double present = static_cast<double>(n);
        f.Ls += present * p[n];
        f.Lq += std::max(0.0, present - servers) * p[n];
        busy += std::min(present, static_cast<double>(servers)) * p[n];
    }
    f.P0 = p[0];
    f.rho = busy / servers;
}

}  // namespace

ChainFigures impatient_figures(double lambda, double mu, int servers, double theta, int capacity) {
    ChainFigures f;
    if (!rates_hold(lambda, mu, servers) || !(theta > 0 && std::isfinite(theta)) || capacity < 0 ||
        capacity > LARGEST_CAPACITY || (capacity > 0 && capacity < servers))
        return f;
    auto death = [&](int n) {
        return std::min(n, servers) * mu + std::max(n - servers, 0) * theta;
    };
    const std::vector<double> p = chances([&](int n) { return lambda / death(n); }, capacity);
    if (p.empty()) return f;
    time_averages(f, p, servers);
    const size_t last = p.size() - 1;
    f.Pb = capacity > 0 ? p[last] : 0.0;
    const double admitted = 1 - f.Pb;
    double busy_found = 0;
    for (size_t n = static_cast<size_t>(servers); n < p.size(); n++)
        if (capacity == 0 || n < last) busy_found += p[n];
    f.lambda_eff = lambda * admitted;
    f.Pw = busy_found / admitted;
    f.Pa = theta * f.Lq / f.lambda_eff;  // the impatient leave at theta each
    f.Ws = f.Ls / f.lambda_eff;
    f.Wq = f.Lq / f.lambda_eff;
    f.known = true;
    return f;
}

ChainFigures finite_source_figures(double lambda, double mu, int servers, int population) {
    ChainFigures f;
    if (!rates_hold(lambda, mu, servers) || population < 1 || population > MOST_POPULATION)
        return f;
    const std::vector<double> p =
        chances([&](int n) { return (population - n + 1) * lambda / (std::min(n, servers) * mu); },
                population);
    time_averages(f, p, servers);
    // An arrival comes from outside, so it finds n present at a rate in proportion to N - n.
    double arriving = 0, waiting = 0;
    for (size_t n = 0; n < p.size(); n++) {
        const double rate = (population - static_cast<double>(n)) * p[n];
        arriving += rate;
        if (n >= static_cast<size_t>(servers)) waiting += rate;
    }
    f.lambda_eff = lambda * (population - f.Ls);
    f.Pw = waiting / arriving;
    f.Ws = f.Ls / f.lambda_eff;
    f.Wq = f.Lq / f.lambda_eff;
    f.known = true;
    return f;
}

}  // namespace waitline
