// The long runs simulated event by event: priority classes, impatient customers and a finite
// population. Their simulated intervals hold the exact figures (computed apart, in
// queueing/priority and queueing/birth_death, which their own tests check by hand), and a run
// gives the same figures on any number of threads and in any slices. The lines and the
// servers' ends they keep hold their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "longrun/customer_run.h"
#include "longrun/long_run.h"

using namespace waitline;

namespace {

struct EventCase {
    const char* name;
    std::vector<double> lambdas;  // one: no classes
    std::vector<double> mus;
    int servers;
    Preemption preemption;
    double theta;
    int capacity, population;
    uint64_t customers;
};

LongRunRequest request_of(const EventCase& c, int replications, uint64_t seed) {
    LongRunRequest r;
    r.model = c.servers > 1 ? Model::parallel : Model::single;
    r.servers = c.servers;
    r.mu = c.mus.front();
    if (c.lambdas.size() > 1) {
        r.class_lambdas = c.lambdas;
        r.class_mus = c.mus.size() > 1 ? c.mus : std::vector<double>(c.lambdas.size(), c.mus[0]);
        r.preemption = c.preemption;
        r.lambda = 0;
        for (double l : c.lambdas) r.lambda += l;
    } else {
        r.lambda = c.lambdas.front();
    }
    r.abandonment = c.theta;
    r.capacity = c.capacity;
    r.population = c.population;
    r.customers = c.customers;
    r.warm_up = c.customers / 10;
    r.replications = replications;
    r.seed = seed;
    return r;
}

const EventCase CASES[] = {
    {"Cobham M/M/1, 0.3 and 0.4", {0.3, 0.4}, {1}, 1, Preemption::none, 0, 0, 0, 200000},
    {"Cobham M/M/3, three classes", {0.6, 0.9, 0.9}, {1}, 3, Preemption::none, 0, 0, 0, 100000},
    {"preemptive M/M/1, a rate per class",
     {0.2, 0.3, 0.1},
     {1, 2, 0.5},
     1,
     Preemption::resume,
     0,
     0,
     0,
     200000},
    {"preemptive M/M/2, 0.5 and 0.5", {0.5, 0.5}, {1}, 2, Preemption::resume, 0, 0, 0, 100000},
    {"Erlang A above s mu", {4}, {1}, 3, Preemption::none, 0.5, 0, 0, 100000},
    {"Erlang A with a capacity", {1.5}, {1}, 1, Preemption::none, 0.3, 6, 0, 100000},
    {"a population of 10 on 2 servers", {0.15}, {1}, 2, Preemption::none, 0, 0, 10, 100000},
    {"Erlang A with a capacity on 3 servers", {5}, {1}, 3, Preemption::none, 0.5, 8, 0, 100000},
};

}  // namespace

// Each exact figure lies within its measure's interval, widened to 99.9 % as the other long
// runs' test does (Student t with 9 degrees of freedom: 4.781 against 2.262).
TEST(CustomerRun, TheExactFiguresLieWithinTheIntervals) {
    constexpr double WIDENING = 4.781 / 2.262;
    for (const EventCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const LongRunRequest request = request_of(c, 10, 11);
        ASSERT_TRUE(long_run_steady(request));
        const LongRunResult result = long_run(request, 4);
        int checked = 0;
        for (const MeasureSummary& s : result.measures) {
            const double exact = steady_figure(request, s.measure);
            ASSERT_TRUE(std::isfinite(exact)) << measure_name(s.measure);
            EXPECT_NEAR(s.mean, exact, WIDENING * s.half_width + 1e-12) << measure_name(s.measure);
            checked++;
        }
        EXPECT_EQ(checked, static_cast<int>(measures_of(request).size()));
    }
}

// The measures each kind reports, in their order, and the formula named.
TEST(CustomerRun, MeasuresAndFormulaOfEachKind) {
    auto names = [](const LongRunRequest& r) {
        std::string text;
        for (Measure m : measures_of(r)) text += std::string(measure_name(m)) + " ";
        return text + "| " + steady_formula(r);
    };
    EXPECT_EQ(names(request_of(CASES[0], 2, 1)),
              "Ls Lq Ws Wq rho P0 Pw Wq_c1 Ws_c1 Lq_c1 Ls_c1 Wq_c2 Ws_c2 Lq_c2 Ls_c2 | Cobham");
    EXPECT_EQ(names(request_of(CASES[3], 2, 1)),
              "Ls Lq Ws Wq rho P0 Pw Wq_c1 Ws_c1 Lq_c1 Ls_c1 Wq_c2 Ws_c2 Lq_c2 Ls_c2 | "
              "preemptive priority");
    EXPECT_EQ(names(request_of(CASES[4], 2, 1)), "Ls Lq Ws Wq rho P0 Pw Pa | Erlang A");
    EXPECT_EQ(names(request_of(CASES[5], 2, 1)), "Ls Lq Ws Wq rho P0 Pw Pb Pa | Erlang A");
    EXPECT_EQ(names(request_of(CASES[6], 2, 1)),
              "Ls Lq Ws Wq rho P0 Pw lambda_eff | finite source");
}

