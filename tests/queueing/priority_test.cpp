// The priority figures against hand-worked cases: Cobham's formulas and the preemptive ones
// worked on paper for small queues, the M/M/s figures they build on taken from Erlang C by hand.
#include "queueing/priority.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace waitline;

namespace {

struct HandCase {
    const char* what;
    std::vector<double> lambdas;
    double mu;
    int servers;
    Preemption preemption;
    std::vector<double> wq;  // per class, worked by hand
    std::vector<double> ws;
    double P0, Pw;
};

std::vector<PriorityClass> exponential_classes(const std::vector<double>& lambdas, double mu) {
    std::vector<PriorityClass> classes;
    for (double l : lambdas) classes.push_back({l, mu, 2 / (mu * mu)});
    return classes;
}

}  // namespace

// M/M/1 at 0.3 and 0.4, mu 1: W0 = 0.7, sigma 0.3 and 0.7; Wq = 0.7 / 0.7 and 0.7 / (0.7 * 0.3).
// Preemptive: class 1 is an M/M/1 of its own (Ws = 1 / 0.7); class 2's Ws = 1 / 0.7 + 0.7 /
// (0.7 * 0.3). M/M/2 at 0.5 and 0.5, mu 1: C(2, 1) = 1/3, W0 = 1/6, sigma 0.25 and 0.5;
// preemptive: class 1 alone is an M/M/2 at 0.5 with Ls = 8/15, all an M/M/2 at 1 with Ls = 4/3.
TEST(PriorityFigures, HandWorkedCases) {
    const HandCase cases[] = {
        {"M/M/1 no preemption",
         {0.3, 0.4},
         1,
         1,
         Preemption::none,
         {1, 10.0 / 3},
         {2, 13.0 / 3},
         0.3,
         0.7},
        {"M/M/1 preemptive",
         {0.3, 0.4},
         1,
         1,
         Preemption::resume,
         {1 / 0.7 - 1, 1 / 0.7 + 1 / 0.3 - 1},
         {1 / 0.7, 1 / 0.7 + 1 / 0.3},
         0.3,
         0.7},
        {"M/M/2 no preemption",
         {0.5, 0.5},
         1,
         2,
         Preemption::none,
         {2.0 / 9, 4.0 / 9},
         {11.0 / 9, 13.0 / 9},
         1.0 / 3,
         1.0 / 3},
        {"M/M/2 preemptive",
         {0.5, 0.5},
         1,
         2,
         Preemption::resume,
         {16.0 / 15 - 1, 1.6 - 1},
         {16.0 / 15, 1.6},
         1.0 / 3,
         1.0 / 3},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PriorityFigures f =
            priority_figures(exponential_classes(c.lambdas, c.mu), c.servers, c.preemption, true);
        ASSERT_TRUE(f.steady && f.known);
        ASSERT_EQ(f.classes.size(), c.lambdas.size());
        double lambda = 0, lq = 0;
        for (size_t k = 0; k < c.lambdas.size(); k++) {
            EXPECT_NEAR(f.classes[k].Wq, c.wq[k], 1e-12);
            EXPECT_NEAR(f.classes[k].Ws, c.ws[k], 1e-12);
            EXPECT_NEAR(f.classes[k].Lq, c.lambdas[k] * c.wq[k], 1e-12);
            EXPECT_NEAR(f.classes[k].Ls, c.lambdas[k] * c.ws[k], 1e-12);
            lambda += c.lambdas[k];
            lq += c.lambdas[k] * c.wq[k];
        }
        EXPECT_NEAR(f.Lq, lq, 1e-12);
        EXPECT_NEAR(f.Wq, lq / lambda, 1e-12);
        EXPECT_NEAR(f.P0, c.P0, 1e-12);
        EXPECT_NEAR(f.Pw, c.Pw, 1e-12);
        EXPECT_NEAR(f.rho, lambda / (c.servers * c.mu), 1e-12);
    }
}

// One server with a service time of its own per class: class 1 deterministic at mean 1
// (E[S^2] = 1), class 2 exponential at mu 2 (E[S^2] = 1/2), at 0.2 and 0.6: W0 = 0.1 + 0.15,
// sigma 0.2 and 0.5. Preemptive: R1 = 0.1, R2 = 0.25.
TEST(PriorityFigures, OneServerTakesEachClassesServiceTime) {
    const std::vector<PriorityClass> classes = {{0.2, 1, 1}, {0.6, 2, 0.5}};
    const PriorityFigures none = priority_figures(classes, 1, Preemption::none, false);
    ASSERT_TRUE(none.known);
    EXPECT_NEAR(none.classes[0].Wq, 0.25 / 0.8, 1e-12);
    EXPECT_NEAR(none.classes[1].Wq, 0.25 / (0.8 * 0.5), 1e-12);
    const PriorityFigures resume = priority_figures(classes, 1, Preemption::resume, false);
    ASSERT_TRUE(resume.known);
    EXPECT_NEAR(resume.classes[0].Ws, 1 + 0.1 / 0.8, 1e-12);
    EXPECT_NEAR(resume.classes[1].Ws, 0.5 / 0.8 + 0.25 / (0.8 * 0.5), 1e-12);
}

// Where no formula holds, or the servers cannot keep up, no figure is claimed.
TEST(PriorityFigures, NoFigureWithoutAFormulaOrASteadyState) {
    const std::vector<PriorityClass> two_rates = {{0.5, 1, 2}, {0.5, 2, 0.5}};
    EXPECT_FALSE(priority_figures(two_rates, 2, Preemption::none, true).known);
    EXPECT_FALSE(
        priority_figures(exponential_classes({0.5, 0.5}, 1), 2, Preemption::resume, false).known);
    const PriorityFigures full =
        priority_figures(exponential_classes({0.5, 0.5}, 1), 1, Preemption::none, true);
    EXPECT_FALSE(full.steady);
    EXPECT_TRUE(full.classes.empty());
}
