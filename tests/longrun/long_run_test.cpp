/*
 * Checks simulated long runs of single, parallel and series queues against textbook figures, and
 * against themselves when threads, slices or seed change. Small builders turn a table row into a
 * request, which goes either to the threaded run that summarises replications as means with half
 * widths, or to one replication advanced by hand. Expected values come from the library's
 * steady-state functions or are worked out in the tests. Seeds are fixed, so a statistical check
 * gives the same outcome on each run; changing a seed, a customer count or a replication count can
 * move a figure across its bound.
 */
#include "longrun/long_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "queueing/mms.h"

using namespace waitline;

namespace {

// Warm-up is a tenth of the counted customers by integer division, so 7 customers get none and
// 50000 get 5000. Both stations share one rate unless the caller changes mu2 afterwards. The
// distributions keep their defaults, which the formula tests rely on to get the plain textbook
// names.
LongRunRequest request_of(Model model, double lambda, double mu, int servers, int capacity,
                          uint64_t customers, int replications, uint64_t seed) {
    LongRunRequest r;
    r.model = model;
    r.lambda = lambda;
    r.mu = r.mu2 = mu;
    r.servers = servers;
    r.capacity = capacity;
    r.customers = customers;
    r.warm_up = customers / 10;
    r.replications = replications;
    r.seed = seed;
    return r;
}

// A queue of a table of cases, and its request.
struct QueueCase {
    const char* name;
    Model model;
    double lambda, mu, mu2;  // mu2: station 2's rate in series (0: mu)
    // A capacity of 0 means no limit. Otherwise it includes the customers in service, so 5 servers
    // with capacity 5 leave nowhere to wait.
    int servers, capacity;
    // Counted customers only: the warm-up runs in addition to these.
    uint64_t customers;
};

LongRunRequest request_of(const QueueCase& c, int replications, uint64_t seed) {
    LongRunRequest r =
        request_of(c.model, c.lambda, c.mu, c.servers, c.capacity, c.customers, replications, seed);
    // A zero keeps the mu already copied to station 2, so rows of the other models can leave it at
    // 0.
    if (c.mu2 > 0) r.mu2 = c.mu2;
    return r;
}

// Each textbook figure lies within its measure's interval. The intervals are 95 % ones, so
// with the dozens checked here one in twenty would miss by chance: the check widens each to
// 99.9 % (Student t with 9 degrees of freedom: 4.781 against 2.262), which a miss of the method
// (a wrong recursion, a biased time average) still fails by far.
TEST(LongRun, TheTextbookFiguresLieWithinTheIntervals) {
    // About 2.11, so a half width of 0.10 accepts a miss of up to 0.211. The 2.262 belongs to ten
    // replications; changing the replication count passed below calls for new t values here.
    constexpr double WIDENING = 4.781 / 2.262;
    const QueueCase cases[] = {
        {"M/M/1 at rho 0.5", Model::single, 1, 2, 0, 1, 0, 40000},
        {"M/M/1 at rho 0.9", Model::single, 0.9, 1, 0, 1, 0, 200000},
        {"M/M/2, lambda 2, mu 1.5", Model::parallel, 2, 1.5, 0, 2, 0, 40000},
        {"M/M/3, lambda 2, mu 1.5", Model::parallel, 2, 1.5, 0, 3, 0, 40000},
        {"M/M/10 at rho 0.8", Model::parallel, 8, 1, 0, 10, 0, 40000},
        {"M/M/77 at rho 0.9", Model::parallel, 69.3, 1, 0, 77, 0, 40000},
        {"M/M/2/5, lambda 2, mu 1.5", Model::parallel, 2, 1.5, 0, 2, 5, 40000},
        {"M/M/5/5 (Erlang B), lambda 4, mu 1", Model::parallel, 4, 1, 0, 5, 5, 40000},
        {"M/M/1/3, lambda 1, mu 1", Model::single, 1, 1, 0, 1, 3, 40000},
        {"tandem, lambda 1, mu 1.5 and 2", Model::series, 1, 1.5, 2, 1, 0, 40000},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LongRunRequest request = request_of(c, 10, 2026);
        // The textbook figures presuppose a steady state. M/M/1/3 passes at a load of exactly 1
        // because its capacity bounds the queue.
        ASSERT_TRUE(long_run_steady(request));
        const LongRunResult result = long_run(request, 4);
        // Stops an empty or short list from passing simply because the loop below has less to
        // compare.
        ASSERT_EQ(result.measures.size(), measures_of(request).size());
        for (const MeasureSummary& s : result.measures) {
            const double expected = steady_figure(request, s.measure);
            // The tiny constant absorbs rounding where the half width is itself zero or nearly so.
            EXPECT_LE(std::abs(s.mean - expected), s.half_width * WIDENING + 1e-12)
                << measure_name(s.measure) << ": " << s.mean << " +- " << s.half_width
                << ", textbook " << expected;
        }
    }
}

TEST(LongRun, EachModelReportsItsMeasuresInOrder) {
    // Adds a space after each name, the last included, which is why the expected strings end in
    // one.
    auto names = [](const LongRunRequest& r) {
        std::string text;
        for (Measure m : measures_of(r)) text += std::string(measure_name(m)) + " ";
        return text;
    };
    EXPECT_EQ(names(request_of(Model::single, 1, 2, 1, 0, 10, 2, 1)), "Ls Lq Ws Wq rho P0 Pw ");
    // With a capacity set, Pb joins the end of the list, so the positions before it stay the same.
    // Other tests index measures by position and depend on that.
    EXPECT_EQ(names(request_of(Model::parallel, 1, 2, 3, 4, 10, 2, 1)),
              "Ls Lq Ws Wq rho P0 Pw Pb ");
    // A tandem lists five figures for each station first, then those of the whole system.
    EXPECT_EQ(names(request_of(Model::series, 1, 2, 1, 0, 10, 2, 1)),
              "Ls1 Lq1 Ws1 Wq1 rho1 Ls2 Lq2 Ws2 Wq2 rho2 Ls Ws P0 ");
}

// Over many seeds of a short run, about 95 % of the intervals hold the textbook wait.
TEST(LongRun, AboutNineteenIntervalsInTwentyHoldTheTextbookWait) {
    struct Case {
        const char* name;
        Model model;
        double lambda, mu;
        int servers;
    };
    const Case cases[] = {
        {"M/M/1 at rho 0.5", Model::single, 1, 2, 1},
        {"M/M/3 at rho 0.6", Model::parallel, 1.8, 1, 3},
    };
    // With 300 runs and a true share of 0.95, the standard error is about 0.0126, so the bounds of
    // 0.91 and 0.99 lie some three errors to each side.
    constexpr int SEEDS = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double wait = queue_figures(c.lambda, c.mu, c.servers, 0).Wq;
        int held = 0;
        for (int seed = 0; seed < SEEDS; seed++) {
            const LongRunRequest request =
                request_of(c.model, c.lambda, c.mu, c.servers, 0, 2000, 10, seed);
            // Wq is fourth in the order of both models used here; the assertion that follows
            // catches a reordering before a wrong measure is compared.
            const MeasureSummary s = long_run(request, 2).measures[3];
            ASSERT_EQ(s.measure, Measure::Wq);
            // Adds 1 for a hit. The half width is not widened here, since its real coverage is
            // what is being measured.
            held += std::abs(s.mean - wait) <= s.half_width;
        }
        const double share = static_cast<double>(held) / SEEDS;
        EXPECT_GE(share, 0.91) << held << " of " << SEEDS;
        // The upper bound matters too: intervals that are far too wide would hold the wait nearly
        // always. Between 273 and 297 hits pass.
        EXPECT_LE(share, 0.99) << held << " of " << SEEDS;
    }
}

