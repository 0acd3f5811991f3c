// The chains' figures against hand-worked small chains, against the chain summed directly in
// the test, and against the M/M/s figures they reduce to.
#include "queueing/birth_death.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "queueing/mms.h"

using namespace waitline;

namespace {

// The chain summed term by term in long double, to a last state far into its tail.
struct Direct {
    long double Ls = 0, Lq = 0, P0 = 0, busy = 0, full = 0;
};
template <typename Birth, typename Death>
Direct direct_sum(int servers, int last, Birth birth, Death death) {
    std::vector<long double> p = {1};
    for (int n = 1; n <= last; n++) p.push_back(p.back() * birth(n - 1) / death(n));
    long double sum = 0;
    for (long double x : p) sum += x;
    Direct d;
    for (int n = 0; n <= last; n++) {
        const long double q = p[n] / sum;
        d.Ls += n * q;
        d.Lq += std::max(n - servers, 0) * q;
        d.busy += std::min(n, servers) * q;
    }
    d.P0 = p[0] / sum;
    d.full = p[last] / sum;
    return d;
}

}  // namespace

// Hand-worked: Erlang A with s 1, K 2, lambda = mu = theta = 1 has chances 0.4, 0.4, 0.2; a
// population of 2 on one server at lambda = mu = 1 has chances 1/5, 2/5, 2/5.
TEST(ChainFigures, HandWorkedChains) {
    const ChainFigures a = impatient_figures(1, 1, 1, 1, 2);
    ASSERT_TRUE(a.known);
    EXPECT_NEAR(a.Pb, 0.2, 1e-14);
    EXPECT_NEAR(a.Ls, 0.8, 1e-14);
    EXPECT_NEAR(a.Lq, 0.2, 1e-14);
    EXPECT_NEAR(a.lambda_eff, 0.8, 1e-14);
    EXPECT_NEAR(a.Pa, 0.25, 1e-14);
    EXPECT_NEAR(a.Ws, 1, 1e-14);
    EXPECT_NEAR(a.Wq, 0.25, 1e-14);
    EXPECT_NEAR(a.Pw, 0.5, 1e-14);
    EXPECT_NEAR(a.rho, 0.6, 1e-14);
    EXPECT_NEAR(a.P0, 0.4, 1e-14);

    const ChainFigures m = finite_source_figures(1, 1, 1, 2);
    ASSERT_TRUE(m.known);
    EXPECT_NEAR(m.P0, 0.2, 1e-14);
    EXPECT_NEAR(m.Ls, 1.2, 1e-14);
    EXPECT_NEAR(m.Lq, 0.4, 1e-14);
    EXPECT_NEAR(m.lambda_eff, 0.8, 1e-14);
    EXPECT_NEAR(m.Ws, 1.5, 1e-14);
    EXPECT_NEAR(m.Wq, 0.5, 1e-14);
    EXPECT_NEAR(m.rho, 0.8, 1e-14);
    EXPECT_NEAR(m.Pw, 0.5, 1e-14);
}

// Larger chains against the direct sum: impatient customers with and without a capacity (the
// unlimited chain summed to 400 states, far past a tail of 1e-15), above and below s mu, and
// populations on several servers.
TEST(ChainFigures, AgreeWithTheDirectSum) {
    struct Case {
        double lambda, mu, theta;
        int servers, capacity;
    };
    for (const Case c : {Case{3, 1, 0.5, 2, 0}, Case{8, 1, 2, 5, 0}, Case{1.5, 2, 0.25, 1, 12},
                         Case{20, 1, 1, 3, 0}}) {
        SCOPED_TRACE(c.lambda);
        const int last = c.capacity > 0 ? c.capacity : 400;
        const Direct d = direct_sum(
            c.servers, last, [&](int) { return c.lambda; },
            [&](int n) {
                return std::min(n, c.servers) * c.mu + std::max(n - c.servers, 0) * c.theta;
            });
        const ChainFigures f = impatient_figures(c.lambda, c.mu, c.servers, c.theta, c.capacity);
        ASSERT_TRUE(f.known);
        const double admitted = c.lambda * double(1 - (c.capacity > 0 ? d.full : 0));
        EXPECT_NEAR(f.Ls, double(d.Ls), 1e-12 * double(d.Ls));
        EXPECT_NEAR(f.Lq, double(d.Lq), 1e-12 * double(d.Lq));
        EXPECT_NEAR(f.P0, double(d.P0), 1e-13);
        EXPECT_NEAR(f.rho, double(d.busy) / c.servers, 1e-13);
        EXPECT_NEAR(f.Ws, double(d.Ls) / admitted, 1e-12 * f.Ws);
        // Every admitted customer is served or leaves: the served rate is the busy servers'.
        EXPECT_NEAR(admitted * (1 - f.Pa), double(d.busy) * c.mu, 1e-12 * admitted);
    }
    for (const int population : {1, 7, 40}) {
        SCOPED_TRACE(population);
        const double lambda = 0.3, mu = 1.2;
        const int servers = 3;
        const Direct d = direct_sum(
            servers, population, [&](int n) { return (population - n) * lambda; },
            [&](int n) { return std::min(n, servers) * mu; });
        const ChainFigures f = finite_source_figures(lambda, mu, servers, population);
        ASSERT_TRUE(f.known);
        EXPECT_NEAR(f.Ls, double(d.Ls), 1e-12 * population);
        EXPECT_NEAR(f.Lq, double(d.Lq), 1e-12 * population);
        EXPECT_NEAR(f.P0, double(d.P0), 1e-13);
        // What comes in goes out: the arrival rate is the busy servers' service rate.
        EXPECT_NEAR(f.lambda_eff, double(d.busy) * mu, 1e-12 * population);
    }
}

// Patience so long that hardly anyone leaves: the M/M/s/K figures.
TEST(ChainFigures, HardlyImpatientIsMMsK) {
    const ChainFigures f = impatient_figures(2.5, 1, 2, 1e-12, 6);
    const QueueFigures q = queue_figures(2.5, 1, 2, 6);
    EXPECT_NEAR(f.Ls, q.Ls, 1e-9);
    EXPECT_NEAR(f.Wq, q.Wq, 1e-9);
    EXPECT_NEAR(f.Pw, q.Pw, 1e-9);
    EXPECT_NEAR(f.Pb, q.Pb, 1e-9);
    EXPECT_NEAR(f.P0, q.P0, 1e-9);
}
