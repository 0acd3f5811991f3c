// The what-if figures and the solver's screens agree where both compute: whole numbers of
// servers without a capacity (the screens' Po is P0, their Pb the chance of waiting), and the
// cheapest number of servers of the economic optimisation.
#include <gtest/gtest.h>

#include <cmath>

#include "console/memory_console.h"
#include "queueing/mms.h"
#include "queueing/what_if.h"
#include "solver/economic_service.h"
#include "solver/solve_queue.h"

using namespace waitline;

namespace {

TEST(SolverAgreement, FiguresAreTheSolverScreensFigures) {
    const double rates[][2] = {{2, 1.5}, {3, 4}, {10, 1}, {0.5, 0.6}, {7.3, 0.9}, {1, 20}};
    for (const auto& rate : rates) {
        for (int s = 1; s <= 20; ++s) {
            if (!(rate[0] < s * rate[1])) continue;
            SCOPED_TRACE(testing::Message()
                         << "lambda " << rate[0] << " mu " << rate[1] << " servers " << s);
            QueueMeasures m{};
            m.LAMBDA = rate[0];
            m.MU = rate[1];
            m.s = s;
            ASSERT_EQ(evaluate_queue(&m, SolveMode::dialogue), SolveOutcome::solved);
            const QueueFigures f = queue_figures(rate[0], rate[1], s, 0);
            const double screens[] = {m.RHO, m.Po, m.Pb, m.Lq, m.Ls, m.Wq, m.Ws};
            const double figures[] = {f.rho, f.P0, f.Pw, f.Lq, f.Ls, f.Wq, f.Ws};
            for (int i = 0; i < 7; ++i)
                EXPECT_NEAR(screens[i], figures[i], 1e-9 * std::fabs(screens[i])) << i;
        }
    }
}

TEST(SolverAgreement, CheapestServersAreTheEconomicOptimisations) {
    const double cases[][4] = {
        {2, 1.5, 1, 1}, {10, 1, 1, 5}, {3, 4, 1, 10}, {3, 4, 1, 1}, {7.3, 0.9, 2, 3}};
    memory_console_begin("");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lambda " << c[0] << " mu " << c[1]);
        Problem base;
        base.lambda = c[0];
        base.mu = c[1];
        int cheapest = 0;
        for (const WhatIfRow& row : what_if_rows(server_sweep(base), Costs{c[2], c[3]}))
            if (row.cheapest) cheapest = row.problem.servers;
        EXPECT_EQ(cheapest, cheapest_servers(server_costs(c[0], c[1], c[2], c[3])));
    }
}

}  // namespace
