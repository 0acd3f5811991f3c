// The figures of networks of queues: the traffic equations and product form, and exact mean
// value analysis.
#include "queueing/network.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "maths/portable_maths.h"
#include "queueing/mms.h"

namespace waitline {

namespace {

constexpr NetworkMeasure OPEN_STATION_MEASURES[] = {
    NetworkMeasure::lambda, NetworkMeasure::rho, NetworkMeasure::P0,
    NetworkMeasure::Pw,     NetworkMeasure::Lq,  NetworkMeasure::Ls,
    NetworkMeasure::Wq,     NetworkMeasure::Ws,  NetworkMeasure::visits};
constexpr NetworkMeasure OPEN_NETWORK_MEASURES[] = {NetworkMeasure::throughput, NetworkMeasure::L,
                                                    NetworkMeasure::W};
constexpr NetworkMeasure CLOSED_STATION_MEASURES[] = {NetworkMeasure::throughput,
                                                      NetworkMeasure::rho, NetworkMeasure::Ls,
                                                      NetworkMeasure::Ws, NetworkMeasure::visits};
constexpr NetworkMeasure CLOSED_NETWORK_MEASURES[] = {NetworkMeasure::throughput,
                                                      NetworkMeasure::cycle_time};

// The routing matrix's transpose subtracted from the identity: row j holds the chances of
// coming to j from each station (negated), and 1 on the diagonal.
std::vector<double> traffic_matrix(const Network& network) {
    const int n = static_cast<int>(network.stations.size());
    std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; i++) a[static_cast<size_t>(i) * n + i] = 1.0;
    for (int i = 0; i < n; i++)
        for (const NetworkRoute& r : network.stations[i].routes)
            a[static_cast<size_t>(r.to) * n + i] -= r.probability;
    return a;
}

// A station of the open network as an M/M/s queue (M/M/infinity for a delay station) at lambda.
StationFigures open_station(const NetworkStation& s, double lambda, double entering) {
    StationFigures f;
    f.lambda = lambda;
    f.visits = lambda / entering;
    if (s.delay) {
        const double a = lambda / s.mu;
        f = {true, lambda, NAN, portable_exp(-a), 0, 0, a, 0, 1 / s.mu, f.visits};
        return f;
    }
    f.rho = lambda / (s.servers * s.mu);
    if (lambda == 0) {  // nobody comes
        f = {true, 0, 0, 1, 0, 0, 0, 0, 1 / s.mu, 0};
        return f;
    }
    const QueueFigures q = queue_figures(lambda, s.mu, s.servers, 0);
    if (!q.steady) {
        f.P0 = f.Pw = f.Lq = f.Ls = f.Wq = f.Ws = NAN;
        return f;
    }
    f.steady = true;
    f.P0 = q.P0;
    f.Pw = q.Pw;
    f.Lq = q.Lq;
    f.Ls = q.Ls;
    f.Wq = q.Wq;
    f.Ws = q.Ws;
    return f;
}

// ---- the normalising constants of a closed network, in logs -----------------------------------
// g(n), n = 0 .. N, of the stations taken so far: sums of positive terms only, so they lose no
// precision however many customers (the mean value recursion of a station of several servers
// loses it where the station is nearly always busy); kept as logarithms, so they never overflow.

constexpr double NO_TERM = -std::numeric_limits<double>::infinity();

// log(e^a + e^b).
double log_sum(double a, double b) {
    if (a < b) std::swap(a, b);
    if (b == NO_TERM) return a;
    return a + portable_log(1 + portable_exp(b - a));
}

// The constants of the delay stations alone, whose demands add up to `think`: think^n / n!.
std::vector<double> delay_constants(double think, int population) {
    std::vector<double> g(static_cast<size_t>(population) + 1, NO_TERM);
    g[0] = 0;
    if (think <= 0) return g;
    const double log_think = portable_log(think);
    for (int n = 1; n <= population; n++) g[n] = g[n - 1] + log_think - portable_log(n);
    return g;
}

// The log of sum over j = 0 .. min(terms - 1, n) of e^(factor[j] + g[n - j]): the largest term
// first, then the others' exponentials as shares of it (one exp a term). Terms of no weight
// (g of -infinity: no station added yet) are passed by.
double head_sum(const std::vector<double>& g, const std::vector<double>& factor, int terms, int n) {
    const int last = std::min(terms - 1, n);
    double largest = NO_TERM;
    for (int j = 0; j <= last; j++) largest = std::max(largest, factor[j] + g[n - j]);
    if (largest == NO_TERM) return NO_TERM;
    double shares = 0;
    for (int j = 0; j <= last; j++)
        if (g[n - j] != NO_TERM) shares += portable_exp(factor[j] + g[n - j] - largest);
    return largest + portable_log(shares);
}

// The least sum of a block's scaled terms taken as it is: below it terms too small for a double
// might matter, and that n is summed term by term.
constexpr double LEAST_SCALED_SUM = 1e-250;

// A station of several servers added, its factors `factor` (in logs, 0 .. terms) and the
// geometric part's ratio: the new constants of n = n0 .. n1 - 1 in `next`, with `tail`, the log
// of the geometric part's sum (j >= servers) at n0 - 1, carried on to n1 - 1.
struct StationTerms {
    const std::vector<double>& g;
    const std::vector<double>& factor;
    int terms;  // the factors before the geometric part: min(servers, N + 1)
    int servers;
    double log_ratio;
};

// Term by term, in logs.
void add_terms_exactly(const StationTerms& t, int n0, int n1, double* tail,
                       std::vector<double>* next) {
    for (int n = n0; n < n1; n++) {
        double sum = head_sum(t.g, t.factor, t.terms, n);
        if (n >= t.servers) {
            *tail = log_sum(t.factor[t.servers] + t.g[n - t.servers], t.log_ratio + *tail);
            sum = log_sum(sum, *tail);
        }
        (*next)[n] = sum;
    }
}

// The same without an exp a term: over the block, g less the straight line through its ends
// (log g is concave) and the factors less the same slope are taken out of logs once, each
// scaled to at most 1, so that a sum of their products (and the geometric part's recursion) is
// the sum of the terms times one known scale. An n whose sum comes out too small to hold every
// term that matters is summed term by term. False where g is not finite over the block (the
// block is then to be summed exactly; `tail` is left as it was).
bool add_terms_scaled(const StationTerms& t, int n0, int n1, double* tail,
                      std::vector<double>* next, std::vector<double>& a, std::vector<double>& b) {
    const std::vector<double>& g = t.g;
    const int terms = t.terms;
    const int m0 = std::max(0, n0 - terms);  // the g it takes: m0 .. n1 - 1
    for (int m = m0; m < n1; m++)
        if (!std::isfinite(g[m])) return false;
    const double slope = n1 - 1 > m0 ? (g[n1 - 1] - g[m0]) / (n1 - 1 - m0) : 0.0;
    double b_most = NO_TERM, a_most = NO_TERM;
    b.resize(static_cast<size_t>(n1 - m0));
    for (int m = m0; m < n1; m++) b_most = std::max(b_most, g[m] - slope * (m - m0));
    for (int m = m0; m < n1; m++) b[m - m0] = portable_exp(g[m] - slope * (m - m0) - b_most);
    for (int j = 0; j < terms; j++) a_most = std::max(a_most, t.factor[j] - slope * j);
    // the factors last first, so that a sum runs forwards through both
    for (int j = 0; j < terms; j++)
        a[terms - 1 - j] = portable_exp(t.factor[j] - slope * j - a_most);
    auto scale = [&](int n) { return a_most + b_most + slope * (n - m0); };
    const bool geometric = t.servers == terms;  // there are customers past the servers
    // The geometric part's ratio in the block's units. At most 1, its sum goes by the same
    // scale (its terms are then at most those of the line through g, which lies above g);
    // above 1 (a station slower than the network so far), the sum is dominated by terms far
    // below the block, and goes on in logs.
    const double ratio = portable_exp(t.log_ratio - slope);
    const bool folded = geometric && ratio <= 1;
    const double first =
        folded ? portable_exp(t.factor[t.servers] - slope * t.servers - a_most) : 0.0;
    double rest = folded ? portable_exp(*tail - scale(n0 - 1)) : 0.0;  // the geometric part
    if (!std::isfinite(rest)) return false;
    for (int n = n0; n < n1; n++) {
        // j from 0 to last: a[terms - 1 - j] b[n - j - m0], eight sums at once (always in the
        // same order)
        const int last = std::min(terms - 1, n - m0);
        const int count = last + 1;
        const double* x = a.data() + (terms - 1 - last);
        const double* y = b.data() + (n - m0 - last);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
        int k = 0;
        for (; k + 8 <= count; k += 8) {
            s0 += x[k] * y[k];
            s1 += x[k + 1] * y[k + 1];
            s2 += x[k + 2] * y[k + 2];
            s3 += x[k + 3] * y[k + 3];
            s4 += x[k + 4] * y[k + 4];
            s5 += x[k + 5] * y[k + 5];
            s6 += x[k + 6] * y[k + 6];
            s7 += x[k + 7] * y[k + 7];
        }
        for (; k < count; k++) s0 += x[k] * y[k];
        double sum = ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
        const bool past = geometric && n >= t.servers;
        if (folded && past) {
            rest = first * b[n - t.servers - m0] + ratio * rest;
            sum += rest;
        }
        double value;
        if (sum >= LEAST_SCALED_SUM) {
            value = portable_log(sum) + scale(n);
        } else {
            // Too small for the block's scale: this n term by term, and a folded geometric
            // part afresh from its terms.
            value = head_sum(g, t.factor, terms, n);
            if (folded && past) {
                double largest = NO_TERM;
                for (int j = t.servers; j <= n; j++)
                    largest = std::max(largest, (j - t.servers) * t.log_ratio + g[n - j]);
                double shares = 0;
                for (int j = t.servers; j <= n; j++)
                    shares += portable_exp((j - t.servers) * t.log_ratio + g[n - j] - largest);
                const double part = t.factor[t.servers] + largest + portable_log(shares);
                rest = portable_exp(part - scale(n));
                value = log_sum(value, part);
            }
        }
        if (past && !folded) {
            *tail = log_sum(t.factor[t.servers] + g[n - t.servers], t.log_ratio + *tail);
            value = log_sum(value, *tail);
        }
        (*next)[n] = value;
    }
    if (folded) *tail = rest > 0 ? portable_log(rest) + scale(n1 - 1) : NO_TERM;
    return true;
}

// The constants with a station of `servers` servers and demand `demand` added: its factor of j
// customers is demand^j / (a(1) ... a(j)), a(i) = min(i, servers); past the servers the factors
// are geometric, so their part of the sum goes by one recursion.
void add_station(std::vector<double>& g, double demand, int servers) {
    const int population = static_cast<int>(g.size()) - 1;
    const double log_demand = portable_log(demand);
    if (servers == 1) {  // g'(n) = g(n) + demand g'(n - 1)
        for (int n = 1; n <= population; n++) g[n] = log_sum(g[n], log_demand + g[n - 1]);
        return;
    }
    const int terms = std::min(servers, population + 1);
    std::vector<double> factor(static_cast<size_t>(terms) + 1);
    factor[0] = 0;
    for (int j = 1; j <= terms; j++) factor[j] = factor[j - 1] + log_demand - portable_log(j);
    const double log_ratio = log_demand - portable_log(servers);
    if (population == 0) return;
    if (g[1] == NO_TERM) {  // no station yet (g is 1, 0, 0, ...): the station's own factors
        for (int n = 1; n <= population; n++)
            g[n] = n < terms ? factor[n] : factor[servers] + (n - servers) * log_ratio;
        return;
    }
    const StationTerms t{g, factor, terms, servers, log_ratio};
    std::vector<double> next(g.size(), NO_TERM), a(static_cast<size_t>(terms)), b;
    const int block = std::max(128, terms);
    double tail = NO_TERM;
    for (int n0 = 0; n0 <= population; n0 += block) {
        const int n1 = std::min(population + 1, n0 + block);
        if (!add_terms_scaled(t, n0, n1, &tail, &next, a, b))
            add_terms_exactly(t, n0, n1, &tail, &next);
    }
    g = std::move(next);
}

// The log of sum over m of e^(a[m] + b[n - m]), m = 0 .. n: two sets of constants convolved at
// one n.
double convolved_at(const std::vector<double>& a, const std::vector<double>& b, int n) {
    double largest = NO_TERM;
    for (int m = 0; m <= n; m++) largest = std::max(largest, a[m] + b[n - m]);
    if (largest == NO_TERM) return NO_TERM;
    double shares = 0;
    for (int m = 0; m <= n; m++)
        if (a[m] != NO_TERM && b[n - m] != NO_TERM)
            shares += portable_exp(a[m] + b[n - m] - largest);
    return largest + portable_log(shares);
}

// The mean customers at each station and the throughput at the first, from the normalising
// constants: X = g(N - 1) / g(N); a single server's mean from g alone, a delay station's by
// Little's law; at a station of s servers, demand D, the busy servers' mean is X D and the
// waiting ones' f(s) r H(N - s - 1) / g(N), where f(s) = D^s / s!, r = D / s and H is the
// network without the station with two single servers of demand r added (the sum over
// m >= 1 of m r^m C(n - m), C the constants without the station, is r H(n - 1)). The network
// without a station is the stations before it (kept as they are added) convolved with those
// after it (added from the last back), at the one n needed: two additions a station.
void constant_figures(const Network& network, const std::vector<double>& visits,
                      std::vector<double>* queue, double* throughput) {
    const int n = static_cast<int>(network.stations.size());
    const int population = network.population;
    std::vector<double> demand(static_cast<size_t>(n));
    double think = 0;
    std::vector<int> several;
    // The demands in units of the busiest station's (the most that a server there can take),
    // the same figures (each constant g(n) times a power of the unit), with logs of smaller
    // magnitude, so that fewer digits are lost to them.
    double unit = 0;
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        if (!s.delay) unit = std::max(unit, visits[k] / (s.mu * std::min(s.servers, population)));
    }
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        demand[k] = visits[k] / s.mu / unit;
        if (s.delay) think += demand[k];
        if (!s.delay && s.servers > 1) several.push_back(k);
    }
    // before[i]: the delay and single-server stations and several[0 .. i - 1]
    std::vector<std::vector<double>> before(several.size() + 1);
    before[0] = delay_constants(think, population);
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        if (!s.delay && s.servers == 1) add_station(before[0], demand[k], 1);
    }
    for (size_t i = 0; i < several.size(); i++) {
        before[i + 1] = before[i];
        add_station(before[i + 1], demand[several[i]], network.stations[several[i]].servers);
    }
    const std::vector<double>& g = before.back();
    const double scaled_throughput = portable_exp(g[population - 1] - g[population]);
    *throughput = scaled_throughput / unit;
    // after: several[i + 1 ..] alone, from the empty network (1, 0, 0, ...)
    std::vector<double> after(static_cast<size_t>(population) + 1, NO_TERM);
    after[0] = 0;
    for (size_t i = several.size(); i-- > 0;) {
        const int k = several[i];
        const int servers = network.stations[k].servers;
        double waiting = 0;
        if (population - servers - 1 >= 0) {
            const double log_demand = portable_log(demand[k]);
            const double log_ratio = log_demand - portable_log(servers);
            double log_first = 0;  // f(s)
            for (int j = 1; j <= servers; j++) log_first += log_demand - portable_log(j);
            std::vector<double> h = after;
            add_station(h, demand[k] / servers, 1);
            add_station(h, demand[k] / servers, 1);
            const double log_h = convolved_at(before[i], h, population - servers - 1);
            waiting = portable_exp(log_first + log_ratio + log_h - g[population]);
        }
        (*queue)[k] = scaled_throughput * demand[k] + waiting;
        add_station(after, demand[k], servers);
    }
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        if (s.delay) {
            (*queue)[k] = scaled_throughput * demand[k];
        } else if (s.servers == 1) {
            // P(at least j there) = D^j g(N - j) / g(N), summed over j
            const double log_demand = portable_log(demand[k]);
            double sum = NO_TERM;
            for (int j = 1; j <= population; j++)
                sum = log_sum(sum, j * log_demand + g[population - j]);
            (*queue)[k] = portable_exp(sum - g[population]);
        }
    }
}

