// The M/M/s formulas and the inference of unknown values, as tables of textbook cases; Po, Lq
// and Pb against an Erlang C computation of the test's own.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/solve_queue.h"

using namespace waitline;

namespace {

// Figures are shown with six decimals; a case agrees when it agrees as shown.
constexpr double SHOWN = 5e-7;
constexpr double NOT_CHECKED = -12345.0;

struct FormulaCase {
    double lambda, mu, s;
    double RHO, Ls, Lq, Lb, Ws, Wq, Wb, Vls, Vws, Po, Pb;
};

constexpr FormulaCase FORMULA_CASES[] = {
    // multi-server, two servers
    {2, 1.5, 2, 0.666667, 2.4, 1.066667, 2.0, 1.2, 0.533333, 1.0, 6, 4, 0.2, 0.533333},
    // single server
    {3, 4, 1, 0.75, 3.0, 2.25, 3.0, 1.0, 0.75, 1.0, 12, 1, 0.25, 0.75},
    // multi-server, three servers
    {2, 1.5, 3, 0.444444, 1.477966, 0.144633, 0.8, 0.738983, 0.072316, 0.4, 1.44, 1.44, 0.254237,
     0.180791},
    // many servers
    {10, 1, 12, NOT_CHECKED, 12.246941, 2.246941, NOT_CHECKED, NOT_CHECKED, NOT_CHECKED,
     NOT_CHECKED, NOT_CHECKED, NOT_CHECKED, 0.000036, 0.449388},
};

QueueMeasures known(double lambda, double mu, double s) {
    QueueMeasures m{};
    m.LAMBDA = lambda;
    m.MU = mu;
    m.s = s;
    return m;
}

void expect_shown(double expected, double actual, const char* name) {
    if (expected == NOT_CHECKED) return;
    EXPECT_NEAR(expected, actual, SHOWN) << name;
}

TEST(SolveQueueFormulas, TextbookCasesAsShown) {
    for (const FormulaCase& c : FORMULA_CASES) {
        SCOPED_TRACE(testing::Message() << "lambda " << c.lambda << " mu " << c.mu << " s " << c.s);
        QueueMeasures m = known(c.lambda, c.mu, c.s);
        ASSERT_EQ(SolveOutcome::solved, evaluate_queue(&m, SolveMode::single_report));
        expect_shown(c.RHO, m.RHO, "RHO");
        expect_shown(c.Ls, m.Ls, "Ls");
        expect_shown(c.Lq, m.Lq, "Lq");
        expect_shown(c.Lb, m.Lb, "Lb");
        expect_shown(c.Ws, m.Ws, "Ws");
        expect_shown(c.Wq, m.Wq, "Wq");
        expect_shown(c.Wb, m.Wb, "Wb");
        expect_shown(c.Vls, m.Vls, "Vls");
        expect_shown(c.Vws, m.Vws, "Vws");
        expect_shown(c.Po, m.Po, "Po");
        expect_shown(c.Pb, m.Pb, "Pb");
    }
}

// ---- Erlang C, computed another way: the Erlang B recursion ---------------------------------

struct ErlangC {
    double Po, Pb, Lq;
};

ErlangC erlang_c(double lambda, double mu, int s) {
    double a = lambda / mu;
    double r = a / s;
    double blocking = 1.0;  // Erlang B with k servers
    for (int k = 1; k <= s; ++k) blocking = a * blocking / (k + a * blocking);
    double waiting = blocking / (1 - r * (1 - blocking));
    // Po from the ratio of the state probabilities: P(s) = Po a^s / s!, and
    // P(wait) = P(s) / (1 - r); a^s / s! as a running product keeps large s finite.
    double term = 1.0;
    for (int k = 1; k <= s; ++k) term *= a / k;
    double Po = waiting * (1 - r) / term;
    return {Po, waiting, waiting * r / (1 - r)};
}

TEST(SolveQueueFormulas, MultiServerAgreesWithErlangC) {
    const double lambdas[] = {0.3, 1.0, 2.0, 7.5, 19.0, 60.0};
    const double mus[] = {0.25, 1.0, 1.5, 4.0, 13.0};
    int compared = 0;
    for (double lambda : lambdas) {
        for (double mu : mus) {
            for (int s = 2; s <= 77; ++s) {
                if (s * mu <= lambda) continue;
                SCOPED_TRACE(testing::Message()
                             << "lambda " << lambda << " mu " << mu << " s " << s);
                QueueMeasures m = known(lambda, mu, s);
                ASSERT_EQ(SolveOutcome::solved, evaluate_queue(&m, SolveMode::silent));
                ErlangC expected = erlang_c(lambda, mu, s);
                EXPECT_NEAR(expected.Po, m.Po, 1e-9 * expected.Po + 1e-300);
                EXPECT_NEAR(expected.Pb, m.Pb, 1e-9 * expected.Pb + 1e-300);
                EXPECT_NEAR(expected.Lq, m.Lq, 1e-9 * expected.Lq + 1e-300);
                EXPECT_NEAR(lambda / mu + expected.Lq, m.Ls, 1e-9 * m.Ls);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

// ---- what the user gives and what the solver makes of it ----------------------------------

struct InferenceCase {
    const char* name;
    QueueMeasures given;
    SolveOutcome outcome;
    double LAMBDA, MU, RHO;  // after inference
};

QueueMeasures given(double s, double lambda, double mu, double rho, double Lq = 0, double Ws = 0,
                    double Wq = 0, double Po = 0) {
    QueueMeasures m{};
    m.s = s;
    m.LAMBDA = lambda;
    m.MU = mu;
    m.RHO = rho;
    m.Lq = Lq;
    m.Ws = Ws;
    m.Wq = Wq;
    m.Po = Po;
    return m;
}

const InferenceCase INFERENCE_CASES[] = {
    {"lambda and rho give mu", given(1, 3, 0, 0.75), SolveOutcome::solved, 3, 4, 0.75},
    {"mu and rho give lambda", given(2, 0, 1.5, 0.5), SolveOutcome::solved, 1.5, 1.5, 0.5},
    {"mu, Lq and Ws above Wq: lambda first, rho in the second pass",
     given(2, 0, 1.5, 0, 1.066667, 1.2, 0.5333335), SolveOutcome::solved, 1.066667 / 0.5333335, 1.5,
     1.066667 / 0.5333335 / 3},
    {"lambda, Lq and Ws above Wq: mu from the waits, then rho",
     given(2, 2, 0, 0, 1.066667, 1.2, 0.533333), SolveOutcome::solved, 2, 1 / (1.2 - 0.533333),
     2 * (1.2 - 0.533333) / 2},
    {"Ws equal to Wq leaves mu unknown", given(2, 2, 0, 0, 1.066667, 0.533333, 0.533333),
     SolveOutcome::zero_error, 2, 0, 0},
    {"Ws, Wq and Lq alone are not enough", given(2, 0, 0, 0, 1.066667, 1.2, 0.533333),
     SolveOutcome::insufficient_data, 0, 0, 0},
    {"lambda alone is not enough", given(1, 3, 0, 0), SolveOutcome::insufficient_data, 3, 0, 0},
    {"arrivals as fast as service", given(2, 5, 2, 0), SolveOutcome::unstable, 5, 2, 1.25},
    {"a negative lambda is refused", given(2, -3, 4, 0.5), SolveOutcome::zero_error, -3, 4, 0.5},
    {"negative lambda and rho are refused though their product is positive",
     given(2.5, -3, 4, -0.5, 0, 1.2, 0.5), SolveOutcome::zero_error, -3, 4, -0.5},
    {"a negative mu is refused", given(1, 3, -4, 0.5), SolveOutcome::zero_error, 3, -4, 0.5},
};

TEST(SolveQueueInference, ChainsOfKnownValues) {
    for (const InferenceCase& c : INFERENCE_CASES) {
        SCOPED_TRACE(c.name);
        QueueMeasures m = c.given;
        EXPECT_EQ(c.outcome, evaluate_queue(&m, SolveMode::dialogue));
        EXPECT_NEAR(c.LAMBDA, m.LAMBDA, 1e-9);
        EXPECT_NEAR(c.MU, m.MU, 1e-9);
        EXPECT_NEAR(c.RHO, m.RHO, 1e-9);
    }
}

TEST(SolveQueueInference, SufficiencyCountsOnlyKnownRatesForTheWaitRules) {
    EXPECT_EQ(2, sufficiency_count(given(2, 0, 1.5, 0, 1, 1.2, 0.5)));  // mu and the waits
    EXPECT_EQ(0, sufficiency_count(given(2, 0, 0, 0, 1, 1.2, 0.5)));    // waits without mu
    EXPECT_EQ(2, sufficiency_count(given(2, 2, 0, 0, 1, 0, 0.5)));      // lambda and Lq, Wq
    EXPECT_EQ(1, sufficiency_count(given(1, 2, 0, 0, 1, 0, 0.5)));      // one server: no rule 5
    EXPECT_EQ(3, sufficiency_count(given(1, 3, 4, 0.75)));
}

TEST(SolveQueueFormulas, GivenRhoAndPoAreKeptWhereTheFormulasUseThem) {
    // One server: the entered rho stays and drives Lq and Po; a given Po is replaced.
    QueueMeasures single = given(1, 3, 4, 0.6, 0, 0, 0, 0.9);
    ASSERT_EQ(SolveOutcome::solved, evaluate_queue(&single, SolveMode::dialogue));
    EXPECT_DOUBLE_EQ(0.6, single.RHO);
    EXPECT_DOUBLE_EQ(0.6 * 3 / 1, single.Lq);
    EXPECT_DOUBLE_EQ(0.4, single.Po);
    EXPECT_DOUBLE_EQ(0.4 * 3, single.Pb);

    // Two servers: a given Po is used unchanged for Pb and Lq.
    QueueMeasures multi = given(2, 2, 1.5, 0, 0, 0, 0, 0.1);
    ASSERT_EQ(SolveOutcome::solved, evaluate_queue(&multi, SolveMode::dialogue));
    EXPECT_DOUBLE_EQ(0.1, multi.Po);
    EXPECT_NEAR(0.266667, multi.Pb, SHOWN);
    EXPECT_NEAR(0.533333, multi.Lq, SHOWN);
}

TEST(SolveQueueFormulas, FractionalServersTakeTheMultiServerBranch) {
    QueueMeasures m = known(2, 1.5, 1.5);
    ASSERT_EQ(SolveOutcome::solved, evaluate_queue(&m, SolveMode::dialogue));
    double a = 2 / 1.5;
    double r = 2 / (1.5 * 1.5);
    double Po = 1 / (1 + std::pow(a, 1.5) / 2 / (1 - r));  // no partial sum, 1.5! taken as 2
    EXPECT_DOUBLE_EQ(0.0, m.partial_sum);
    EXPECT_DOUBLE_EQ(Po, m.Po);
    EXPECT_DOUBLE_EQ(Po * std::pow(a, 1.5) * r / (2 * (1 - r) * (1 - r)), m.Lq);
}

TEST(SolveQueueFormulas, ResultsBeyondADoubleAreAnError) {
    // lambda * mu overflows in the variance of the number in the system.
    QueueMeasures m = known(1e200, 2e200, 1);
    EXPECT_EQ(SolveOutcome::zero_error, evaluate_queue(&m, SolveMode::dialogue));
    // The silent mode needs only Ls, which is finite here.
    QueueMeasures silent = known(1e200, 2e200, 1);
    EXPECT_EQ(SolveOutcome::solved, evaluate_queue(&silent, SolveMode::silent));
    EXPECT_DOUBLE_EQ(1.0, silent.Ls);
}

}  // namespace
