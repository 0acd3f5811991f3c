// The figures of networks against computations of their own: an open clinic of three stations
// with feedback worked by hand in fractions, a closed cycle worked by hand, and a closed
// network with a station of three servers against the convolution algorithm (normalising
// constants summed station by station, no mean value analysis).
#include "queueing/network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// The clinic: triage (1 server, mu 4, 2 arrivals), on to the doctor (2 servers, mu 1) with 0.6
// and the nurse (mu 2) with 0.3; the doctor sends 0.1 back to triage.
Network clinic() {
    Network n;
    n.stations = {station("triage", 1, 4, 2, {{1, 0.6}, {2, 0.3}}),
                  station("doctor", 2, 1, 0, {{0, 0.1}}), station("nurse", 1, 2, 0, {})};
    return n;
}

TEST(OpenNetwork, TheClinicWorkedByHand) {
    // lambda_t = 2 + 0.1 lambda_d, lambda_d = 0.6 lambda_t: lambda_t = 100/47.
    const NetworkFigures f = open_network_figures(clinic());
    ASSERT_TRUE(f.steady);
    struct Expected {
        double lambda, rho, P0, Lq, Ls, visits;
    };
    const Expected expected[] = {
        // triage M/M/1: Ls = lambda / (mu - lambda) = 25/22
        {100.0 / 47, 25.0 / 47, 22.0 / 47, 25.0 / 22 - 25.0 / 47, 25.0 / 22, 50.0 / 47},
        // doctor M/M/2 at rho 30/47: P0 = (1 - rho)/(1 + rho), Lq = 2 rho^3 / (1 - rho^2)
        {60.0 / 47, 30.0 / 47, 17.0 / 77, 54000.0 / 61523, 2820.0 / 1309, 30.0 / 47},
        // nurse M/M/1 at 30/47: Ls = 15/32
        {30.0 / 47, 15.0 / 47, 32.0 / 47, 15.0 / 32 - 15.0 / 47, 15.0 / 32, 15.0 / 47},
    };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const StationFigures& s = f.stations[i];
        const Expected& e = expected[i];
        EXPECT_NEAR(s.lambda, e.lambda, 1e-12);
        EXPECT_NEAR(s.rho, e.rho, 1e-12);
        EXPECT_NEAR(s.P0, e.P0, 1e-12);
        EXPECT_NEAR(s.Lq, e.Lq, 1e-12);
        EXPECT_NEAR(s.Ls, e.Ls, 1e-12);
        EXPECT_NEAR(s.Ws, e.Ls / e.lambda, 1e-12);  // Little's law, per visit
        EXPECT_NEAR(s.visits, e.visits, 1e-12);
    }
    EXPECT_NEAR(f.stations[1].Pw, 2 * (30.0 / 47) * (30.0 / 47) / (1 + 30.0 / 47), 1e-12);
    EXPECT_DOUBLE_EQ(f.throughput, 2);
    const double L = 25.0 / 22 + 2820.0 / 1309 + 15.0 / 32;
    EXPECT_NEAR(f.L, L, 1e-12);
    EXPECT_NEAR(f.W, L / 2, 1e-12);
}

TEST(OpenNetwork, DelayAndUnstableStations) {
    Network n = clinic();
    n.stations[2].delay = true;  // the nurse sees everyone at once: M/M/infinity
    NetworkFigures f = open_network_figures(n);
    const StationFigures& nurse = f.stations[2];
    EXPECT_TRUE(std::isnan(nurse.rho));
    EXPECT_NEAR(nurse.P0, std::exp(-(30.0 / 47) / 2), 1e-12);
    EXPECT_EQ(nurse.Lq, 0);
    EXPECT_NEAR(nurse.Ls, (30.0 / 47) / 2, 1e-12);
    EXPECT_EQ(nurse.Ws, 0.5);

    // Four times the arrivals: the doctor's rho is 120/47 >= 1; lambda, rho and visits stay.
    n.stations[0].arrivals = 8;
    f = open_network_figures(n);
    EXPECT_FALSE(f.steady);
    EXPECT_FALSE(f.stations[1].steady);
    EXPECT_NEAR(f.stations[1].rho, 120.0 / 47, 1e-12);
    EXPECT_NEAR(f.stations[1].visits, 30.0 / 47, 1e-12);
    EXPECT_TRUE(std::isnan(f.stations[1].Ls) && std::isnan(f.stations[1].Wq));
    EXPECT_TRUE(std::isnan(f.L) && std::isnan(f.W));
    EXPECT_EQ(f.throughput, 8);
}

