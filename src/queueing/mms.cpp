// The M/M/s and M/M/s/K figures. The state probabilities are proportional to a^n/n! up to the
// servers and to a^s/s! rho^(n-s) beyond them (a = lambda/mu); they are formed from their
// largest term, which is 1, by multiplying outwards, so nothing overflows and a term can only
// fall to 0 where it is below every figure's precision.
#include "queueing/mms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "maths/portable_figures.h"
#include "maths/portable_maths.h"

namespace waitline {

namespace {

// Below this a term adds nothing to a sum whose largest term is 1.
constexpr double NEGLIGIBLE = 1e-300;

bool arguments_hold(double lambda, double mu, int servers, int capacity) {
    if (!(lambda > 0 && mu > 0 && std::isfinite(lambda) && std::isfinite(mu))) return false;
    if (!std::isfinite(lambda / mu)) return false;
    if (servers < 1 || servers > MOST_SERVERS) return false;
    return capacity == 0 || (capacity >= servers && capacity <= LARGEST_CAPACITY);
}

// Terms proportional to the chances of 0 to `last` customers present, the largest of them 1.
std::vector<double> state_terms(double a, int servers, int last) {
    const double rho = a / servers;
    // The ratio of term n + 1 to term n; it falls as n grows, so the terms rise to one peak.
    auto ratio = [&](int n) { return n < servers ? a / (n + 1) : rho; };
    int peak = last;
    if (rho < 1) peak = std::min(static_cast<int>(std::floor(a)), last);
    std::vector<double> terms(static_cast<size_t>(last) + 1, 0.0);
    terms[peak] = 1.0;
    for (int n = peak - 1; n >= 0 && terms[n + 1] > NEGLIGIBLE; --n)
        terms[n] = terms[n + 1] / ratio(n);
    for (int n = peak + 1; n <= last && terms[n - 1] > NEGLIGIBLE; ++n)
        terms[n] = terms[n - 1] * ratio(n - 1);
    return terms;
}

QueueFigures unlimited_figures(double lambda, double mu, int servers) {
    QueueFigures f;
    const double a = lambda / mu;
    const double rho = a / servers;
    if (!(rho < 1)) return f;
    const std::vector<double> terms = state_terms(a, servers, servers);
    double below_servers = 0.0;
    for (int n = 0; n < servers; ++n) below_servers += terms[n];
    // From the servers on the terms are geometric: their sum and the queue's length in closed form.
    const double at_least_servers = terms[servers] / (1 - rho);
    const double total = below_servers + at_least_servers;
    f.steady = true;
    f.rho = rho;
    f.P0 = terms[0] / total;
    f.Pw = at_least_servers / total;
    f.Lq = terms[servers] * rho / ((1 - rho) * (1 - rho)) / total;
    f.Ls = f.Lq + a;
    f.Wq = f.Lq / lambda;
    f.Ws = f.Wq + 1 / mu;
    f.Pb = 0.0;
    return f;
}

QueueFigures limited_figures(double lambda, double mu, int servers, int capacity) {
    QueueFigures f;
    const std::vector<double> terms = state_terms(lambda / mu, servers, capacity);
    double admitted = 0.0, waiting = 0.0, in_system = 0.0, in_queue = 0.0;
    for (int n = 0; n < capacity; ++n) {
        admitted += terms[n];
        if (n >= servers) waiting += terms[n];
    }
    for (int n = 1; n <= capacity; ++n) {
        in_system += n * terms[n];
        if (n > servers) in_queue += (n - servers) * terms[n];
    }
    const double total = admitted + terms[capacity];
    const double admitted_rate = lambda * (admitted / total);
    f.steady = true;
    f.rho = admitted_rate / (servers * mu);
    f.P0 = terms[0] / total;
    f.Pw = waiting / admitted;
    f.Lq = in_queue / total;
    f.Ls = in_system / total;
    f.Wq = f.Lq / admitted_rate;
    f.Ws = f.Ls / admitted_rate;
    f.Pb = terms[capacity] / total;
    return f;
}

// The chance that a Poisson count of mean x is k, for k = 0 to `last`: poisson_chance at the
// likeliest k within reach, and from it outwards by the ratio x / k.
std::vector<double> poisson_chances(double x, int last) {
    std::vector<double> chances(static_cast<size_t>(last) + 1, 0.0);
    const int peak = x < last ? static_cast<int>(std::floor(x)) : last;
    chances[peak] = poisson_chance(peak, x);
    for (int k = peak - 1; k >= 0 && chances[k + 1] > NEGLIGIBLE; --k)
        chances[k] = chances[k + 1] * (k + 1) / x;
    for (int k = peak + 1; k <= last && chances[k - 1] > NEGLIGIBLE; ++k)
        chances[k] = chances[k - 1] * x / k;
    return chances;
}

// An admitted arrival that finds servers + j present waits for j + 1 departures at the rate
// servers * mu: longer than t while at most j of them come within t.
double limited_wait_over(double lambda, double mu, int servers, int capacity, double t) {
    const int places = capacity - servers;  // the waiting places
    if (places == 0) return 0.0;
    const std::vector<double> terms = state_terms(lambda / mu, servers, capacity);
    double admitted = 0.0;
    for (int n = 0; n < capacity; ++n) admitted += terms[n];
    const double x = servers * mu * t;
    if (!std::isfinite(x)) return 0.0;
    const std::vector<double> chances = poisson_chances(x, places - 1);
    // Sum over k of P(k departures within t) times the share of arrivals that find more than k
    // others waiting ahead of them: the tail sums are taken from the last place back.
    double tail = 0.0, over = 0.0;
    for (int k = places - 1; k >= 0; --k) {
        tail += terms[servers + k];
        over += chances[k] * tail;
    }
    return over / admitted;
}

}  // namespace

QueueFigures queue_figures(double lambda, double mu, int servers, int capacity) {
    if (!arguments_hold(lambda, mu, servers, capacity)) return QueueFigures{};
    if (capacity == 0) return unlimited_figures(lambda, mu, servers);
    return limited_figures(lambda, mu, servers, capacity);
}

double wait_over(double lambda, double mu, int servers, int capacity, double t) {
    const QueueFigures f = queue_figures(lambda, mu, servers, capacity);
    if (!f.steady || !(t >= 0)) return std::nan("");
    if (t == 0) return f.Pw;
    if (capacity == 0) return f.Pw * portable_exp(-(servers * mu - lambda) * t);
    return limited_wait_over(lambda, mu, servers, capacity, t);
}

}  // namespace waitline
