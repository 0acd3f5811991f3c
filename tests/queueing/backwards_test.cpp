// Working backwards: every pair of figures of known queues that fixes them gives their rates
// back, and the pairs that fix nothing, or fit no queue, are refused with the reason.
#include "queueing/backwards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "queueing/mms.h"

using namespace waitline;

namespace {

// Each case starts from known rates, turns them into figures with queue_figures, hands a few back
// to solve_backwards and checks the outcome, plus the rates when a pair is solvable. FIGURES,
// NAMES and the array in figure_of share one index order, so a change to one must be made in all
// three.
constexpr Figure FIGURES[] = {Figure::lambda, Figure::mu, Figure::rho, Figure::Lq,
                              Figure::Ls,     Figure::Wq, Figure::Ws};
constexpr const char* NAMES[] = {"lambda", "mu", "rho", "Lq", "Ls", "Wq", "Ws"};

double figure_of(double lambda, double mu, const QueueFigures& f, int i) {
    const double values[] = {lambda, mu, f.rho, f.Lq, f.Ls, f.Wq, f.Ws};
    return values[i];
}

// Indices 0 and 1 are rates and 5 and 6 are times. Indices 2 to 4 (rho, Lq, Ls) are pure numbers:
// doubling lambda and mu together leaves them unchanged, so they cannot fix the rates by
// themselves.
bool has_a_unit_of_time(int i) { return i < 2 || i > 4; }

TEST(Backwards, EveryPairWithAUnitOfTimeGivesTheRatesBack) {
    struct Queue {
        double lambda, mu;
        int servers;
    };
    // Each queue keeps lambda below servers times mu, as a steady state without a capacity needs;
    // the last runs at 9990 / 10000 = 0.999.
    const Queue queues[] = {{2, 1.5, 2},   {3, 4, 1},   {10, 1, 12},
                            {450, 1, 500}, {0.2, 7, 3}, {9990, 1, 10000}};
    for (const Queue& q : queues) {
        const QueueFigures f = queue_figures(q.lambda, q.mu, q.servers, 0);
        for (int i = 0; i < 7; ++i) {
            for (int j = i + 1; j < 7; ++j) {
                // Of the 21 pairs this drops three, rho with Lq, rho with Ls and Lq with Ls, which
                // leaves 18 per queue.
                if (!has_a_unit_of_time(i) && !has_a_unit_of_time(j)) continue;
                SCOPED_TRACE(testing::Message()
                             << "lambda " << q.lambda << " mu " << q.mu << " servers " << q.servers
                             << ": " << NAMES[i] << " with " << NAMES[j]);
                const BackwardsResult r =
                    solve_backwards({{FIGURES[i], figure_of(q.lambda, q.mu, f, i)},
                                     {FIGURES[j], figure_of(q.lambda, q.mu, f, j)}},
                                    q.servers);
                ASSERT_EQ(r.outcome, BackwardsOutcome::solved);
                // The tolerance scales with the rate, so 0.2 is held as tightly in proportion as
                // 9990.
                EXPECT_NEAR(r.lambda, q.lambda, 1e-9 * q.lambda);
                EXPECT_NEAR(r.mu, q.mu, 1e-9 * q.mu);
            }
        }
    }
}

TEST(Backwards, LambdaTwoWithLsOf2Point4AndTwoServersGivesMu1Point5) {
    const BackwardsResult r = solve_backwards({{Figure::lambda, 2}, {Figure::Ls, 2.4}}, 2);
    ASSERT_EQ(r.outcome, BackwardsOutcome::solved);
    EXPECT_EQ(r.lambda, 2);
    EXPECT_NEAR(r.mu, 1.5, 1e-12);
}

TEST(Backwards, PairsThatFixNoQueueAreRefusedWithTheReason) {
    struct Case {
        std::vector<Known> known;
        int servers;
        BackwardsOutcome outcome;
    };
    // Ws - Wq is 1 / mu, so it must be above zero, which 4 - 5 and 4 - 4 are not. With mu 2 the
    // service alone takes 0.5, so a Ws of 0.5 leaves no wait at all, which one server with
    // arrivals cannot give. A rho of 1 or more has no steady state.
    const Case cases[] = {
        {{{Figure::Wq, 5}, {Figure::Ws, 4}}, 2, BackwardsOutcome::no_such_queue},
        {{{Figure::Wq, 4}, {Figure::Ws, 4}}, 2, BackwardsOutcome::no_such_queue},
        {{{Figure::mu, 2}, {Figure::Ws, 0.5}}, 1, BackwardsOutcome::no_such_queue},
        {{{Figure::lambda, 2}, {Figure::rho, 1}}, 3, BackwardsOutcome::no_such_queue},
        {{{Figure::mu, 2}, {Figure::rho, 1.5}}, 3, BackwardsOutcome::no_such_queue},
        {{{Figure::rho, 0.5}, {Figure::Lq, 1}}, 2, BackwardsOutcome::no_unit_of_time},
        {{{Figure::rho, 0.5}, {Figure::Ls, 1}}, 2, BackwardsOutcome::no_unit_of_time},
        {{{Figure::Lq, 1}, {Figure::Ls, 2}}, 2, BackwardsOutcome::no_unit_of_time},
        {{{Figure::Lq, 1}}, 2, BackwardsOutcome::not_two_figures},
        {{}, 2, BackwardsOutcome::not_two_figures},
        {{{Figure::lambda, 2}, {Figure::mu, 1.5}, {Figure::Ls, 2.4}},
         2,
         BackwardsOutcome::not_two_figures},
        {{{Figure::lambda, 2}, {Figure::Lq, 1e300}}, 2, BackwardsOutcome::out_of_reach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(solve_backwards(c.known, c.servers).outcome, c.outcome);
    }
}

}  // namespace