// Compares doubles exactly, with no tolerance, so even a different order of summation between
// threads would show. A NaN differs from itself and makes the results unequal.
bool same_results(const LongRunResult& a, const LongRunResult& b) {
    // Sizes come first so that the loops can index both sides by the length of one.
    if (a.measures.size() != b.measures.size() || a.traces.size() != b.traces.size()) return false;
    for (size_t i = 0; i < a.measures.size(); i++)
        if (a.measures[i].mean != b.measures[i].mean ||
            a.measures[i].half_width != b.measures[i].half_width)
            return false;
    for (size_t r = 0; r < a.traces.size(); r++) {
        if (a.traces[r].size() != b.traces[r].size()) return false;
        for (size_t i = 0; i < a.traces[r].size(); i++)
            if (a.traces[r][i].customers != b.traces[r][i].customers ||
                a.traces[r][i].mean_wait != b.traces[r][i].mean_wait)
                return false;
    }
    return true;
}

TEST(LongRun, TheSameSeedGivesTheSameResultOnOneThreadAndOnFour) {
    const LongRunRequest requests[] = {
        request_of(Model::single, 1, 1.25, 1, 0, 20000, 12, 77),
        request_of(Model::series, 1, 1.25, 1, 0, 20000, 12, 77),
        request_of(Model::parallel, 1, 1.25, 2, 0, 20000, 12, 77),
        request_of(Model::parallel, 60, 1, 70, 0, 20000, 12, 77),  // the servers in a heap
    };
    for (const LongRunRequest& request : requests) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(request.model) << " with "
                                        << request.servers << " servers");
        const LongRunResult one = long_run(request, 1);
        EXPECT_TRUE(same_results(one, long_run(request, 4)));
        // The counterpart of the check above: a run that ignored its seed would also agree with
        // itself on any number of threads.
        LongRunRequest other = request;
        other.seed = 78;
        EXPECT_FALSE(same_results(one, long_run(other, 4)));
    }
}

