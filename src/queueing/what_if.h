// What-if tables of M/M/s and M/M/s/K queues, of priority classes, impatient customers and a
// finite population: the rows of figures of each problem, the problems of a range of one
// parameter, the costs of servers and of customers in the system and the cheapest row. Pure
// functions: no shared state, safe on many threads.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "queueing/mgs.h"
#include "queueing/mms.h"
#include "queueing/priority.h"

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
    // Priority classes (2 to MOST_CLASSES, class 1 first; empty: none): each one's arrival and
    // service rate. lambda is then their sum, and mu their one rate (0 where they differ).
    std::vector<double> class_lambdas, class_mus;
    Preemption preemption = Preemption::none;
    double abandonment = 0;  // theta of impatient customers; 0: none leave
    int population = 0;      // a finite population (lambda is then per customer); 0: none
    // The distributions of the gaps between arrivals and of the durations, as the formulas
    // see them (general_queue_figures: Pollaczek-Khinchine, Allen-Cunneen); exponential unless
    // given.
    TimeShape arrivals, service;
};

// The name of the formula of a problem's figures: "M/M/s", "M/M/s/K", "Pollaczek-Khinchine",
// "Allen-Cunneen approximation" (formula_words), "Cobham", "preemptive priority", "Erlang A" or
// "finite source"; "" where none gives them.
const char* problem_formula(const Problem& problem);

// CS, the cost of one server, and CW, the cost of one customer in the system.
struct Costs {
    double server_cost = 0;
    double waiting_cost = 0;
};

// A row of a table. Without a steady state only the problem holds. A problem of priority
// classes has a row per class, then the row of all customers.
struct WhatIfRow {
    Problem problem;
    int klass =
        0;  // 1, 2, ...: the row of that class (its lambda, mu, rho, Wq, Ws, Lq, Ls); 0: all
    QueueFigures figures;     // a class's row: P0 and Pw NaN
    bool no_formula = false;  // the servers keep up, but no formula gives these figures
    double Pa = NAN;          // impatient customers: the share of the admitted who leave unserved
    double lambda_eff = NAN;  // a finite population: the rate of arrivals
    double wait_over = NAN;   // P(Wq > t) of an admitted arrival; NaN: not asked or no figures
    double total_cost = NAN;  // servers * CS + CW * Ls; NaN: no costs or no figures
    bool cheapest = false;    // the row of least total cost among those with figures
};

// The row of one problem, without costs (of all customers, for priority classes).
WhatIfRow what_if_row(const Problem& problem);
// The rows of the problems in their order (each class's before the row of all); with costs,
// the total cost of each row of all customers, and the cheapest marked (of equal costs, the
// first).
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
