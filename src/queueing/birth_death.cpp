// The chains' figures. The unnormalised chance of n present is the product of birth(i) /
// death(i + 1) for i below n; the products are kept as logs and scaled from the largest before
// they are summed, so nothing overflows however many servers or customers.
#include "queueing/birth_death.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "queueing/mms.h"

namespace waitline {

namespace {

// Below this share of the sum a chain's tail is cut.
constexpr double TAIL = 1e-15;

bool rates_hold(double lambda, double mu, int servers) {
    return lambda > 0 && mu > 0 && std::isfinite(lambda) && std::isfinite(mu) && servers >= 1 &&
           servers <= MOST_SERVERS;
}

// The chances of 0 to the last state, from the logs of their unnormalised terms.
std::vector<double> chances(const std::vector<double>& logs) {
    const double top = *std::max_element(logs.begin(), logs.end());
    std::vector<double> p(logs.size());
    double sum = 0;
    for (size_t n = 0; n < logs.size(); n++) sum += p[n] = std::exp(logs[n] - top);
    for (double& x : p) x /= sum;
    return p;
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
    // Without a capacity, the terms rise to one peak and then fall ever faster (the deaths
    // grow); past the peak the tail from n on is below term n * r / (1 - r), r the next ratio.
    std::vector<double> logs = {0.0};
    double sum = 1, top = 0;
    for (int n = 1; capacity == 0 || n <= capacity; n++) {
        if (n > MOST_CHAIN_STATES) return f;
        const double ratio = lambda / death(n);
        logs.push_back(logs.back() + std::log(ratio));
        if (capacity > 0) continue;
        if (logs.back() > top) {
            sum = sum * std::exp(top - logs.back()) + 1;
            top = logs.back();
        } else {
            sum += std::exp(logs.back() - top);
        }
        const double next = lambda / death(n + 1);
        if (next < 1 && std::exp(logs.back() - top) * next / (1 - next) < TAIL * sum) break;
    }
    const std::vector<double> p = chances(logs);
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
    std::vector<double> logs = {0.0};
    for (int n = 1; n <= population; n++)
        logs.push_back(logs.back() + std::log((population - n + 1) * lambda) -
                       std::log(std::min(n, servers) * mu));
    const std::vector<double> p = chances(logs);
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