// The page runs a replication in slices between frames: any slicing gives the very same result.
TEST(LongRun, AReplicationRunInSlicesEndsAsOneRunWhole) {
    // servers with a capacity (a sorted line), 70 servers (a heap), one server, the tandem
    const LongRunRequest requests[] = {request_of(Model::parallel, 3, 1, 4, 9, 50000, 2, 5),
                                       request_of(Model::parallel, 60, 1, 70, 0, 50000, 2, 5),
                                       request_of(Model::single, 0.9, 1, 1, 0, 50000, 2, 5),
                                       request_of(Model::series, 0.9, 1, 1, 0, 50000, 2, 5)};
    for (const LongRunRequest& request : requests) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(request.model) << " with "
                                        << request.servers << " servers");
        // The second argument is the replication's index. Both objects take the same one, so that
        // they draw the same random numbers.
        Replication whole(request, 1);
        // Returns the customers actually run, warm-up included: 50000 counted plus 5000. Asking
        // for more than remain is allowed and stops at the end.
        EXPECT_EQ(whole.advance(UINT64_MAX), 55000u);
        EXPECT_TRUE(whole.done());
        Replication sliced(request, 1);
        uint64_t slices = 0;
        while (!sliced.done()) slices += sliced.advance(777) > 0;
        // The division rounds up: 70 slices of 777 cover 54390 customers, and a 71st runs the last
        // 610.
        EXPECT_EQ(slices, (55000 + 776) / 777);
        // Advancing a finished replication runs nothing and reports 0.
        EXPECT_EQ(sliced.advance(10), 0u);
        const ReplicationResult a = whole.result(), b = sliced.result();
        EXPECT_EQ(a.values, b.values);
        ASSERT_EQ(a.trace.size(), static_cast<size_t>(TRACE_POINTS));
        ASSERT_EQ(b.trace.size(), a.trace.size());
        // The trace counts customers from the end of the warm-up, hence 50000 and not 55000.
        EXPECT_EQ(a.trace.back().customers, 50000u);
        EXPECT_EQ(b.trace.back().mean_wait, a.trace.back().mean_wait);
        // The last trace point is the running mean over all counted customers, so it must equal Wq
        // exactly. This holds for the tandem as well, whose Wq entry is filled although its list
        // of measures leaves it out.
        EXPECT_EQ(a.values[static_cast<int>(Measure::Wq)], a.trace.back().mean_wait);
    }
}

