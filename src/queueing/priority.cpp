// The priority figures. sigma_k is the load of classes 1 to k; class k waits for the work ahead
// of it, slowed by the classes above it that come in meanwhile.
//   no preemption, one server:   W0 = sum lambda_i E[S_i^2] / 2,
//                                Wq_k = W0 / ((1 - sigma_{k-1}) (1 - sigma_k))
//   no preemption, s servers:    W0 = C(s, a) / (s mu), Erlang C in place of the residual work
//   preemptive resume, one:      Ws_k = (1/mu_k) / (1 - sigma_{k-1})
//                                       + R_k / ((1 - sigma_{k-1}) (1 - sigma_k)),
//                                R_k = sum_{i <= k} lambda_i E[S_i^2] / 2
//   preemptive resume, s:        classes 1..k see no others, an M/M/s at lambda_1 + ... + lambda_k,
//                                so Ls_k is the difference of two M/M/s figures.
#include "queueing/priority.h"

#include <cmath>

#include "queueing/mms.h"

namespace waitline {

namespace {

bool one_rate(const std::vector<PriorityClass>& classes) {
    for (const PriorityClass& c : classes)
        if (c.mu != classes.front().mu) return false;
    return true;
}

// The totals over the classes, once each class's figures are set.
void add_totals(PriorityFigures& f, const std::vector<PriorityClass>& classes) {
    double lambda = 0;
    for (size_t k = 0; k < classes.size(); k++) {
        f.Lq += f.classes[k].Lq;
        f.Ls += f.classes[k].Ls;
        lambda += classes[k].lambda;
    }
    f.Wq = f.Lq / lambda;
    f.Ws = f.Ls / lambda;
}

}  // namespace

PriorityFigures priority_figures(const std::vector<PriorityClass>& classes, int servers,
                                 Preemption preemption, bool exponential) {
    PriorityFigures f;
    if (classes.size() < 2 || classes.size() > MOST_CLASSES || servers < 1 ||
        servers > MOST_SERVERS)
        return f;
    double load = 0, lambda = 0;
    for (const PriorityClass& c : classes) {
        if (!(c.lambda > 0 && c.mu > 0 && std::isfinite(c.lambda) && std::isfinite(c.mu))) return f;
        load += c.lambda / (servers * c.mu);
        lambda += c.lambda;
    }
    f.steady = load < 1;
    f.known = servers == 1 || (exponential && one_rate(classes));
    if (!f.steady || !f.known) return f;
    f.classes.resize(classes.size());
    f.rho = load;
    if (servers == 1) {
        f.P0 = 1 - load;
        f.Pw = load;  // Poisson arrivals find the server busy as often as it is
    } else {
        const QueueFigures all = queue_figures(lambda, classes.front().mu, servers, 0);
        f.P0 = all.P0;
        f.Pw = all.Pw;
    }

    // The work a class waits for without preemption, whoever does it.
    double w0 = 0;
    if (servers == 1)
        for (const PriorityClass& c : classes) w0 += c.lambda * c.service_moment2 / 2;
    else
        w0 = f.Pw / (servers * classes.front().mu);

    double sigma_before = 0, residual = 0, lambda_before = 0, ls_before = 0;
    for (size_t k = 0; k < classes.size(); k++) {
        const PriorityClass& c = classes[k];
        const double sigma = sigma_before + c.lambda / (servers * c.mu);
        residual += c.lambda * c.service_moment2 / 2;
        ClassFigures& out = f.classes[k];
        if (preemption == Preemption::none) {
            out.Wq = w0 / ((1 - sigma_before) * (1 - sigma));
            out.Ws = out.Wq + 1 / c.mu;
        } else if (servers == 1) {
            out.Ws =
                (1 / c.mu) / (1 - sigma_before) + residual / ((1 - sigma_before) * (1 - sigma));
            out.Wq = out.Ws - 1 / c.mu;
        } else {
            const double ls = queue_figures(lambda_before + c.lambda, c.mu, servers, 0).Ls;
            out.Ws = (ls - ls_before) / c.lambda;
            out.Wq = out.Ws - 1 / c.mu;
            ls_before = ls;
        }
        out.Lq = c.lambda * out.Wq;
        out.Ls = c.lambda * out.Ws;
        sigma_before = sigma;
        lambda_before += c.lambda;
    }
    add_totals(f, classes);
    return f;
}

}  // namespace waitline
