// The figures of networks of queues: the traffic equations and product form, and exact mean
// value analysis.
#include "queueing/network.h"

#include <algorithm>
#include <cmath>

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
        f = {true, lambda, NAN, std::exp(-a), 0, 0, a, 0, 1 / s.mu, f.visits};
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
    for (int i = 0; i < n; i++) {
        // Rounding may leave a station nobody reaches a hair below 0.
        const StationFigures s =
            open_station(network.stations[i], std::max(0.0, lambda[i]), entering);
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

    // The chances of j = 0 .. servers - 1 present at each station of more than one server.
    std::vector<std::vector<double>> found(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) {
        const NetworkStation& s = network.stations[k];
        if (!s.delay && s.servers > 1) {
            found[k].assign(static_cast<size_t>(s.servers), 0.0);
            found[k][0] = 1.0;
        }
    }
    std::vector<double> queue(static_cast<size_t>(n), 0.0), response(static_cast<size_t>(n), 0.0);
    double throughput = 0;
    for (int customers = 1; customers <= network.population; customers++) {
        double cycle = 0;
        for (int k = 0; k < n; k++) {
            const NetworkStation& s = network.stations[k];
            if (s.delay) {
                response[k] = 1 / s.mu;
            } else if (s.servers == 1) {
                response[k] = (1 + queue[k]) / s.mu;
            } else {
                // An arrival waits only where it finds all the servers busy.
                const int servers = s.servers;
                double idle = 0;
                for (int j = 0; j + 1 < servers; j++) idle += (servers - 1 - j) * found[k][j];
                response[k] = (1 + queue[k] + idle) / (servers * s.mu);
            }
            cycle += visits[k] * response[k];
        }
        throughput = customers / cycle;
        for (int k = 0; k < n; k++) {
            const NetworkStation& s = network.stations[k];
            queue[k] = throughput * visits[k] * response[k];
            if (found[k].empty()) continue;
            // p(j | n) = X(n) D / j p(j - 1 | n - 1); p(0 | n) from the busy servers' mean.
            std::vector<double>& p = found[k];
            const int servers = s.servers;
            const double demand = throughput * visits[k] / s.mu;
            for (int j = servers - 1; j >= 1; j--) p[j] = demand / j * p[j - 1];
            double below = 0;
            for (int j = 1; j < servers; j++) below += (servers - j) * p[j];
            p[0] = std::max(0.0, 1 - (demand + below) / servers);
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