TEST(LongRun, TheTraceHasAPointPerCustomerInAShortRunAndTenReplicationsAtMost) {
    // Seven customers give a warm-up of 0, so the trace starts at the first customer. Twelve
    // replications exceed the number traced, which exercises the cap.
    const LongRunResult result = long_run(request_of(Model::single, 1, 2, 1, 0, 7, 12, 3), 2);
    ASSERT_EQ(result.traces.size(), static_cast<size_t>(TRACED_REPLICATIONS));
    ASSERT_EQ(result.traces[0].size(), 7u);
    for (uint64_t i = 0; i < 7; i++) EXPECT_EQ(result.traces[0][i].customers, i + 1);
}

// Without a steady state the run still goes ahead, and the queue keeps growing.
TEST(LongRun, AnUnstableQueueGrowsWithoutEnd) {
    // Taken by value because the list's elements are const and the series case is altered in the
    // body.
    for (LongRunRequest request : {request_of(Model::single, 1.2, 1, 1, 0, 100000, 2, 9),
                                   request_of(Model::parallel, 2.2, 1, 2, 0, 100000, 2, 9),
                                   request_of(Model::series, 1, 2, 1, 0, 100000, 2, 9)}) {
        // Overloads station 2 alone: arrivals at rate 1 against 0.9, while station 1 stays at half
        // load.
        if (request.model == Model::series) request.mu2 = 0.9;
        SCOPED_TRACE(static_cast<int>(request.model));
        EXPECT_FALSE(long_run_steady(request));
        const LongRunResult result = long_run(request, 2);
        for (const std::vector<TracePoint>& trace : result.traces) {
            const double early = trace[TRACE_POINTS / 10 - 1].mean_wait;
            const double late = trace.back().mean_wait;
            // The trace is a running mean and the queue has already grown through 10000 warm-up
            // customers. If waits rise linearly and the points are evenly spaced, the means at
            // 10000 and 100000 customers stand as 15000 to 60000, a ratio of 4, so 3 leaves some
            // room.
            EXPECT_GT(late, 3 * early) << early << " then " << late;
        }
    }
    // A load of 2 is still steady with a capacity, because a full queue turns customers away.
    EXPECT_TRUE(long_run_steady(request_of(Model::single, 2, 1, 1, 5, 10, 2, 1)));
}

// Every time average is one over the station's own window (from the start of the count to its
// last departure counted), so that a busy share lies within [0, 1] and Ls >= Lq >= 0 also where
// the queue grows without end; station 2 behind an unstable station 1 is fed at station 1's mu.
TEST(LongRun, TimeAveragesAreOverTheStationsOwnWindowAlsoWithoutASteadyState) {
    struct Case {
        QueueCase queue;
        double rho2, Ls2, Lq2;  // station 2 fed at rate mu: M/M/1 at mu (NAN: not checked)
    };
    // In the first row station 1 serves at 1 and station 2 at 3, so rho2 is 1/3, Ls2 is
    // (1/3)/(2/3) = 0.5 and Lq2 is 0.5 - 1/3 = 1/6. The arrival rate of 2 plays no part.
    const Case cases[] = {
        {{"series, station 1 unstable", Model::series, 2, 1, 3, 1, 0, 10000},
         1.0 / 3,
         0.5,
         1.0 / 6},
        {{"series, station 1 far from steady", Model::series, 1, 0.01, 1, 1, 0, 1000},
         0.01,
         0.01 / 0.99,
         0.0001 / 0.99},
        {{"series, station 2 unstable", Model::series, 1, 2, 0.9, 1, 0, 10000}, NAN, NAN, NAN},
        {{"one server, unstable", Model::single, 2, 1, 0, 1, 0, 10000}, NAN, NAN, NAN},
        {{"one server, far from steady", Model::single, 1, 0.01, 0, 1, 0, 1000}, NAN, NAN, NAN},
        {{"three servers, unstable", Model::parallel, 5, 1, 0, 3, 0, 10000}, NAN, NAN, NAN},
        {{"servers with a capacity", Model::parallel, 5, 1, 0, 3, 4, 10000}, NAN, NAN, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.name);
        const LongRunRequest request = request_of(c.queue, 4, 1);
        // Replications are examined one by one, since a mean over them could hide a single share
        // above 1.
        for (int r = 0; r < request.replications; r++) {
            Replication replication(request, r);
            while (!replication.done()) replication.advance(1 << 20);
            const ReplicationResult result = replication.result();
            // Looks a value up by its enum value, not by its position in the reported list.
            auto value = [&](Measure m) { return result.values[static_cast<int>(m)]; };
            const bool series = request.model == Model::series;
            for (Measure share :
                 series ? std::vector<Measure>{Measure::rho1, Measure::rho2, Measure::P0}
                        : std::vector<Measure>{Measure::rho, Measure::P0}) {
                // A NaN fails this comparison as well, so the share must also have been computed.
                EXPECT_GE(value(share), 0) << measure_name(share);
                EXPECT_LE(value(share), 1) << measure_name(share);
            }
            for (auto [Ls, Lq] :
                 series ? std::vector<std::pair<Measure, Measure>>{{Measure::Ls1, Measure::Lq1},
                                                                   {Measure::Ls2, Measure::Lq2}}
                        : std::vector<std::pair<Measure, Measure>>{{Measure::Ls, Measure::Lq}}) {
                EXPECT_GE(value(Lq), 0) << measure_name(Lq);
                EXPECT_GE(value(Ls), value(Lq)) << measure_name(Ls);
            }
            // Only the first two rows go further; the others have no station 2 or one without
            // steady figures.
            if (std::isnan(c.rho2)) continue;
            EXPECT_NEAR(value(Measure::rho2), c.rho2, 0.1 * c.rho2);
            EXPECT_NEAR(value(Measure::Ls2), c.Ls2, 0.2 * c.Ls2);
            // The fixed 0.01 carries the second row, where Lq2 is about 0.0001 and a purely
            // relative margin would be far too tight. In the first row the margin is about 0.093.
            EXPECT_NEAR(value(Measure::Lq2), c.Lq2, 0.5 * c.Lq2 + 0.01);
        }
    }
}

}  // namespace

