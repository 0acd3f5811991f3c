// The figures of queues whose times are not exponential, against hand-worked values: the
// Pollaczek-Khinchine formula (M/D/1, M/E2/1, M/G/1 of CV 2) and the Allen-Cunneen
// approximation (from M/M/2 worked by hand), and which formula each queue takes.
#include "queueing/mgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace waitline;

namespace {

// The flag says whether the times are exponential; the number is the squared coefficient of
// variation, so a CV of 2 is stored as 4.
constexpr TimeShape EXPONENTIAL = {true, 1};
constexpr TimeShape DETERMINISTIC = {false, 0};
constexpr TimeShape ERLANG_2 = {false, 0.5};
constexpr TimeShape CV_2 = {false, 4};
// Has the squared CV of EXPONENTIAL but not its flag, so a queue takes a general formula whose
// result must equal the exponential one.
constexpr TimeShape ERLANG_1 = {false, 1};

TEST(GeneralQueue, EachQueueTakesTheExactFormulaWhereOneHoldsAndTheApproximationElsewhere) {
    struct Case {
        TimeShape arrivals, service;
        int servers, capacity;
        const char* words;
    };
    const Case cases[] = {
        {EXPONENTIAL, EXPONENTIAL, 1, 0, "M/M/s"},
        {EXPONENTIAL, EXPONENTIAL, 3, 5, "M/M/s/K"},
        {EXPONENTIAL, DETERMINISTIC, 1, 0, "Pollaczek-Khinchine"},
        {EXPONENTIAL, ERLANG_1, 1, 0, "Pollaczek-Khinchine"},  // by its name, not its CV
        {EXPONENTIAL, DETERMINISTIC, 2, 0, "Allen-Cunneen approximation"},
        {ERLANG_2, EXPONENTIAL, 1, 0, "Allen-Cunneen approximation"},
        {ERLANG_1, ERLANG_1, 4, 0, "Allen-Cunneen approximation"},
        {EXPONENTIAL, DETERMINISTIC, 1, 3, ""},
        {ERLANG_2, EXPONENTIAL, 2, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // The std::string makes EXPECT_EQ compare the characters; two const char* would be
        // compared as pointers.
        EXPECT_EQ(
            std::string(formula_words(queue_formula(c.arrivals, c.service, c.servers, c.capacity))),
            c.words);
    }
    // None of the cases above yields this formula, so its words are checked directly.
    EXPECT_EQ(std::string(formula_words(SteadyFormula::tandem)), "tandem");
}

// Pollaczek-Khinchine: Lq = rho^2 (1 + cs^2) / (2 (1 - rho)), worked by hand.
TEST(GeneralQueue, PollaczekKhinchineGivesTheHandWorkedFigures) {
    struct Case {
        const char* name;
        double lambda, mu;
        TimeShape service;
        // The one figure worked per case; the loop derives the others from it.
        double Lq;
    };
    const Case cases[] = {
        {"M/D/1 at rho 0.8", 0.8, 1, DETERMINISTIC, 1.6},                 // 0.64 / 0.4
        {"M/E2/1 at rho 0.8", 1.6, 2, ERLANG_2, 2.4},                     // 0.64 * 1.5 / 0.4
        {"M/G/1, CV 2, at rho 0.5", 0.5, 1, CV_2, 1.25},                  // 0.25 * 5 / 1
        {"M/M/1 by the same formula at rho 0.9", 0.9, 1, ERLANG_1, 8.1},  // 0.81 * 2 / 0.2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QueueFigures f = general_queue_figures(c.lambda, c.mu, 1, 0, EXPONENTIAL, c.service);
        // ASSERT rather than EXPECT: it leaves the test at once, as the figures mean nothing
        // without a steady state.
        ASSERT_TRUE(f.steady);
        const double rho = c.lambda / c.mu;
        EXPECT_NEAR(f.Lq, c.Lq, 1e-12);
        // Little's law turns Lq into the wait, and one mean service makes it Ws: for M/D/1, Wq =
        // 1.6 / 0.8 = 2, Ws = 3 and Ls = 1.6 + 0.8 = 2.4.
        EXPECT_NEAR(f.Wq, c.Lq / c.lambda, 1e-12);
        EXPECT_NEAR(f.Ws, c.Lq / c.lambda + 1 / c.mu, 1e-12);
        EXPECT_NEAR(f.Ls, c.Lq + rho, 1e-12);
        EXPECT_NEAR(f.rho, rho, 1e-15);
        // With one server and Poisson arrivals these depend on rho alone, whatever the shape of
        // the service.
        EXPECT_NEAR(f.P0, 1 - rho, 1e-15);
        EXPECT_NEAR(f.Pw, rho, 1e-15);
    }
}

// Allen-Cunneen from M/M/2 at lambda 1.5, mu 1 worked by hand: P0 = 1/7, Lq = 27/14,
// Wq = 9/7; times (ca^2 + cs^2) / 2.
TEST(GeneralQueue, AllenCunneenScalesTheMMsWaitAndLeavesP0AndPwEmpty) {
    struct Case {
        TimeShape arrivals, service;
        double factor;
    };
    // The factors are (1 + 0) / 2, (0.5 + 4) / 2 and (1 + 1) / 2; the last keeps the M/M/2 wait,
    // yet P0 and Pw must still be empty.
    const Case cases[] = {
        {EXPONENTIAL, DETERMINISTIC, 0.5}, {ERLANG_2, CV_2, 2.25}, {ERLANG_1, EXPONENTIAL, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const QueueFigures f = general_queue_figures(1.5, 1, 2, 0, c.arrivals, c.service);
        ASSERT_TRUE(f.steady);
        // The factor scales the waiting only, and the service time of 1 is added whole: at 0.5, Wq
        // = 9/14, Ws = 23/14 and Ls = 69/28.
        EXPECT_NEAR(f.Wq, 9.0 / 7 * c.factor, 1e-12);
        EXPECT_NEAR(f.Lq, 1.5 * 9.0 / 7 * c.factor, 1e-12);
        EXPECT_NEAR(f.Ws, 9.0 / 7 * c.factor + 1, 1e-12);
        EXPECT_NEAR(f.Ls, 1.5 * (9.0 / 7 * c.factor + 1), 1e-12);
        // Exact equality works here because 1.5 / 2 has no rounding in binary.
        EXPECT_EQ(f.rho, 0.75);
        // Empty means NaN, which is unequal even to itself, hence isnan.
        EXPECT_TRUE(std::isnan(f.P0));
        EXPECT_TRUE(std::isnan(f.Pw));
    }
}

TEST(GeneralQueue, NoFiguresWithoutASteadyStateOrWithACapacity) {
    // The boundary, rho exactly 1: even constant service times give no steady state with random
    // arrivals.
    EXPECT_FALSE(general_queue_figures(1, 1, 1, 0, EXPONENTIAL, DETERMINISTIC).steady);
    // Two servers at rho 1.25, on the approximation's path.
    EXPECT_FALSE(general_queue_figures(2.5, 1, 2, 0, ERLANG_2, DETERMINISTIC).steady);
    // Here rho is only 0.5, so it is the capacity of 4 with a service that is not exponential that
    // rules the figures out.
    EXPECT_FALSE(general_queue_figures(0.5, 1, 1, 4, EXPONENTIAL, DETERMINISTIC).steady);
    // both exponential: the M/M/s/K figures, as queue_figures gives them
    EXPECT_EQ(general_queue_figures(2, 1, 1, 4, EXPONENTIAL, EXPONENTIAL).Pb,
              queue_figures(2, 1, 1, 4).Pb);
}

}  // namespace
