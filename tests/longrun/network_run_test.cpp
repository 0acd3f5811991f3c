// Long runs of networks: the simulated figures of the open clinic and of a closed network with
// a delay and a station of two servers hold the solved figures, and a run gives the same
// figures on any number of threads and in slices of any size.
#include "longrun/network_run.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace waitline;

namespace {

NetworkStation station(const char* name, int servers, double mu, double arrivals,
                       std::vector<NetworkRoute> routes, bool delay = false) {
    NetworkStation s;
    s.name = name;
    s.servers = servers;
    s.mu = mu;
    s.arrivals = arrivals;
    s.routes = std::move(routes);
    s.delay = delay;
    return s;
}

NetworkRunRequest clinic_run() {
    NetworkRunRequest r;
    r.network.stations = {station("triage", 1, 4, 2, {{1, 0.6}, {2, 0.3}}),
                          station("doctor", 2, 1, 0, {{0, 0.1}}), station("nurse", 1, 2, 0, {})};
    r.customers = 200000;
    r.warm_up = 20000;
    r.replications = 10;
    r.seed = 7;
    return r;
}

NetworkRunRequest terminals_run() {
    NetworkRunRequest r;
    r.network.population = 8;
    r.network.stations = {station("terminals", 1, 0.5, 0, {{1, 1}}, true),
                          station("cpu", 2, 1.5, 0, {{2, 0.5}, {0, 0.5}}),
                          station("disk", 1, 2, 0, {{1, 1}})};
    r.customers = 100000;
    r.warm_up = 10000;
    r.replications = 10;
    r.seed = 11;
    return r;
}

// Every simulated figure lies within twice its 95 % half width of the solved one (so that one
// interval in twenty missing by chance does not fail the test), and every interval is narrow.
void expect_holds(const NetworkRunRequest& request) {
    const NetworkFigures solved = network_figures(request.network);
    const NetworkRunResult run = network_long_run(request, 4);
    ASSERT_EQ(run.rows.size(), network_rows(request.network).size());
    int inside = 0, figures = 0;
    for (size_t k = 0; k < run.rows.size(); k++) {
        const double expected = network_figure(solved, run.rows[k]);
        SCOPED_TRACE(std::to_string(run.rows[k].station) + " " +
                     network_measure_name(run.rows[k].measure));
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(run.mean[k]));  // rho of a delay station
            continue;
        }
        figures++;
        inside += std::fabs(run.mean[k] - expected) <= run.half_width[k];
        EXPECT_LE(std::fabs(run.mean[k] - expected), 2 * run.half_width[k] + 1e-12)
            << "simulated " << run.mean[k] << " ± " << run.half_width[k] << ", solved " << expected;
        EXPECT_LE(run.half_width[k], 0.05 * std::max(std::fabs(expected), 0.02));
    }
    EXPECT_GE(inside, figures * 8 / 10);
}

TEST(NetworkRun, TheOpenClinicHoldsItsSolvedFigures) { expect_holds(clinic_run()); }

TEST(NetworkRun, AClosedNetworkHoldsItsSolvedFigures) { expect_holds(terminals_run()); }

// The same figures, bit for bit (a NaN matching a NaN).
void expect_same(const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++)
        if (!(std::isnan(a[k]) && std::isnan(b[k]))) {
            EXPECT_EQ(a[k], b[k]) << k;
        }
}

TEST(NetworkRun, TheSameOnAnyThreadsAndInSlices) {
    NetworkRunRequest general = terminals_run();
    general.network.stations[1].service = {Family::lognormal, 1.5, 1};
    general.network.stations[2].service = {Family::erlang, 0.5, 4};
    for (const NetworkRunRequest& request : {terminals_run(), general}) {
        const NetworkRunResult one = network_long_run(request, 1);
        const NetworkRunResult three = network_long_run(request, 3);
        expect_same(one.mean, three.mean);
        expect_same(one.half_width, three.half_width);

        NetworkReplication whole(request, 2), sliced(request, 2);
        whole.advance(request.customers + request.warm_up);
        for (uint64_t slice = 1; !sliced.done(); slice = slice * 3 + 1) sliced.advance(slice);
        expect_same(whole.result(), sliced.result());
    }
}

// One station of one server with Poisson arrivals and services of another distribution, an
// M/G/1 queue: its simulated figures hold Pollaczek and Khinchine's, worked out here from the
// services' mean and CV (Lq = rho^2 (1 + cv^2) / (2 (1 - rho)), then Little's law).
TEST(NetworkRun, OneStationOfGeneralServicesHoldsPollaczekKhinchine) {
    struct Case {
        Distribution service;
        double lambda, mu;
    };
    const Case cases[] = {{{Family::deterministic, 0, 1}, 0.8, 1},
                          {{Family::erlang, 1 / std::sqrt(3.0), 3}, 1.4, 2},
                          {{Family::hyperexponential, 2, 1}, 0.5, 1}};
    for (const Case& c : cases) {
        NetworkRunRequest r;
        r.network.stations = {station("q", 1, c.mu, c.lambda, {})};
        r.network.stations[0].service = c.service;
        r.customers = 300000;
        r.warm_up = 30000;
        r.replications = 10;
        r.seed = 5;
        const double rho = c.lambda / c.mu, cv = c.service.cv;
        const double Lq = rho * rho * (1 + cv * cv) / (2 * (1 - rho));
        const double Wq = Lq / c.lambda, Ws = Wq + 1 / c.mu;
        const double expected[] = {c.lambda, rho, 1 - rho, Lq, Lq + rho, Wq, Ws};
        const NetworkMeasure measures[] = {
            NetworkMeasure::lambda, NetworkMeasure::rho, NetworkMeasure::P0, NetworkMeasure::Lq,
            NetworkMeasure::Ls,     NetworkMeasure::Wq,  NetworkMeasure::Ws};
        const NetworkRunResult run = network_long_run(r, 4);
        for (size_t m = 0; m < std::size(measures); m++) {
            SCOPED_TRACE(distribution_text(c.service) + " " + network_measure_name(measures[m]));
            size_t k = 0;
            while (k < run.rows.size() && run.rows[k].measure != measures[m]) k++;
            ASSERT_LT(k, run.rows.size());
            EXPECT_LE(std::fabs(run.mean[k] - expected[m]), 2 * run.half_width[k])
                << "simulated " << run.mean[k] << " ± " << run.half_width[k] << ", expected "
                << expected[m];
            EXPECT_LE(run.half_width[k], 0.05 * expected[m]);
        }
    }
}

}  // namespace
