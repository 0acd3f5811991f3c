// Working backwards: the arrival and service rates of the M/M/s queue (no capacity) with a given
// number of servers that has two known figures. The figures without a unit of time (rho, Lq,
// Ls) rise with rho alone, so each is turned into rho by bracketed root finding (Boost.Math's
// toms748_solve); a time or a rate then gives the scale. Pure functions, safe on many threads.
#pragma once

#include <vector>

namespace waitline {

enum class Figure { lambda, mu, rho, Lq, Ls, Wq, Ws };

struct Known {
    Figure figure;
    double value;  // finite and above 0
};

enum class BackwardsOutcome {
    solved,
    not_two_figures,  // one known figure, or more than two
    no_unit_of_time,  // two of rho, Lq and Ls: they fix lambda/mu only
    no_such_queue,    // no M/M/s queue has both (such as Ws below Wq, or rho of 1 or more)
    out_of_reach,     // a figure so near 0 or so large that no rate in a double gives it
};

struct BackwardsResult {
    BackwardsOutcome outcome = BackwardsOutcome::not_two_figures;
    double lambda = 0, mu = 0;  // when solved
};

// The rates of the queue with 1 to MOST_SERVERS servers that has the known figures.
BackwardsResult solve_backwards(const std::vector<Known>& known, int servers);

}  // namespace waitline