// Services that are not exponential: the figures that hold whatever the distributions stay,
// the others are left empty, at the station and wherever its customers go; a delay station's
// hold whatever its services (as do the figures of a closed network with such a one).
TEST(OpenNetwork, ServicesThatAreNotExponential) {
    Network n = clinic();
    n.stations[2].service.family = Family::deterministic;  // the nurse, whom nobody leaves for
    n.stations[2].service.cv = 0;
    NetworkFigures f = open_network_figures(n);
    const NetworkFigures jackson = open_network_figures(clinic());
    for (int i = 0; i < 2; i++) {  // triage and the doctor: as before
        EXPECT_EQ(f.stations[i].Ls, jackson.stations[i].Ls);
        EXPECT_EQ(f.stations[i].Pw, jackson.stations[i].Pw);
    }
    const StationFigures& nurse = f.stations[2];
    EXPECT_TRUE(nurse.steady);
    EXPECT_NEAR(nurse.lambda, 30.0 / 47, 1e-12);
    EXPECT_NEAR(nurse.rho, 15.0 / 47, 1e-12);
    EXPECT_NEAR(nurse.visits, 15.0 / 47, 1e-12);
    for (double v : {nurse.P0, nurse.Pw, nurse.Lq, nurse.Ls, nurse.Wq, nurse.Ws, f.L, f.W})
        EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(f.throughput, 2);

    // The doctor's: triage too (the doctor sends some back), and so the nurse.
    n = clinic();
    n.stations[1].service = {Family::erlang, 1 / std::sqrt(2.0), 2};
    f = open_network_figures(n);
    for (const StationFigures& s : f.stations) {
        EXPECT_TRUE(std::isnan(s.Ls));
        EXPECT_FALSE(std::isnan(s.lambda) || std::isnan(s.rho) || std::isnan(s.visits));
    }

    // A delay nurse of lognormal services: the same figures as exponential ones.
    n = clinic();
    n.stations[2].delay = true;
    const NetworkFigures exponential = open_network_figures(n);
    n.stations[2].service = {Family::lognormal, 2, 1};
    f = open_network_figures(n);
    EXPECT_EQ(f.stations[2].P0, exponential.stations[2].P0);
    EXPECT_EQ(f.L, exponential.L);
    // ... and after a deterministic doctor, all but its P0 (its arrivals are not Poisson).
    n.stations[0].routes = {{1, 0.6}};
    n.stations[1].routes = {{2, 1}};
    n.stations[1].service.family = Family::deterministic;
    f = open_network_figures(n);
    EXPECT_TRUE(std::isnan(f.stations[2].P0));
    EXPECT_NEAR(f.stations[2].Ls, 2 * 0.6 / 2, 1e-12);
    EXPECT_EQ(f.stations[2].Ws, 0.5);
    EXPECT_EQ(f.stations[2].Lq, 0);
}

TEST(ClosedNetwork, ServicesThatAreNotExponential) {
    Network n;
    n.population = 3;
    n.stations = {station("think", 1, 0.5, 0, {{1, 1}}, true),
                  station("cpu", 1, 1, 0, {{2, 0.5}, {0, 0.5}}),
                  station("disk", 1, 2, 0, {{1, 1}})};
    const NetworkFigures exponential = closed_network_figures(n);
    n.stations[0].service = {Family::gamma, 0.5, 1};  // the think time: the same figures
    NetworkFigures f = closed_network_figures(n);
    EXPECT_EQ(f.throughput, exponential.throughput);
    EXPECT_EQ(f.stations[2].Ls, exponential.stations[2].Ls);
    n.stations[2].service = {Family::uniform, 0.5, 1};  // the disk: only the visits
    f = closed_network_figures(n);
    EXPECT_TRUE(std::isnan(f.throughput) && std::isnan(f.cycle_time));
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(std::isnan(f.stations[i].lambda) && std::isnan(f.stations[i].Ls) &&
                    std::isnan(f.stations[i].Ws));
        EXPECT_EQ(f.stations[i].visits, exponential.stations[i].visits);
    }
}

// think (a delay of mean 2) -> cpu (mu 1) -> disk (mu 2) -> think, with two customers.
TEST(ClosedNetwork, ACycleWorkedByHand) {
    Network n;
    n.population = 2;
    n.stations = {station("think", 1, 0.5, 0, {{1, 1}}, true), station("cpu", 1, 1, 0, {{2, 1}}),
                  station("disk", 1, 2, 0, {{0, 1}})};
    // n = 1: R = 2, 1, 1/2, X = 2/7, Q = 4/7, 2/7, 1/7.
    // n = 2: R = 2, 1 + 2/7, (1 + 1/7)/2; X = 2 / (27/7) = 14/27.
    const NetworkFigures f = closed_network_figures(n);
    EXPECT_NEAR(f.throughput, 14.0 / 27, 1e-13);
    EXPECT_NEAR(f.cycle_time, 27.0 / 7, 1e-13);
    const double Ls[] = {28.0 / 27, 18.0 / 27, 8.0 / 27};
    const double Ws[] = {2, 9.0 / 7, 4.0 / 7};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(f.stations[i].Ls, Ls[i], 1e-13);
        EXPECT_NEAR(f.stations[i].Ws, Ws[i], 1e-13);
        EXPECT_NEAR(f.stations[i].lambda, 14.0 / 27, 1e-13);
        EXPECT_DOUBLE_EQ(f.stations[i].visits, 1);
    }
    EXPECT_TRUE(std::isnan(f.stations[0].rho));
    EXPECT_NEAR(f.stations[1].rho, 14.0 / 27, 1e-13);
    EXPECT_NEAR(f.stations[2].rho, 7.0 / 27, 1e-13);
}