// The stations that customers reach from one without the product form (that one too): each has
// arrivals, or services, whose distribution the traffic equations do not give.
std::vector<bool> downstream_of_general(const Network& network) {
    const size_t n = network.stations.size();
    std::vector<bool> seen(n, false);
    std::vector<int> next;
    for (size_t i = 0; i < n; i++)
        if (!has_product_form(network.stations[i])) {
            seen[i] = true;
            next.push_back(static_cast<int>(i));
        }
    while (!next.empty()) {
        const int s = next.back();
        next.pop_back();
        for (const NetworkRoute& r : network.stations[s].routes)
            if (!seen[r.to]) {
                seen[r.to] = true;
                next.push_back(r.to);
            }
    }
    return seen;
}

}  // namespace

double leaving_chance(const NetworkStation& station) {
    double routed = 0;
    for (const NetworkRoute& r : station.routes) routed += r.probability;
    return std::max(0.0, 1.0 - routed);
}

std::vector<NetworkRow> network_rows(const Network& network) {
    const bool closed = network_closed(network);
    std::vector<NetworkRow> rows;
    for (int s = 0; s < static_cast<int>(network.stations.size()); s++) {
        if (closed)
            for (NetworkMeasure m : CLOSED_STATION_MEASURES) rows.push_back({s, m});
        else
            for (NetworkMeasure m : OPEN_STATION_MEASURES) rows.push_back({s, m});
    }
    if (closed)
        for (NetworkMeasure m : CLOSED_NETWORK_MEASURES) rows.push_back({-1, m});
    else
        for (NetworkMeasure m : OPEN_NETWORK_MEASURES) rows.push_back({-1, m});
    return rows;
}

