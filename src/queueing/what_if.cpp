// What-if tables.
#include "queueing/what_if.h"

#include <algorithm>

#include "queueing/birth_death.h"

namespace waitline {

namespace {

// A range's TO counts as reached when it is this share of a step past the last value.
constexpr double ROUNDING = 1e-9;

// The figures of a birth-death chain as a row's.
QueueFigures chain_row(const ChainFigures& c) {
    QueueFigures f;
    f.steady = c.known;
    f.rho = c.rho;
    f.P0 = c.P0;
    f.Pw = c.Pw;
    f.Lq = c.Lq;
    f.Ls = c.Ls;
    f.Wq = c.Wq;
    f.Ws = c.Ws;
    f.Pb = c.Pb;
    return f;
}

// The rows of a problem of priority classes: one per class, then all customers.
std::vector<WhatIfRow> priority_rows(const Problem& p) {
    std::vector<PriorityClass> classes;
    for (size_t k = 0; k < p.class_lambdas.size(); k++)
        classes.push_back(
            {p.class_lambdas[k], p.class_mus[k], 2 / (p.class_mus[k] * p.class_mus[k])});
    const PriorityFigures f = priority_figures(classes, p.servers, p.preemption, true);
    std::vector<WhatIfRow> rows(classes.size() + 1);
    for (size_t k = 0; k <= classes.size(); k++) {
        WhatIfRow& row = rows[k];
        row.problem = p;
        row.klass = k < classes.size() ? static_cast<int>(k) + 1 : 0;
        row.no_formula = f.steady && !f.known;
        row.figures.steady = f.steady && f.known;
        if (!row.figures.steady) continue;
        QueueFigures& q = row.figures;
        if (row.klass == 0) {
            q.rho = f.rho;
            q.P0 = f.P0;
            q.Pw = f.Pw;
            q.Lq = f.Lq;
            q.Ls = f.Ls;
            q.Wq = f.Wq;
            q.Ws = f.Ws;
            continue;
        }
        const ClassFigures& c = f.classes[k];
        q.rho = classes[k].lambda / (p.servers * classes[k].mu);
        q.P0 = q.Pw = NAN;
        q.Lq = c.Lq;
        q.Ls = c.Ls;
        q.Wq = c.Wq;
        q.Ws = c.Ws;
    }
    return rows;
}

}  // namespace

const char* problem_formula(const Problem& p) {
    if (!p.class_lambdas.empty())
        return p.preemption == Preemption::none ? "Cobham" : "preemptive priority";
    if (p.population > 0) return "finite source";
    if (p.abandonment > 0) return "Erlang A";
    return formula_words(queue_formula(p.arrivals, p.service, p.servers, p.capacity));
}

WhatIfRow what_if_row(const Problem& p) {
    WhatIfRow row;
    row.problem = p;
    if (!p.class_lambdas.empty()) return priority_rows(p).back();
    if (p.population > 0) {
        const ChainFigures c = finite_source_figures(p.lambda, p.mu, p.servers, p.population);
        row.figures = chain_row(c);
        row.lambda_eff = c.lambda_eff;
        return row;
    }
    if (p.abandonment > 0) {
        const ChainFigures c =
            impatient_figures(p.lambda, p.mu, p.servers, p.abandonment, p.capacity);
        row.figures = chain_row(c);
        row.Pa = c.Pa;
        return row;
    }
    row.figures =
        general_queue_figures(p.lambda, p.mu, p.servers, p.capacity, p.arrivals, p.service);
    // P(Wq > t) only where the M/M formulas hold
    const bool markovian = p.arrivals.exponential && p.service.exponential;
    row.no_formula =
        queue_formula(p.arrivals, p.service, p.servers, p.capacity) == SteadyFormula::none;
    if (row.figures.steady && markovian && !std::isnan(p.wait_limit))
        row.wait_over = wait_over(p.lambda, p.mu, p.servers, p.capacity, p.wait_limit);
    return row;
}

std::vector<WhatIfRow> what_if_rows(const std::vector<Problem>& problems,
                                    const std::optional<Costs>& costs) {
    std::vector<WhatIfRow> rows;
    rows.reserve(problems.size());
    for (const Problem& p : problems) {
        if (p.class_lambdas.empty()) {
            rows.push_back(what_if_row(p));
            continue;
        }
        for (const WhatIfRow& row : priority_rows(p)) rows.push_back(row);
    }
    if (!costs) return rows;
    WhatIfRow* cheapest = nullptr;
    for (WhatIfRow& row : rows) {
        if (!row.figures.steady || row.klass > 0) continue;
        row.total_cost =
            row.problem.servers * costs->server_cost + costs->waiting_cost * row.figures.Ls;
        if (!cheapest || row.total_cost < cheapest->total_cost) cheapest = &row;
    }
    if (cheapest) cheapest->cheapest = true;
    return rows;
}

// ---- tables of one parameter ----------------------------------------------------------------

namespace {

// The value to 15 significant digits: FROM + i STEP as the decimal the user would write (0.8,
// not 0.8000000000000000444). A whole number over an exact power of ten is the nearest double
// to that decimal, as division rounds correctly.
double to_15_digits(double value) {
    if (value == 0) return value;
    const int digits = 14 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (digits < 0 || digits > 22) return value;  // 10^digits would not be exact
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// The number of steps from FROM to the last value, as a double (it may be far too many).
double step_count(const Range& r) { return std::floor((r.to - r.from) / r.step + ROUNDING); }

}  // namespace

RangeCheck check_range(const Range& r) {
    if (r.from > r.to) return RangeCheck::from_above_to;
    if (!(r.step > 0)) return RangeCheck::step_not_positive;
    if (!(step_count(r) < MOST_ROWS)) return RangeCheck::too_many_rows;
    return RangeCheck::fits;
}

std::vector<double> range_values(const Range& r) {
    std::vector<double> values;
    if (check_range(r) != RangeCheck::fits) return values;
    const int steps = static_cast<int>(step_count(r));
    for (int i = 0; i <= steps; ++i) values.push_back(to_15_digits(r.from + i * r.step));
    // FROM + n STEP lands a rounding away from a TO that is n steps on: take TO itself.
    if (std::fabs(values.back() - r.to) <= ROUNDING * r.step) values.back() = r.to;
    return values;
}

std::vector<Problem> sweep_problems(const Problem& base, Swept swept, const Range& range) {
    std::vector<Problem> problems;
    for (double value : range_values(range)) {
        Problem p = base;
        switch (swept) {
            case Swept::lambda: p.lambda = value; break;
            case Swept::mu:
                p.mu = value;
                for (double& mu : p.class_mus) mu = value;
                break;
            case Swept::servers: p.servers = static_cast<int>(std::lround(value)); break;
        }
        problems.push_back(p);
    }
    return problems;
}

std::vector<Problem> server_sweep(const Problem& base) {
    std::vector<Problem> problems;
    const int most =
        base.capacity > 0 ? std::min(base.capacity, COST_SWEEP_SERVERS) : COST_SWEEP_SERVERS;
    for (int n = 1; n <= most; ++n) {
        Problem p = base;
        p.servers = n;
        problems.push_back(p);
    }
    return problems;
}

}  // namespace waitline