namespace {

// A refused text is recorded as a failure but does not stop the test, as a fatal assertion cannot
// be used in a function that returns a value. The same option name is passed for arrivals too.
Distribution distribution_of(const char* text) {
    const DistributionReading r = read_distribution(text, "--service");
    EXPECT_TRUE(r.ok) << r.refusal;
    return r.distribution;
}

// One case per family of service times at one server with Poisson arrivals: the
// Pollaczek-Khinchine figures (Lq = rho^2 (1 + cs^2) / (2 (1 - rho)) and Little's law, worked
// here) lie within the intervals widened to 99.9 %, as in the textbook test above. Then times
// whose CV is 1 but are not named exponential: Allen-Cunneen is then exact, and the M/M/s
// figures hold.
TEST(LongRun, TimesOfEveryFamilyGiveTheirFormulasFigures) {
    constexpr double WIDENING = 4.781 / 2.262;
    struct Case {
        const char* arrivals;
        const char* service;
        Model model;
        double lambda, mu;
        int servers;
        const char* formula;
    };
    // The formula follows from the named family and the server count, not from the CV alone:
    // erlang:1 arrivals at one server get Allen-Cunneen, while a parallel model with one server
    // still gets Pollaczek-Khinchine.
    const Case cases[] = {
        {"exponential", "deterministic", Model::single, 0.8, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "erlang:2", Model::single, 0.8, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "erlang:20", Model::single, 0.7, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "gamma:0.5", Model::single, 0.7, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "lognormal:0.8", Model::single, 0.6, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "hyperexponential:2", Model::single, 0.6, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "uniform:0.5", Model::single, 0.8, 1, 1, "Pollaczek-Khinchine"},
        {"exponential", "gamma:1.5", Model::parallel, 0.5, 1, 1, "Pollaczek-Khinchine"},
        {"erlang:1", "exponential", Model::single, 0.8, 1, 1, "Allen-Cunneen approximation"},
        {"gamma:1", "hyperexponential:1", Model::parallel, 2, 1, 3, "Allen-Cunneen approximation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arrivals << " " << c.service << " on " << c.servers);
        LongRunRequest request =
            request_of(c.model, c.lambda, c.mu, c.servers, 0, 200000, 10, 2029);
        request.arrivals = distribution_of(c.arrivals);
        request.service = distribution_of(c.service);
        EXPECT_STREQ(steady_formula(request), c.formula);
        const double rho = c.lambda / (c.servers * c.mu);
        const double cs2 = squared_cv(request.service);
        const bool exact = std::string(c.formula) == "Pollaczek-Khinchine";
        const QueueFigures mms = queue_figures(c.lambda, c.mu, c.servers, 0);
        // For deterministic services at lambda 0.8 and mu 1, cs2 is 0 and Lq is 0.64 / 0.4 = 1.6,
        // which gives Wq 2, Ws 3 and Ls 2.4.
        const double Lq = exact ? rho * rho * (1 + cs2) / (2 * (1 - rho)) : mms.Lq;
        const LongRunResult result = long_run(request, 4);
        for (const MeasureSummary& s : result.measures) {
            // Stays NaN for a measure the formula gives no figure for.
            double expected = NAN;
            switch (s.measure) {
                case Measure::Lq: expected = Lq; break;
                case Measure::Wq: expected = Lq / c.lambda; break;
                case Measure::Ws: expected = Lq / c.lambda + 1 / c.mu; break;
                case Measure::Ls: expected = Lq + c.lambda / c.mu; break;
                case Measure::rho: expected = rho; break;
                case Measure::P0: expected = exact ? 1 - rho : NAN; break;
                // Poisson arrivals see the queue as it is on average over time, so the chance of
                // waiting at one server equals its busy share.
                case Measure::Pw: expected = exact ? rho : NAN; break;
                default: break;
            }
            const double formula = steady_figure(request, s.measure);
            // Where no figure is expected the library must return NaN too, and the simulated mean
            // is left unchecked.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(formula)) << measure_name(s.measure);
                continue;
            }
            EXPECT_NEAR(formula, expected, 1e-12 * expected) << measure_name(s.measure);
            EXPECT_LE(std::abs(s.mean - expected), s.half_width * WIDENING)
                << measure_name(s.measure) << ": " << s.mean << " +- " << s.half_width
                << ", formula " << expected;
        }
    }
}

// Even gaps into even services never wait; the arrivals' distribution is the one drawn from.
TEST(LongRun, EvenArrivalsAtAnEvenServerNeverWait) {
    LongRunRequest request = request_of(Model::single, 0.8, 1, 1, 0, 10000, 2, 1);
    // Gaps of 1.25 against services of 1 leave the server idle for 0.25 before each arrival, so
    // the wait is exactly 0.
    request.arrivals = request.service = distribution_of("deterministic");
    const LongRunResult result = long_run(request, 1);
    EXPECT_EQ(result.measures[3].measure, Measure::Wq);
    EXPECT_EQ(result.measures[3].mean, 0);
    EXPECT_NEAR(result.measures[4].mean, 0.8, 1e-3);  // rho, over a window a little longer
}

// A tandem, or a capacity, with other times has no formula: no figure and no formula's name.
TEST(LongRun, NoFormulaForATandemOrACapacityWithOtherTimes) {
    LongRunRequest tandem = request_of(Model::series, 1, 2, 1, 0, 1000, 2, 1);
    EXPECT_STREQ(steady_formula(tandem), "tandem");
    // Changing one of the tandem's distributions is enough to lose the formula.
    tandem.service2 = distribution_of("erlang:2");
    EXPECT_STREQ(steady_formula(tandem), "");
    EXPECT_TRUE(std::isnan(steady_figure(tandem, Measure::Wq1)));
    LongRunRequest capacity = request_of(Model::parallel, 3, 1, 2, 5, 1000, 2, 1);
    EXPECT_STREQ(steady_formula(capacity), "M/M/s/K");
    capacity.arrivals = distribution_of("uniform:0.2");
    EXPECT_STREQ(steady_formula(capacity), "");
    EXPECT_TRUE(std::isnan(steady_figure(capacity, Measure::Ls)));
    // One server with the default arrivals would otherwise qualify for Pollaczek-Khinchine, but a
    // load of 2 with no capacity has no steady state.
    LongRunRequest unstable = request_of(Model::single, 2, 1, 1, 0, 1000, 2, 1);
    unstable.service = distribution_of("deterministic");
    EXPECT_STREQ(steady_formula(unstable), "");
}

}  // namespace