bool solve_linear(std::vector<double> a, std::vector<double> b, int n, std::vector<double>* x) {
    auto at = [&a, n](int row, int column) -> double& {
        return a[static_cast<size_t>(row) * n + column];
    };
    for (int k = 0; k < n; k++) {
        int pivot = k;
        for (int r = k + 1; r < n; r++)
            if (std::fabs(at(r, k)) > std::fabs(at(pivot, k))) pivot = r;
        if (!(std::fabs(at(pivot, k)) > 1e-300)) return false;
        if (pivot != k) {
            for (int c = 0; c < n; c++) std::swap(at(k, c), at(pivot, c));
            std::swap(b[k], b[pivot]);
        }
        for (int r = k + 1; r < n; r++) {
            const double factor = at(r, k) / at(k, k);
            if (factor == 0) continue;
            for (int c = k; c < n; c++) at(r, c) -= factor * at(k, c);
            b[r] -= factor * b[k];
        }
    }
    x->assign(static_cast<size_t>(n), 0.0);
    for (int k = n - 1; k >= 0; k--) {
        double sum = b[k];
        for (int c = k + 1; c < n; c++) sum -= at(k, c) * (*x)[c];
        (*x)[k] = sum / at(k, k);
    }
    return true;
}

bool has_product_form(const NetworkStation& station) {
    return station.delay || is_exponential(station.service);
}