// The convolution algorithm: g(n) summed station by station from each station's factors
// f(j) = D^j / (a(1) ... a(j)), a(i) = min(i, servers) (i for a delay station).
std::vector<double> station_factors(const NetworkStation& s, double visits, int population) {
    std::vector<double> f(static_cast<size_t>(population) + 1, 1.0);
    for (int j = 1; j <= population; j++)
        f[j] = f[j - 1] * (visits / s.mu) / (s.delay ? j : std::min(j, s.servers));
    return f;
}
std::vector<double> convolved(const Network& n, const std::vector<double>& visits, int left_out) {
    std::vector<double> g(static_cast<size_t>(n.population) + 1, 0.0);
    g[0] = 1;
    for (int k = 0; k < static_cast<int>(n.stations.size()); k++) {
        if (k == left_out) continue;
        const std::vector<double> f = station_factors(n.stations[k], visits[k], n.population);
        std::vector<double> next(g.size(), 0.0);
        for (size_t m = 0; m < g.size(); m++)
            for (size_t j = 0; j <= m; j++) next[m] += f[j] * g[m - j];
        g = next;
    }
    return g;
}

TEST(ClosedNetwork, MultiServerStationsAgreeWithConvolution) {
    // terminals (delay, think 5) -> cpu (3 servers, mu 1) -> disk (mu 2) with 0.4, else back;
    // and 300 customers at a cpu of 8 servers that is nearly always busy, with two disks, where
    // the recursion of the chances of those found loses all precision.
    Network light;
    light.population = 12;
    light.stations = {station("terminals", 1, 0.2, 0, {{1, 1}}, true),
                      station("cpu", 3, 1, 0, {{2, 0.4}, {0, 0.6}}),
                      station("disk", 1, 2, 0, {{1, 1}})};
    Network heavy;
    heavy.population = 300;
    heavy.stations = {station("terminals", 1, 0.1, 0, {{1, 1}}, true),
                      station("cpu", 8, 1, 0, {{2, 0.5}, {3, 0.3}, {0, 0.2}}),
                      station("disk1", 1, 4, 0, {{1, 1}}), station("disk2", 2, 1.5, 0, {{1, 1}})};
    // And 400 customers at a station of 150 servers slower than the rest of the network (most
    // of them wait there), with demands whose factors stay within doubles: think 50, the
    // servers 150 each, the disk 0.5.
    Network slow;
    slow.population = 400;
    slow.stations = {station("think", 1, 0.02, 0, {{1, 1}}, true),
                     station("servers", 150, 2.0 / 150, 0, {{2, 0.5}, {0, 0.5}}),
                     station("disk", 1, 2, 0, {{1, 1}})};
    const std::vector<std::vector<double>> all_visits = {
        {1, 1 / 0.6, 0.4 / 0.6}, {1, 5, 2.5, 1.5}, {1, 2, 1}};
    const Network* networks[] = {&light, &heavy, &slow};
    for (int c = 0; c < 3; c++) {
        const Network& n = *networks[c];
        const std::vector<double>& visits = all_visits[c];
        const std::vector<double> g = convolved(n, visits, -1);
        const int N = n.population;
        const NetworkFigures f = closed_network_figures(n);
        EXPECT_NEAR(f.throughput / (g[N - 1] / g[N]), 1, 1e-11) << c;
        for (int k = 0; k < static_cast<int>(n.stations.size()); k++) {
            SCOPED_TRACE(std::to_string(c) + " " + n.stations[k].name);
            // p_k(j) = f_k(j) g_without_k(N - j) / g(N)
            const std::vector<double> without = convolved(n, visits, k);
            const std::vector<double> fk = station_factors(n.stations[k], visits[k], N);
            double Ls = 0;
            for (int j = 1; j <= N; j++) Ls += j * fk[j] * without[N - j] / g[N];
            EXPECT_NEAR(f.stations[k].visits, visits[k], 1e-12);
            EXPECT_NEAR(f.stations[k].Ls / Ls, 1, 1e-10);
            EXPECT_NEAR(f.stations[k].Ws / (Ls / (f.throughput * visits[k])), 1, 1e-10);
        }
    }
}

}  // namespace
