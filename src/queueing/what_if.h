// What-if tables of M/M/s and M/M/s/K queues: one row of figures per problem, the problems of a
// range of one parameter, the costs of servers and of customers in the system and the cheapest
// row. Pure functions: no shared state, safe on many threads.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "queueing/mms.h"

namespace waitline {

// The most rows a table may have, and the servers a table of costs runs through by default.
constexpr int MOST_ROWS = 10000;
constexpr int COST_SWEEP_SERVERS = 20;

// One queue to compute.
struct Problem {
    double lambda = 0;        // the arrival rate
    double mu = 0;            // the service rate of one server, per unit of time of lambda
    int servers = 1;          // 1 to MOST_SERVERS
    int capacity = 0;         // 0: unlimited; else from the servers to LARGEST_CAPACITY
    double wait_limit = NAN;  // t of P(Wq > t); NaN: not asked
};

// CS, the cost of one server, and CW, the cost of one customer in the system.
struct Costs {
    double server_cost = 0;
    double waiting_cost = 0;
};

// A row of a table. Without a steady state only the problem holds.
struct WhatIfRow {
    Problem problem;
    QueueFigures figures;
    double wait_over = NAN;   // P(Wq > t) of an admitted arrival; NaN: not asked or no figures
    double total_cost = NAN;  // servers * CS + CW * Ls; NaN: no costs or no figures
    bool cheapest = false;    // the row of least total cost among those with figures
};

// The row of one problem, without costs.
WhatIfRow what_if_row(const Problem& problem);
// The rows of the problems in their order; with costs, each row's total cost, and the cheapest
// marked (of equal costs, the first).
std::vector<WhatIfRow> what_if_rows(const std::vector<Problem>& problems,
                                    const std::optional<Costs>& costs);

// ---- tables of one parameter ----------------------------------------------------------------

// FROM:TO:STEP, TO included where it is a whole number of steps from FROM within rounding.
struct Range {
    double from = 0, to = 0, step = 0;
};
enum class RangeCheck { fits, from_above_to, step_not_positive, too_many_rows };
RangeCheck check_range(const Range& range);
// The values of a range that fits, FROM first; the last is TO itself when it is within rounding.
std::vector<double> range_values(const Range& range);

enum class Swept { lambda, mu, servers };
// The base problem once per value of the range, with the swept parameter set to it.
std::vector<Problem> sweep_problems(const Problem& base, Swept swept, const Range& range);
// The base problem with 1 to COST_SWEEP_SERVERS servers (no more than its capacity holds).
std::vector<Problem> server_sweep(const Problem& base);

}  // namespace waitline