// Priority classes that overload the servers have no steady state and no figures, and the
// run still ends; impatient customers always settle.
TEST(CustomerRun, OverloadedClassesHaveNoSteadyState) {
    EventCase over = CASES[0];
    over.lambdas = {0.5, 0.7};
    over.customers = 2000;
    const LongRunRequest request = request_of(over, 2, 1);
    EXPECT_FALSE(long_run_steady(request));
    EXPECT_TRUE(std::isnan(steady_figure(request, Measure::Wq)));
    EXPECT_EQ(long_run(request, 1).measures.size(), measures_of(request).size());
}

TEST(CustomerRun, SameFiguresOnAnyThreadsAndInAnySlices) {
    for (const EventCase& c : CASES) {
        SCOPED_TRACE(c.name);
        EventCase small = c;
        small.customers = 5000;
        const LongRunRequest request = request_of(small, 6, 5);
        const LongRunResult one = long_run(request, 1), four = long_run(request, 4);
        for (size_t i = 0; i < one.measures.size(); i++)
            EXPECT_EQ(one.measures[i].mean, four.measures[i].mean);
        Replication whole(request, 2), sliced(request, 2);
        whole.advance(UINT64_MAX);
        while (!sliced.done()) sliced.advance(333);
        EXPECT_EQ(whole.result().values, sliced.result().values);
        EXPECT_EQ(whole.result().trace.back().mean_wait, sliced.result().trace.back().mean_wait);
    }
}

// Classes with a rate each on several servers take the run's general path (an end per server),
// which has no formula: with rates a hair apart it holds the figures of one rate, which the
// path without ends gives, and it gives the same figures on any threads and in any slices.
TEST(CustomerRun, RatesPerClassOnSeveralServersHoldTheFiguresOfOneRate) {
    for (Preemption preemption : {Preemption::none, Preemption::resume}) {
        const EventCase apart = {"M/M/3, rates apart",
                                 {0.6, 0.9, 0.9},
                                 {1, 1 + 1e-12, 1},
                                 3,
                                 preemption,
                                 0,
                                 0,
                                 0,
                                 100000};
        const LongRunRequest request = request_of(apart, 10, 17);
        EventCase one_rate = apart;
        one_rate.mus = {1};
        const LongRunRequest exact = request_of(one_rate, 10, 17);
        ASSERT_TRUE(std::isnan(steady_figure(request, Measure::Wq)));
        const LongRunResult result = long_run(request, 4);
        for (const MeasureSummary& s : result.measures)
            EXPECT_NEAR(s.mean, steady_figure(exact, s.measure), 4.781 / 2.262 * s.half_width)
                << measure_name(s.measure);
        EventCase small = apart;
        small.customers = 5000;
        const LongRunRequest short_run = request_of(small, 3, 5);
        Replication whole(short_run, 1), sliced(short_run, 1);
        whole.advance(UINT64_MAX);
        while (!sliced.done()) sliced.advance(333);
        EXPECT_EQ(whole.result().values, sliced.result().values);
    }
}

// The ends by server give the earliest server after any mix of services begun, followed and
// ended, scanned (up to 16 servers) or from a heap (above), as a sorted set of the ends does.
TEST(CustomerRun, ServerEndsGiveTheFirstToEnd) {
    for (int servers : {1, 3, 16, 17, 200}) {
        SCOPED_TRACE(servers);
        std::mt19937_64 random(static_cast<uint64_t>(servers));
        ServerEnds ends(servers);
        std::multiset<double> kept;
        std::vector<double> end_of(static_cast<size_t>(servers), INFINITY);
        double now = 0;
        for (int step = 0; step < 20000; step++) {
            const int choice = static_cast<int>(random() % 3);
            auto later = [&] { return now + std::uniform_real_distribution<double>(0, 3)(random); };
            if (static_cast<int>(kept.size()) < servers && (kept.empty() || choice == 0)) {
                const auto idle = std::find(end_of.begin(), end_of.end(), INFINITY);
                const int server = static_cast<int>(idle - end_of.begin());
                *idle = later();
                ends.set(server, *idle);
                kept.insert(*idle);
                continue;
            }
            const int server = ends.first();
            now = *kept.begin();
            ASSERT_EQ(ends.end(server), now);
            ASSERT_EQ(end_of[static_cast<size_t>(server)], now);
            kept.erase(kept.begin());
            if (choice == 1) {
                end_of[static_cast<size_t>(server)] = later();
                ends.set(server, end_of[static_cast<size_t>(server)]);
                kept.insert(end_of[static_cast<size_t>(server)]);
            } else {
                end_of[static_cast<size_t>(server)] = INFINITY;
                ends.idle(server);
            }
        }
        EXPECT_EQ(ends.end(ends.first()), kept.empty() ? INFINITY : *kept.begin());
    }
}

// A ring line holds its items in their order through growth and pushes at both ends.
TEST(CustomerRun, RingKeepsTheLineInItsOrder) {
    std::mt19937_64 random(3);
    Ring<int> ring;
    std::deque<int> kept;
    for (int step = 0; step < 20000; step++) {
        const int choice = static_cast<int>(random() % 7);
        if (choice < 4) {
            ring.push_back(step);
            kept.push_back(step);
        } else if (choice == 4) {
            ring.push_front(-step);
            kept.push_front(-step);
        } else if (!kept.empty()) {
            ASSERT_EQ(ring.pop_front(), kept.front());
            kept.pop_front();
        }
        ASSERT_EQ(ring.size(), kept.size());
        ASSERT_LE(ring.size(), ring.capacity());
        for (size_t i = 0; i < kept.size(); i += 97) ASSERT_EQ(ring[i], kept[i]);
    }
}
