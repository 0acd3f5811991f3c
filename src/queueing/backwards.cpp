// Working backwards from two known figures.
#include "queueing/backwards.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "queueing/mms.h"

namespace waitline {

namespace {

// Boost.Math reports a bracket it cannot close as a value instead of throwing.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// The bracket of rho: from next to 0 to the last double below 1.
constexpr double LEAST_RHO = 1e-300;
constexpr double MOST_RHO = 1.0 - 0x1p-53;
constexpr int BITS = 50;  // the root to 2^-49 of itself
constexpr std::uintmax_t MOST_ITERATIONS = 400;

// The figures of the queue at this rho with a service rate of 1: Lq and Ls are those of every
// service rate, Wq and Ws are in units of the mean service time.
QueueFigures unit_figures(double rho, int servers) {
    return queue_figures(servers * rho, 1.0, servers, 0);
}

// The rho at which the chosen figure of unit_figures is `target`; it rises from 0 to infinity
// as rho goes from 0 to 1. Empty where the target lies beyond the bracket.
std::optional<double> rho_where(double QueueFigures::*figure, double target, int servers) {
    auto gap = [&](double rho) { return unit_figures(rho, servers).*figure - target; };
    const double low = gap(LEAST_RHO), high = gap(MOST_RHO);
    if (!(low <= 0 && high >= 0)) return std::nullopt;
    if (low == 0) return LEAST_RHO;
    if (high == 0) return MOST_RHO;
    std::uintmax_t iterations = MOST_ITERATIONS;
    const auto [a, b] = boost::math::tools::toms748_solve(
        gap, LEAST_RHO, MOST_RHO, low, high, boost::math::tools::eps_tolerance<double>(BITS),
        iterations, NoThrow());
    if (iterations >= MOST_ITERATIONS) return std::nullopt;
    return a + (b - a) / 2;
}

BackwardsResult solved(double lambda, double mu) {
    if (!(std::isfinite(lambda) && std::isfinite(mu) && lambda > 0 && mu > 0))
        return {BackwardsOutcome::out_of_reach, 0, 0};
    return {BackwardsOutcome::solved, lambda, mu};
}

constexpr BackwardsResult refused(BackwardsOutcome outcome) { return {outcome, 0, 0}; }

}  // namespace

BackwardsResult solve_backwards(const std::vector<Known>& known, int servers) {
    if (known.size() != 2 || known[0].figure == known[1].figure)
        return refused(BackwardsOutcome::not_two_figures);
    if (servers < 1 || servers > MOST_SERVERS) return refused(BackwardsOutcome::no_such_queue);
    std::optional<double> lambda, mu, rho, Lq, Ls, Wq, Ws;
    for (const Known& k : known) {
        if (!(k.value > 0 && std::isfinite(k.value)))
            return refused(BackwardsOutcome::no_such_queue);
        switch (k.figure) {
            case Figure::lambda: lambda = k.value; break;
            case Figure::mu: mu = k.value; break;
            case Figure::rho: rho = k.value; break;
            case Figure::Lq: Lq = k.value; break;
            case Figure::Ls: Ls = k.value; break;
            case Figure::Wq: Wq = k.value; break;
            case Figure::Ws: Ws = k.value; break;
        }
    }
    const int without_time = rho.has_value() + Lq.has_value() + Ls.has_value();
    if (without_time == 2) return refused(BackwardsOutcome::no_unit_of_time);
    if (lambda && mu) return solved(*lambda, *mu);

    const double s = servers;
    if (without_time == 1) {
        // rho from the figure without a unit of time, then the scale from the other one.
        std::optional<double> r = rho;
        if (rho && !(*rho < 1)) return refused(BackwardsOutcome::no_such_queue);
        if (Lq) r = rho_where(&QueueFigures::Lq, *Lq, servers);
        if (Ls) r = rho_where(&QueueFigures::Ls, *Ls, servers);
        if (!r) return refused(BackwardsOutcome::out_of_reach);
        const QueueFigures f = unit_figures(*r, servers);
        if (lambda) return solved(*lambda, *lambda / (s * *r));
        if (mu) return solved(s * *mu * *r, *mu);
        const double l = Wq ? f.Lq / *Wq : f.Ls / *Ws;  // Little's law: L = lambda W
        return solved(l, l / (s * *r));
    }

    // Two of lambda, mu, Wq and Ws. Ws = Wq + 1/mu ties the three of them.
    if (Wq && Ws) {
        if (!(*Ws > *Wq)) return refused(BackwardsOutcome::no_such_queue);
        mu = 1 / (*Ws - *Wq);
        Ws.reset();
    }
    if (mu && Ws) {
        if (!(*Ws > 1 / *mu)) return refused(BackwardsOutcome::no_such_queue);
        Wq = *Ws - 1 / *mu;
        Ws.reset();
    }
    if (mu) {  // with Wq: the wait in units of the mean service time fixes rho
        const std::optional<double> r = rho_where(&QueueFigures::Wq, *mu * *Wq, servers);
        if (!r) return refused(BackwardsOutcome::out_of_reach);
        return solved(s * *mu * *r, *mu);
    }
    // lambda with Wq or Ws: Little's law gives Lq or Ls, which fixes rho.
    const std::optional<double> r = Wq ? rho_where(&QueueFigures::Lq, *lambda * *Wq, servers)
                                       : rho_where(&QueueFigures::Ls, *lambda * *Ws, servers);
    if (!r) return refused(BackwardsOutcome::out_of_reach);
    return solved(*lambda, *lambda / (s * *r));
}

}  // namespace waitline
