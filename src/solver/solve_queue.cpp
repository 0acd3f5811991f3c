// The M/M/s formulas and their inference, the statistics block and the solver's failure
// screens.
#include "solver/solve_queue.h"

#include <cmath>

#include "console/console.h"
#include "maths/factorial.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"

namespace waitline {

// ---- entry --------------------------------------------------------------------------------

double solve_queue(QueueParams params) {
    con_printf("\033[2J");
    // Every measure starts at 0, the mark of an unknown value, so infer_measures works out RHO
    // from the two rates and the multi-server branch computes Po itself.
    QueueMeasures m{};
    m.LAMBDA = params.lambda;
    m.MU = params.mu;
    m.s = params.servers;
    SolveOutcome outcome = evaluate_queue(&m, params.run_mode);
    // The reports and the optimisation never ask for a problem without a steady state; should
    // one come anyway, the call ends without a key wait so the caller's own flow goes on.
    // Rates whose product is no positive number (or figures beyond a double) are an error
    // here as in the dialogue: its screen waits for a key.
    if (outcome == SolveOutcome::zero_error) show_zero_error();
    if (outcome != SolveOutcome::solved) return 0.0;
    if (params.run_mode == SolveMode::silent) return m.Ls;
    print_statistics(m);
    return 0.0;
}

// ---- evaluation ---------------------------------------------------------------------------

int sufficiency_count(const QueueMeasures& m) {
    // Each rule that holds adds one point and evaluate_queue asks for two. LAMBDA 3, MU 2 and 2
    // servers score on the first two rules. The count is a first gate and does not promise that
    // the inference closes: LAMBDA 2, Lq 1 and Wq 0.5 with 2 servers also score two, yet MU and
    // RHO stay 0 and the result is zero_error.
    int count = 0;
    if (m.LAMBDA > 0 && m.s > 0) ++count;
    if (m.MU > 0 && m.s > 0) ++count;
    if (m.RHO > 0 && m.s > 0) ++count;
    if (m.Ws > 0 && m.Wq > 0 && m.MU > 0 && m.Ws > m.Wq && m.s > 1) ++count;
    if (m.Lq > 0 && m.Wq > 0 && m.LAMBDA > 0 && m.s > 1) ++count;
    return count;
}

// A value found late in one pass feeds the earlier rules of the next. With s 2, MU 1, Lq 0.6 and
// Wq 0.5 the last rule gives LAMBDA 1.2 in the first pass, and the first rule gives RHO 1.2 / (2 *
// 1) = 0.6 in the second. Unknown means exactly 0, so a negative entry is kept and left for
// evaluate_queue to turn down.
QueueMeasures infer_measures(QueueMeasures m) {
    for (int pass = 0; pass < 3; ++pass) {
        if (m.LAMBDA > 0 && m.MU > 0 && m.RHO == 0 && m.s > 0) m.RHO = m.LAMBDA / (m.s * m.MU);
        if (m.LAMBDA > 0 && m.MU == 0 && m.RHO > 0 && m.s > 0) m.MU = m.LAMBDA / (m.s * m.RHO);
        if (m.LAMBDA == 0 && m.MU > 0 && m.RHO > 0 && m.s > 0) m.LAMBDA = m.s * m.RHO * m.MU;
        if (m.MU == 0 && m.Ws > 0 && m.Wq > 0 && m.Ws > m.Wq && m.s > 1) m.MU = 1 / (m.Ws - m.Wq);
        if (m.LAMBDA == 0 && m.Wq > 0 && m.Lq > 0 && m.s > 1) m.LAMBDA = m.Lq / m.Wq;
    }
    return m;
}

namespace {

// Needs mu above lambda, which apply_formulas tests: every figure but Po divides by their
// difference. With lambda 2, mu 4 and RHO 0.5 this gives Ls 1, Lq 0.5, Ws 0.5, Wq 0.25 and Po 0.5.
QueueMeasures single_server_formulas(QueueMeasures m) {
    double lambda = m.LAMBDA;
    double mu = m.MU;
    m.Ls = lambda / (mu - lambda);
    m.Lq = m.RHO * lambda / (mu - lambda);
    m.Lb = lambda / (mu - lambda);
    m.Vls = lambda * mu / ((mu - lambda) * (mu - lambda));
    m.Vws = 1 / ((mu - lambda) * (mu - lambda));
    m.Ws = 1 / (mu - lambda);
    m.Wq = (lambda / mu) / (mu - lambda);
    m.Wb = 1 / (mu - lambda);
    m.Po = 1 - m.RHO;  // replaces a given Po
    double s = m.s;
    m.Pb = m.Po * std::pow(lambda / mu, s) * mu * s / (nearest_factorial(s) * (s * mu - lambda));
    return m;
}

QueueMeasures multi_server_formulas(QueueMeasures m) {
    double lambda = m.LAMBDA;
    double mu = m.MU;
    double s = m.s;
    double a = lambda / mu;
    // Taken from the rates and not from m.RHO, so a RHO entered beside both rates does not change
    // the figures of this branch.
    double r = lambda / (s * mu);
    double s_factorial = nearest_factorial(s);
    if (s > 1 && m.Po == 0) {  // a Po given by the user is used unchanged
        // The loop adds the terms for 1 to s - 1 customers; the term for an empty system is the 1
        // in the line for Po. With lambda 3, mu 2 and s 2, a is 1.5, r is 0.75, partial_sum is 1.5
        // and Po is 1 / (2.5 + 1.125 * 4) = 1/7. A fractional s is cut down here: 2.5 gives k = 1.
        int k = static_cast<int>(s - 1);
        m.partial_sum = 0;
        for (int n = k; n >= 1; --n) m.partial_sum += std::pow(a, n) / nearest_factorial(n);
        m.Po = 1 / ((1 + m.partial_sum) + (std::pow(a, s) / s_factorial) * (1 / (1 - r)));
    }
    // Pb and Lq both scale with Po and so must follow it. In the example with Po 1/7, Pb is 4.5 /
    // 7, about 0.643, and Lq is 13.5 / 7, about 1.929.
    m.Pb = m.Po * std::pow(a, s) * mu * s / (s_factorial * (s * mu - lambda));
    if (s > 1) m.Lq = m.Po * std::pow(a, s) * r / (s_factorial * (1 - r) * (1 - r));
    if (mu > 0 && lambda > 0) {
        m.Ls = a + m.Lq;
        double shared = lambda / s;  // the arrival rate shared equally among the servers
        // Keeps the two variances from dividing by zero; when it fails they keep the values they
        // came in with.
        if (mu - shared > 0) {
            m.Vls = shared * mu / ((mu - shared) * (mu - shared));
            m.Vws = 1 / ((mu - shared) * (mu - shared));
        }
        m.Wq = m.Lq / lambda;
        m.Ws = m.Wq + 1 / mu;
        // With a light load and many servers the power in Pb can underflow to 0. Lb and Wb then
        // keep their earlier values instead of becoming a division by zero.
        if (m.Pb > 0) {
            m.Lb = m.Lq / m.Pb;
            m.Wb = m.Wq / m.Pb;
        }
    }
    return m;
}

}  // namespace

QueueMeasures apply_formulas(QueueMeasures m) {
    // The single-server branch is entered only when its divisor is positive. After the checks in
    // evaluate_queue that holds for every s of 1.
    if (m.s == 1 && m.MU > 0 && m.LAMBDA > 0 && m.RHO > 0 && m.MU - m.LAMBDA > 0) {
        return single_server_formulas(m);
    }
    return multi_server_formulas(m);
}

namespace {

// Whether every figure of the statistics block can be shown as a number.
bool statistics_are_finite(const QueueMeasures& m) {
    // The square roots are listed because a negative variance is finite while its root is not a
    // number.
    const double shown[] = {m.LAMBDA,
                            m.MU,
                            m.RHO,
                            m.Ls,
                            m.Lq,
                            m.Lb,
                            m.Ws,
                            m.Wq,
                            m.Wb,
                            m.Vls,
                            m.Vws,
                            std::sqrt(m.Vls),
                            std::sqrt(m.Vws),
                            m.Po,
                            m.Pb};
    for (double value : shown) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace

SolveOutcome evaluate_queue(QueueMeasures* m, SolveMode run_mode) {
    // On this exit *m is unchanged; on the later failures it already holds the inferred values.
    if (sufficiency_count(*m) < 2) return SolveOutcome::insufficient_data;
    *m = infer_measures(*m);
    // Each of the three must be positive on its own: two negatives would pass a test of the
    // product and lead to powers of a negative number.
    if (!(m->LAMBDA > 0 && m->MU > 0 && m->RHO > 0 && m->LAMBDA * m->MU * m->RHO > 0)) {
        return SolveOutcome::zero_error;
    }
    // Equality counts as unstable too: with 2 servers, MU 2 and LAMBDA 4, the divisors 1 - r and s
    // * mu - lambda would be 0. The test therefore has to come before the formulas.
    if (m->s * m->MU <= m->LAMBDA) return SolveOutcome::unstable;
    *m = apply_formulas(*m);
    // The silent mode hands back Ls alone, so an overflow in another figure does not spoil its
    // answer.
    if (run_mode == SolveMode::silent) {
        if (!std::isfinite(m->Ls)) return SolveOutcome::zero_error;
    } else if (!statistics_are_finite(*m)) {
        return SolveOutcome::zero_error;
    }
    return SolveOutcome::solved;
}

// ---- screens ------------------------------------------------------------------------------

void print_statistics(const QueueMeasures& m) {
    con_printf("\n");
    con_printf("\033[%dCSteady State Server Statistics\n", 26);
    draw_tilde_rule();
    con_printf("Arrival Rate . . . . . . . . . LAMBDA is calculated to be %4.6lf\n", m.LAMBDA);
    con_printf("Service Rate . . . . . . . . . MU. . .is calculated to be %4.6lf\n", m.MU);
    con_printf("Server Utilization . . . . . . RHO. . is calculated to be %4.6lf\n", m.RHO);
    con_printf("Length in system . . . . . . . . . Ls is calculated to be %4.6lf\n", m.Ls);
    con_printf("Length in queue. . . . . . . . . . Lq is calculated to be %4.6lf\n", m.Lq);
    con_printf("Length in busy queue . . . . . . . Lb is calculated to be %4.6lf\n", m.Lb);
    con_printf("Wait in system . . . . . . . . . . . . Ws is calculated to be %4.6lf\n", m.Ws);
    con_printf("Wait in queue. . . . . . . . . . . . . Wq is calculated to be %4.6lf\n", m.Wq);
    con_printf("Wait in busy queue . . . . . . . . . . Wb is calculated to be %4.6lf\n", m.Wb);
    // The byte \xfb is the square root sign of code page 437. A hex escape runs on as long as hex
    // digits follow, so the V ends it here; a letter from a to f would be swallowed.
    con_printf("Variance, Std-Dev., of length in system. . Vls = %2.3g, \xfbVls = %2.5g\n", m.Vls,
               std::sqrt(m.Vls));
    con_printf("Variance, Std-Dev., of wait in system. . . Vws = %2.3g, \xfbVws = %2.5g\n", m.Vws,
               std::sqrt(m.Vws));
    con_printf("Probability of no arrivals to system . . . . . Po is calculated to be %4.6lf\n",
               m.Po);
    con_printf("Probability of busy system . . . . . . . . . . Pb is calculated to be %4.6lf\n",
               m.Pb);
    draw_tilde_rule();
}

ReportKey show_insufficient_data() {
    con_printf("Insufficient data to calculate lambda or mu. Please re-enter all variables.\n"
               "\t\t\tPress the space bar to continue.");
    return get_report_key(Bar::proceed, Help::none, Mode::plain, 25);
}

void draw_zero_error() {
    con_printf("\033[2J");
    con_printf("\033[%d;%dfError encountered - lambda, mu, or rho, was = 0", 10, 5);
}

ReportKey show_zero_error() {
    draw_zero_error();
    return get_report_key(Bar::proceed, Help::none, Mode::plain, 24);
}

ReportKey show_stability_warning() {
    con_printf("\nStandard queueing formulas require the service rate to be higher than\n");
    con_printf("the arrival rate. For better results, examine the simulation report.\n");
    return get_report_key(Bar::proceed, Help::none, Mode::plain, 25);
}

}  // namespace waitline