NetworkFigures open_network_figures(const Network& network) {
    NetworkFigures f;
    const int n = static_cast<int>(network.stations.size());
    std::vector<double> gamma(static_cast<size_t>(n)), lambda;
    double entering = 0;
    for (int i = 0; i < n; i++) {
        gamma[i] = network.stations[i].arrivals;
        entering += gamma[i];
    }
    if (!solve_linear(traffic_matrix(network), gamma, n, &lambda))
        lambda.assign(static_cast<size_t>(n), INFINITY);
    f.throughput = entering;
    f.steady = true;
    f.L = 0;
    const std::vector<bool> departed = downstream_of_general(network);
    for (int i = 0; i < n; i++) {
        // Rounding may leave a station nobody reaches a hair below 0.
        StationFigures s = open_station(network.stations[i], std::max(0.0, lambda[i]), entering);
        if (departed[i]) {
            // Its arrivals are no longer those of a Jackson network: what holds whatever they
            // are is kept (lambda, rho and visits; at a delay station nobody waits, and its
            // customers are there 1/mu each, by Little's law).
            s.P0 = NAN;
            if (!network.stations[i].delay) s.Pw = s.Lq = s.Ls = s.Wq = s.Ws = NAN;
        }
        f.steady = f.steady && s.steady;
        f.L += s.Ls;
        f.stations.push_back(s);
    }
    if (!f.steady) f.L = NAN;
    f.W = f.L / f.throughput;
    return f;
}

