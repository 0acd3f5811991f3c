// What-if tables: the values of a range, its refusals, and the cheapest number of servers of the
// textbook cost examples, with the totals worked by hand.
#include "queueing/what_if.h"

#include <gtest/gtest.h>

#include <vector>

using namespace waitline;

namespace {

TEST(Range, ValuesRunFromFromToToWithToIncludedWithinRounding) {
    struct Case {
        Range range;
        size_t count;
        double last;
    };
    const Case cases[] = {
        {{0.5, 2.9, 0.1}, 25, 2.9},  // 0.5 + 24 * 0.1 is 2.9000000000000004
        {{1, 10, 1}, 10, 10},
        {{0, 1, 0.3}, 4, 0.9},  // TO is no whole number of steps on:
                                // not reached
        {{0.1, 0.7, 0.2}, 4, 0.7},
        {{1, 1, 1}, 1, 1},
        {{0, 9999, 1}, 10000, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.range.from << ":" << c.range.to << ":" << c.range.step);
        EXPECT_EQ(check_range(c.range), RangeCheck::fits);
        const std::vector<double> values = range_values(c.range);
        ASSERT_EQ(values.size(), c.count);
        EXPECT_EQ(values.front(), c.range.from);
        EXPECT_EQ(values.back(), c.last);
    }
    // Each value is the decimal it stands for, not FROM plus a sum of rounded steps.
    EXPECT_EQ(range_values({0.5, 2.9, 0.1})[3], 0.8);
    EXPECT_EQ(range_values({0.5, 2.9, 0.1})[22], 2.7);
}

TEST(Range, RefusesABackwardsRangeAStepOfZeroOrLessAndMoreThan10000Rows) {
    struct Case {
        Range range;
        RangeCheck check;
    };
    const Case cases[] = {
        {{2, 1, 0.5}, RangeCheck::from_above_to},    {{1, 2, 0}, RangeCheck::step_not_positive},
        {{1, 2, -1}, RangeCheck::step_not_positive}, {{0, 10000, 1}, RangeCheck::too_many_rows},
        {{0, 1, 1e-300}, RangeCheck::too_many_rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.range.from << ":" << c.range.to << ":" << c.range.step);
        EXPECT_EQ(check_range(c.range), c.check);
        EXPECT_TRUE(range_values(c.range).empty());
    }
}

TEST(WhatIf, CheapestServersOfTheTextbookCostExamples) {
    struct Case {
        double lambda, mu, CS, CW;
        int cheapest;
        int servers;  // a row and its total cost, worked by hand
        double total_cost;
    };
    const Case cases[] = {
        {2, 1.5, 1, 1, 2, 2, 2 + 2.4},
        {10, 1, 1, 5, 15, 15, 66.02},
        {3, 4, 1, 10, 3, 1, 1 + 10 * 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lambda " << c.lambda << " mu " << c.mu);
        Problem base;
        base.lambda = c.lambda;
        base.mu = c.mu;
        const std::vector<WhatIfRow> rows = what_if_rows(server_sweep(base), Costs{c.CS, c.CW});
        ASSERT_EQ(rows.size(), 20u);
        int cheapest = 0;
        for (const WhatIfRow& row : rows) {
            const int n = row.problem.servers;
            if (row.cheapest) {
                EXPECT_EQ(cheapest, 0) << "two rows marked";
                cheapest = n;
            }
            // A row without a steady state has no figures and no cost.
            EXPECT_EQ(row.figures.steady, n * c.mu > c.lambda) << n;
            EXPECT_EQ(std::isnan(row.total_cost), !row.figures.steady) << n;
        }
        EXPECT_EQ(cheapest, c.cheapest);
        EXPECT_NEAR(rows[c.servers - 1].total_cost, c.total_cost, 5e-4);
    }
}

TEST(WhatIf, ARowWithoutASteadyStateIsNeverTheCheapest) {
    // One server costs nothing but cannot keep up; two can.
    Problem base;
    base.lambda = 2;
    base.mu = 1.5;
    const std::vector<WhatIfRow> rows = what_if_rows(server_sweep(base), Costs{0, 0});
    EXPECT_FALSE(rows[0].cheapest);
    EXPECT_TRUE(rows[1].cheapest);  // all cost 0: the first with figures
}

TEST(WhatIf, SweepsSetTheSweptParameterAndKeepTheRest) {
    Problem base;
    base.lambda = 2;
    base.mu = 1.5;
    base.servers = 3;
    base.capacity = 8;
    base.wait_limit = 0.5;
    const std::vector<Problem> by_servers = sweep_problems(base, Swept::servers, {1, 8, 1});
    ASSERT_EQ(by_servers.size(), 8u);
    EXPECT_EQ(by_servers[6].servers, 7);
    EXPECT_EQ(by_servers[6].capacity, 8);
    const std::vector<Problem> by_mu = sweep_problems(base, Swept::mu, {1, 2, 0.5});
    ASSERT_EQ(by_mu.size(), 3u);
    EXPECT_EQ(by_mu[2].mu, 2);
    EXPECT_EQ(by_mu[2].lambda, 2);
    // With a capacity of 8 the cost sweep stops at 8 servers; every row has its P(Wq > t).
    const std::vector<WhatIfRow> rows = what_if_rows(server_sweep(base), std::nullopt);
    ASSERT_EQ(rows.size(), 8u);
    for (const WhatIfRow& row : rows) {
        EXPECT_TRUE(row.figures.steady);
        EXPECT_FALSE(std::isnan(row.wait_over));
        EXPECT_TRUE(std::isnan(row.total_cost));
    }
}

}  // namespace

// A problem of priority classes gives a row per class, then the row of all customers, which
// alone carries the cost (of all customers in the system): M/M/1 at 0.3 and 0.4, mu 1, has
// Wq 1 and 10/3 by Cobham, and Ls 2.8/1.2 = 7/3 for all; CS 1, CW 3 cost 1 + 7.
TEST(WhatIf, PriorityClassesHaveARowEachThenAllCustomers) {
    Problem p;
    p.lambda = 0.7;
    p.mu = 1;
    p.class_lambdas = {0.3, 0.4};
    p.class_mus = {1, 1};
    const std::vector<WhatIfRow> rows = what_if_rows({p}, Costs{1, 3});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].klass, 1);
    EXPECT_NEAR(rows[0].figures.Wq, 1, 1e-12);
    EXPECT_NEAR(rows[0].figures.rho, 0.3, 1e-12);
    EXPECT_TRUE(std::isnan(rows[0].figures.P0) && std::isnan(rows[0].figures.Pw));
    EXPECT_TRUE(std::isnan(rows[0].total_cost));
    EXPECT_EQ(rows[1].klass, 2);
    EXPECT_NEAR(rows[1].figures.Wq, 10.0 / 3, 1e-12);
    EXPECT_EQ(rows[2].klass, 0);
    EXPECT_NEAR(rows[2].figures.Ls, 7.0 / 3, 1e-12);
    EXPECT_NEAR(rows[2].figures.P0, 0.3, 1e-12);
    EXPECT_NEAR(rows[2].total_cost, 1 + 7, 1e-12);
    EXPECT_TRUE(rows[2].cheapest);
    EXPECT_STREQ(problem_formula(p), "Cobham");

    // Two rates on two servers: the servers keep up, but no formula gives the figures.
    p.servers = 2;
    p.class_mus = {1, 2};
    p.mu = 0;
    const WhatIfRow unknown = what_if_row(p);
    EXPECT_TRUE(unknown.no_formula);
    EXPECT_FALSE(unknown.figures.steady);
}

// Impatient customers and a finite population take their chain's figures: Erlang A with s 1,
// K 2 and lambda = mu = theta = 1 has Pa 0.25 and Pb 0.2; a population of 2 on one server at
// lambda = mu = 1 has lambda_eff 0.8.
TEST(WhatIf, ChainProblemsTakeTheirChainsFigures) {
    Problem impatient;
    impatient.lambda = impatient.mu = impatient.abandonment = 1;
    impatient.capacity = 2;
    const WhatIfRow a = what_if_row(impatient);
    ASSERT_TRUE(a.figures.steady);
    EXPECT_NEAR(a.Pa, 0.25, 1e-14);
    EXPECT_NEAR(a.figures.Pb, 0.2, 1e-14);
    EXPECT_TRUE(std::isnan(a.lambda_eff));
    EXPECT_STREQ(problem_formula(impatient), "Erlang A");
    Problem machines;
    machines.lambda = machines.mu = 1;
    machines.population = 2;
    const WhatIfRow m = what_if_row(machines);
    EXPECT_NEAR(m.lambda_eff, 0.8, 1e-14);
    EXPECT_NEAR(m.figures.Ws, 1.5, 1e-14);
    EXPECT_STREQ(problem_formula(machines), "finite source");
}
