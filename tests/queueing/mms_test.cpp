// The M/M/s and M/M/s/K figures against computations of their own: the state probabilities
// summed directly in long double where the powers and factorials fit, and summed in log space
// from lgamma where they do not, up to 10,000 servers and a capacity of 100,000.
#include "queueing/mms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/math/special_functions/gamma.hpp>

using namespace waitline;

namespace {

using Real = long double;

// The figures from the log of each state's unnormalised chance.
QueueFigures figures_from_logs(double lambda, double mu, int s, int capacity,
                               const std::vector<Real>& logs, Real log_tail) {
    // logs[n] for n = 0 to the last state kept; without a capacity, log_tail is the log of the
    // sum of the terms from s on, and logs ends at s.
    Real top = log_tail;
    for (Real l : logs) top = std::max(top, l);
    std::vector<Real> p(logs.size());
    for (size_t n = 0; n < logs.size(); ++n) p[n] = std::exp(logs[n] - top);
    const Real a = Real(lambda) / mu, rho = a / s;
    QueueFigures f;
    f.steady = true;
    if (capacity == 0) {
        Real total = std::exp(log_tail - top);
        for (int n = 0; n < s; ++n) total += p[n];
        const Real lq = p[s] * rho / ((1 - rho) * (1 - rho)) / total;
        f.rho = double(rho);
        f.P0 = double(p[0] / total);
        f.Pw = double(std::exp(log_tail - top) / total);
        f.Lq = double(lq);
        f.Ls = double(lq + a);
        f.Wq = double(lq / lambda);
        f.Ws = double(lq / lambda + Real(1) / mu);
        return f;
    }
    Real total = 0, ls = 0, lq = 0, waits = 0;
    for (int n = 0; n <= capacity; ++n) {
        total += p[n];
        ls += n * p[n];
        if (n > s) lq += (n - s) * p[n];
        if (n >= s && n < capacity) waits += p[n];
    }
    const Real admitted = total - p[capacity];
    const Real rate = lambda * admitted / total;
    f.rho = double(rate / (s * Real(mu)));
    f.P0 = double(p[0] / total);
    f.Pw = double(waits / admitted);
    f.Lq = double(lq / total);
    f.Ls = double(ls / total);
    f.Wq = double(lq / total / rate);
    f.Ws = double(ls / total / rate);
    f.Pb = double(p[capacity] / total);
    return f;
}

// The log of the sum of the terms from s on, without a capacity (a geometric series).
Real tail_log(Real log_at_servers, Real rho, int capacity) {
    return capacity == 0 ? log_at_servers - std::log1p(-rho) : -INFINITY;
}

// Direct: a^n / n! as long double products.
QueueFigures direct_figures(double lambda, double mu, int s, int capacity) {
    const Real a = Real(lambda) / mu, rho = a / s;
    const int last = capacity == 0 ? s : capacity;
    std::vector<Real> logs;
    Real term = 1;
    for (int n = 0; n <= last; ++n) {
        if (n > 0) term *= n <= s ? a / n : rho;
        logs.push_back(std::log(term));
    }
    return figures_from_logs(lambda, mu, s, capacity, logs, tail_log(logs[s], rho, capacity));
}

// In log space: n ln a - lgamma(n + 1) up to s, then rho's powers.
QueueFigures log_space_figures(double lambda, double mu, int s, int capacity) {
    const Real a = Real(lambda) / mu, rho = a / s;
    const int last = capacity == 0 ? s : capacity;
    std::vector<Real> logs;
    for (int n = 0; n <= last; ++n) {
        logs.push_back(n <= s
                           ? n * std::log(a) - std::lgamma(Real(n) + 1)
                           : s * std::log(a) - std::lgamma(Real(s) + 1) + (n - s) * std::log(rho));
    }
    return figures_from_logs(lambda, mu, s, capacity, logs, tail_log(logs[s], rho, capacity));
}

void expect_close(double want, double got, const char* name) {
    EXPECT_LE(std::fabs(got - want), 1e-9 * std::fabs(want) + 1e-300)
        << name << ": want " << want << ", got " << got;
}

void expect_figures(const QueueFigures& want, const QueueFigures& got) {
    ASSERT_TRUE(got.steady);
    expect_close(want.rho, got.rho, "rho");
    expect_close(want.P0, got.P0, "P0");
    expect_close(want.Pw, got.Pw, "Pw");
    expect_close(want.Lq, got.Lq, "Lq");
    expect_close(want.Ls, got.Ls, "Ls");
    expect_close(want.Wq, got.Wq, "Wq");
    expect_close(want.Ws, got.Ws, "Ws");
    expect_close(want.Pb, got.Pb, "Pb");
}

struct Queue {
    double lambda, mu;
    int servers, capacity;
};

TEST(QueueFigures, AgreeWithAnIndependentSumUpTo10000Servers) {
    const Queue queues[] = {
        // without a capacity
        {2, 1.5, 2, 0},
        {3, 4, 1, 0},
        {2, 1.5, 3, 0},
        {10, 1, 12, 0},
        {0.001, 1, 5, 0},
        {0.5, 2, 30, 0},
        {95, 1, 100, 0},
        {180, 0.9, 201, 0},
        {990, 1, 1000, 0},
        {100, 1, 10000, 0},
        {9000, 1, 10000, 0},
        {9990, 1, 10000, 0},
        {9999.9, 1, 10000, 0},
        // with a capacity: a loss system, an overloaded one, rho exactly 1, long waiting rooms
        {2, 1.5, 2, 2},
        {5, 1, 3, 10},
        {4, 2, 2, 6},
        {3, 4, 1, 5},
        {10, 1, 12, 30},
        {0.001, 1, 1, 3},
        {9990, 1, 10000, 10000},
        {9990, 1, 10000, 10500},
        {12000, 1, 10000, 100000},
        {9000, 1, 10000, 100000},
        {0.5, 1, 1, 100000},
    };
    for (const Queue& q : queues) {
        SCOPED_TRACE(testing::Message() << "lambda " << q.lambda << " mu " << q.mu << " servers "
                                        << q.servers << " capacity " << q.capacity);
        const bool direct_fits = q.servers <= 30 && q.capacity <= 100;
        const QueueFigures want = direct_fits
                                      ? direct_figures(q.lambda, q.mu, q.servers, q.capacity)
                                      : log_space_figures(q.lambda, q.mu, q.servers, q.capacity);
        expect_figures(want, queue_figures(q.lambda, q.mu, q.servers, q.capacity));
    }
}

TEST(QueueFigures, TwoServersOfMu1Point5AtLambda2AreTheTextbookExample) {
    // Worked by hand: P0 = 1/5, Erlang C = 8/15, Lq = 16/15, Ls = 12/5, Wq = 8/15, Ws = 6/5.
    const QueueFigures f = queue_figures(2, 1.5, 2, 0);
    ASSERT_TRUE(f.steady);
    const double want[] = {2.0 / 3, 0.2, 8.0 / 15, 16.0 / 15, 2.4, 8.0 / 15, 1.2, 0.0};
    const double got[] = {f.rho, f.P0, f.Pw, f.Lq, f.Ls, f.Wq, f.Ws, f.Pb};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(want[i], got[i], 1e-15) << i;
}

TEST(QueueFigures, ErlangLossFormulaWithNoWaitingRoom) {
    // M/M/s/s: Pb = (a^s/s!) / sum of a^n/n!; nobody waits. a = 3, s = 3: 4.5 / 13.
    const QueueFigures f = queue_figures(3, 1, 3, 3);
    ASSERT_TRUE(f.steady);
    EXPECT_NEAR(4.5 / 13, f.Pb, 1e-15);
    EXPECT_EQ(0.0, f.Pw);
    EXPECT_EQ(0.0, f.Lq);
    EXPECT_NEAR(1.0 / 13, f.P0, 1e-15);
}

TEST(QueueFigures, NoSteadyStateOrBadArgumentsGiveNoFigures) {
    const Queue queues[] = {
        {3, 1.5, 2, 0},       // lambda = s mu
        {4, 1.5, 2, 0},       // above
        {0, 1, 1, 0},         // no arrivals
        {1, 0, 1, 0},         // no service
        {-1, 1, 1, 0},        // negative
        {1, 1, 0, 0},         // no server
        {1, 2, 10001, 0},     // too many servers
        {1, 2, 3, 2},         // a capacity below the servers
        {1, 2, 3, 100001},    // too large a capacity
        {NAN, 1, 1, 0},       // not a number
        {INFINITY, 1, 1, 5},  // not finite
        {1e300, 1e-300, 1, 5},
    };
    for (const Queue& q : queues) {
        SCOPED_TRACE(testing::Message()
                     << q.lambda << " " << q.mu << " " << q.servers << " " << q.capacity);
        EXPECT_FALSE(queue_figures(q.lambda, q.mu, q.servers, q.capacity).steady);
        EXPECT_TRUE(std::isnan(wait_over(q.lambda, q.mu, q.servers, q.capacity, 1.0)));
    }
}

// P(W > t) of an admitted arrival with a capacity, term by term: each state an arrival may find,
// times Boost's upper incomplete gamma for the departures it waits for.
double direct_wait_over(const Queue& q, double t) {
    const Real a = Real(q.lambda) / q.mu, rho = a / q.servers;
    std::vector<Real> p;
    Real term = 1;
    for (int n = 0; n <= q.capacity; ++n) {
        if (n > 0) term *= n <= q.servers ? a / n : rho;
        p.push_back(term);
    }
    Real admitted = 0, over = 0;
    for (int n = 0; n < q.capacity; ++n) {
        admitted += p[n];
        if (n >= q.servers)
            over += p[n] * boost::math::gamma_q(n - q.servers + 1.0, q.servers * q.mu * t);
    }
    return double(over / admitted);
}

TEST(WaitOver, AgreesWithTheErlangCTailAndAStateByStateSum) {
    struct Case {
        Queue q;
        double t;
        double want;  // < 0: the state-by-state sum
    };
    const double c = 8.0 / 15;  // Erlang C of lambda 2, mu 1.5, 2 servers
    const Case cases[] = {
        {{2, 1.5, 2, 0}, 0.0, c},
        {{2, 1.5, 2, 0}, 1.0, c * std::exp(-1.0)},
        {{2, 1.5, 2, 0}, 2.5, c * std::exp(-2.5)},
        {{3, 4, 1, 0}, 0.5, 0.75 * std::exp(-0.5)},
        {{3, 4, 1, 2}, 0.5, 3.0 / 7 * std::exp(-2.0)},  // M/M/1/2: one waits behind one
        {{2, 1.5, 2, 2}, 1.0, 0.0},                     // nobody waits
        {{5, 1, 3, 10}, 0.0, -1},
        {{5, 1, 3, 10}, 0.7, -1},
        {{10, 1, 12, 30}, 0.3, -1},
        {{4, 2, 2, 6}, 2.0, -1},
        {{12, 1, 10, 60}, 0.05, -1},
        {{2, 1.5, 2, 0}, 1e300, 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.q.lambda << " " << k.q.mu << " " << k.q.servers << " "
                                        << k.q.capacity << " t " << k.t);
        const double want = k.want >= 0 ? k.want : direct_wait_over(k.q, k.t);
        expect_close(want, wait_over(k.q.lambda, k.q.mu, k.q.servers, k.q.capacity, k.t), "P");
    }
    EXPECT_TRUE(std::isnan(wait_over(2, 1.5, 2, 0, -1.0)));
}

TEST(WaitOver, ALargeCapacityWaitsAsAnUnlimitedQueue) {
    // rho 0.9 at 1000 servers: a waiting room of 99,000 is never full in practice.
    for (double t : {0.0, 0.01, 0.1, 1.0}) {
        SCOPED_TRACE(t);
        expect_close(wait_over(900, 1, 1000, 0, t), wait_over(900, 1, 1000, 100000, t), "P");
    }
}

}  // namespace