NetworkFigures closed_network_figures(const Network& network) {
    NetworkFigures f;
    f.closed = true;
    f.steady = true;
    const int n = static_cast<int>(network.stations.size());
    // Visit ratios: (I - P^T) v = 0 with the first equation replaced by v_1 = 1.
    std::vector<double> a = traffic_matrix(network), b(static_cast<size_t>(n), 0.0), visits;
    for (int c = 0; c < n; c++) a[c] = c == 0 ? 1.0 : 0.0;
    b[0] = 1.0;
    if (!solve_linear(a, b, n, &visits)) visits.assign(static_cast<size_t>(n), NAN);

    std::vector<double> queue(static_cast<size_t>(n), 0.0), response(static_cast<size_t>(n), 0.0);
    double throughput = 0;
    bool several = false, product_form = true;
    for (const NetworkStation& s : network.stations) {
        several = several || (!s.delay && s.servers > 1);
        product_form = product_form && has_product_form(s);
    }
    if (!product_form) {
        // Every figure but the visits depends on the distribution of that station's services.
        throughput = NAN;
        queue.assign(static_cast<size_t>(n), NAN);
        response.assign(static_cast<size_t>(n), NAN);
    } else if (several) {
        constant_figures(network, visits, &queue, &throughput);
        for (int k = 0; k < n; k++) response[k] = queue[k] / (throughput * visits[k]);
    } else {
        // The mean value recursion: an arrival finds the queue of one customer fewer.
        for (int customers = 1; customers <= network.population; customers++) {
            double cycle = 0;
            for (int k = 0; k < n; k++) {
                const NetworkStation& s = network.stations[k];
                response[k] = s.delay ? 1 / s.mu : (1 + queue[k]) / s.mu;
                cycle += visits[k] * response[k];
            }
            throughput = customers / cycle;
            for (int k = 0; k < n; k++) queue[k] = throughput * visits[k] * response[k];
        }
    }
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        StationFigures st;
        st.steady = true;
        st.lambda = throughput * visits[k];
        st.rho = s.delay ? NAN : st.lambda / (s.servers * s.mu);
        st.Ls = queue[k];
        st.Ws = response[k];
        st.visits = visits[k];
        st.P0 = st.Pw = st.Lq = st.Wq = NAN;
        f.stations.push_back(st);
    }
    f.throughput = throughput;
    f.L = f.W = NAN;
    f.cycle_time = network.population / throughput;
    return f;
}

NetworkFigures network_figures(const Network& network) {
    return network_closed(network) ? closed_network_figures(network)
                                   : open_network_figures(network);
}

double network_figure(const NetworkFigures& f, const NetworkRow& row) {
    if (row.station < 0) {
        switch (row.measure) {
            case NetworkMeasure::throughput: return f.throughput;
            case NetworkMeasure::L: return f.L;
            case NetworkMeasure::W: return f.W;
            case NetworkMeasure::cycle_time: return f.cycle_time;
            default: return NAN;
        }
    }
    const StationFigures& s = f.stations[static_cast<size_t>(row.station)];
    switch (row.measure) {
        case NetworkMeasure::lambda:
        case NetworkMeasure::throughput: return s.lambda;
        case NetworkMeasure::rho: return s.rho;
        case NetworkMeasure::P0: return s.P0;
        case NetworkMeasure::Pw: return s.Pw;
        case NetworkMeasure::Lq: return s.Lq;
        case NetworkMeasure::Ls: return s.Ls;
        case NetworkMeasure::Wq: return s.Wq;
        case NetworkMeasure::Ws: return s.Ws;
        case NetworkMeasure::visits: return s.visits;
        default: return NAN;
    }
}

}  // namespace waitline
