#include "longrun/output_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "queueing/mms.h"

using namespace waitline;

namespace {

LongRunRequest request_of(Model model, double lambda, double mu, int servers, int capacity,
                          uint64_t customers, uint64_t warm_up, int replications, uint64_t seed) {
    LongRunRequest r;
    r.model = model;
    r.lambda = lambda;
    r.mu = r.mu2 = mu;
    r.servers = servers;
    r.capacity = capacity;
    r.customers = customers;
    r.warm_up = warm_up;
    r.replications = replications;
    r.seed = seed;
    return r;
}

// MSER(d) of a hand-worked series, summed directly.
double mser_by_hand(const std::vector<double>& x, size_t d) {
    double mean = 0;
    for (size_t i = d; i < x.size(); i++) mean += x[i];
    mean /= static_cast<double>(x.size() - d);
    double squares = 0;
    for (size_t i = d; i < x.size(); i++) squares += (x[i] - mean) * (x[i] - mean);
    const double rest = static_cast<double>(x.size() - d);
    return squares / (rest * rest);
}

TEST(OutputAnalysis, MserCutsASeriesWhereItsTransientEnds) {
    // 40 batch means falling from 20 towards 1, then 360 that alternate about 1.
    std::vector<double> x;
    for (int i = 0; i < 40; i++) x.push_back(1 + 19 * std::exp(-i / 10.0));
    for (int i = 0; i < 360; i++) x.push_back(i % 2 ? 1.2 : 0.8);
    const uint64_t d = mser_truncation(x);
    EXPECT_GE(d, 30u);
    EXPECT_LE(d, 41u);
    // It is the minimum over d = 0 ... n/2 by the formula summed directly.
    for (size_t other = 0; other <= x.size() / 2; other++)
        EXPECT_LE(mser_by_hand(x, d), mser_by_hand(x, other) * (1 + 1e-12)) << other;

    // A level start is not cut; a tie goes to the smaller d; a series too short has nothing.
    std::vector<double> level(100, 2.0);
    level[99] = 3;
    EXPECT_EQ(mser_truncation(level), 0u);
    EXPECT_EQ(mser_truncation(std::vector<double>{5, 1, 1, 1}), 1u);  // d = 1 and 2 give 0
    EXPECT_EQ(mser_truncation(std::vector<double>{7}), 0u);

    // On waits: batches of 5, the cut in customers.
    std::vector<double> waits(5 * x.size());
    for (size_t i = 0; i < waits.size(); i++) waits[i] = x[i / 5];
    const std::vector<double> means = batch_means(waits, 5);
    ASSERT_EQ(means.size(), x.size());
    for (size_t i = 0; i < x.size(); i++) EXPECT_NEAR(means[i], x[i], 1e-12) << i;
    EXPECT_EQ(mser5_warm_up(waits), 5 * d);
    waits.resize(waits.size() - 2);  // a last batch not full is left out
    EXPECT_EQ(batch_means(waits, 5).size(), x.size() - 1);
}

// The log of each customer's wait agrees with the engine's own sum of the waits, in every model,
// and the mean over replications does not depend on the threads.
TEST(OutputAnalysis, TheWaitsFromTheStartAreTheRunsOwnWaits) {
    const LongRunRequest cases[] = {
        request_of(Model::single, 0.9, 1, 1, 0, 3000, 500, 3, 11),
        request_of(Model::series, 0.8, 1, 1, 0, 3000, 500, 3, 12),
        request_of(Model::parallel, 1.8, 1, 2, 0, 3000, 500, 3, 13),
        request_of(Model::parallel, 1.8, 1, 2, 4, 3000, 500, 3, 14),
    };
    for (const LongRunRequest& request : cases) {
        SCOPED_TRACE(static_cast<int>(request.model) * 10 + request.capacity);
        const std::vector<double> waits = mean_waits_from_start(request, 1);
        ASSERT_EQ(waits.size(), 3000u);
        EXPECT_EQ(waits[0], 0.0);  // the first customer finds the queue empty
        EXPECT_EQ(mean_waits_from_start(request, 3), waits);
        // The same customers counted from the start, with no warm-up.
        LongRunRequest whole = request;
        whole.warm_up = 0;
        std::vector<ReplicationResult> runs = run_replications_from(whole, 0, 3, 1, {});
        double wait = 0, admitted_share = 0;
        for (const ReplicationResult& r : runs) {
            const double admitted = 1 - r.values[static_cast<int>(Measure::Pb)];
            wait += r.values[static_cast<int>(Measure::Wq)] * admitted;
            admitted_share += admitted;
        }
        double sum = 0;
        for (double w : waits) sum += w;
        EXPECT_NEAR(sum / 3000, wait / 3, 1e-9 * (1 + wait));
        EXPECT_GT(admitted_share, 0);
    }
    // At most a million customers are kept.
    EXPECT_EQ(MSER_MOST_CUSTOMERS, 1000000u);
}

TEST(OutputAnalysis, WelchsMovingAverageShrinksItsWindowAtTheStart) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 10};
    // half 1: [1], [1..3], [2..4], ..., [4..6]; the last value has no full window
    EXPECT_EQ(centred_moving_average(x, 1), (std::vector<double>{1, 2, 3, 4, 5, 7}));
    // half 2: [1], [1..3], [1..5], [2..6], [3..7]
    EXPECT_EQ(centred_moving_average(x, 2), (std::vector<double>{1, 2, 3, 4, 5.6}));
    EXPECT_TRUE(centred_moving_average(x, 7).empty());
    // Over a long series the running sum stays the direct mean.
    std::vector<double> long_series(100000);
    for (size_t i = 0; i < long_series.size(); i++) long_series[i] = std::sin(i * 0.001) * 1e3;
    const std::vector<double> smoothed = centred_moving_average(long_series, 50);
    ASSERT_EQ(smoothed.size(), long_series.size() - 50);
    for (size_t i : {size_t{10}, size_t{49999}, size_t{99949}}) {
        const size_t lo = i < 50 ? 0 : i - 50, hi = i < 50 ? 2 * i + 1 : i + 51;
        double sum = 0;
        for (size_t k = lo; k < hi; k++) sum += long_series[k];
        EXPECT_NEAR(smoothed[i], sum / static_cast<double>(hi - lo), 1e-9) << i;
    }
    EXPECT_EQ(welch_half_window(1000000), 5000u);
    EXPECT_EQ(welch_half_window(10), 1u);
}

// A run to a precision stops at the first round that reaches it, and its figures are those of a
// run of as many replications.
TEST(OutputAnalysis, APrecisionRunEqualsARunOfTheReplicationsItReached) {
    const LongRunRequest request = request_of(Model::single, 0.8, 1, 1, 0, 2000, 200, 10, 5);
    const PrecisionRun run = long_run_to_precision(request, 0.05, MOST_REPLICATIONS, 3);
    ASSERT_TRUE(run.reached);
    EXPECT_GT(run.replications, 10);
    LongRunRequest direct = request;
    direct.replications = run.replications;
    const LongRunResult expected = long_run(direct, 2);
    ASSERT_EQ(run.result.measures.size(), expected.measures.size());
    for (size_t i = 0; i < expected.measures.size(); i++) {
        EXPECT_EQ(run.result.measures[i].mean, expected.measures[i].mean);
        EXPECT_EQ(run.result.measures[i].half_width, expected.measures[i].half_width);
    }
    EXPECT_TRUE(precision_reached(run.result.measures, 0.05));
    // The replications before the last round did not reach it (the round was needed).
    LongRunRequest fewer = request;
    fewer.replications = 10;
    EXPECT_FALSE(precision_reached(long_run(fewer, 2).measures, 0.05));

    // A limit that comes first ends the run unreached, with the figures of the limit.
    const PrecisionRun limited = long_run_to_precision(request, 0.001, 25, 2);
    EXPECT_FALSE(limited.reached);
    EXPECT_EQ(limited.replications, 25);

    // Rounds: as many as the widest interval asks, at least a tenth more, at most the limit;
    // a mean of 0 asks nothing.
    const std::vector<MeasureSummary> twice = {{Measure::Wq, 1, 0.2}, {Measure::Pb, 0, 0.5}};
    EXPECT_FALSE(precision_reached(twice, 0.1));
    EXPECT_EQ(next_round(10, twice, 0.1, 10000), 40);
    EXPECT_EQ(next_round(10, twice, 0.1, 30), 30);
    EXPECT_EQ(next_round(100, {{Measure::Wq, 1, 0.101}}, 0.1, 10000), 110);
    EXPECT_TRUE(precision_reached({{Measure::Wq, -2, 0.2}, {Measure::Pb, 0, 0.5}}, 0.1));
    // The customers in all, warm-ups included, limit the replications.
    EXPECT_EQ(replications_within(request, 22000), 10);
    EXPECT_EQ(replications_within(request, 21999), 9);
    EXPECT_EQ(replications_within(request, 100000000000ull), MOST_REPLICATIONS);
}

TEST(OutputAnalysis, BatchMeansIntervalsCoverTheTextbookFigures) {
    // M/M/1 at rho 0.5 and M/M/2 at rho 0.75: one long replication in 20 batches.
    const LongRunRequest cases[] = {
        request_of(Model::single, 1, 2, 1, 0, 400000, 10000, 2, 2027),
        request_of(Model::parallel, 3, 2, 2, 0, 400000, 10000, 2, 2028),
    };
    for (const LongRunRequest& request : cases) {
        SCOPED_TRACE(request.servers);
        const BatchRun run = long_run_in_batches(request, 20);
        ASSERT_EQ(run.result.measures.size(), measures_of(request).size());
        // Widened to 99.9 % (t with 19 degrees of freedom: 3.883 against 2.093), as the other
        // interval tests do: a wrong batch or count still misses by far.
        for (const MeasureSummary& s : run.result.measures) {
            const double expected = steady_figure(request, s.measure);
            EXPECT_GT(s.half_width, 0) << measure_name(s.measure);
            EXPECT_LE(std::abs(s.mean - expected), s.half_width * 3.883 / 2.093)
                << measure_name(s.measure) << ": " << s.mean << " +- " << s.half_width
                << ", textbook " << expected;
        }
        EXPECT_TRUE(batches_independent(run.lag1, 20)) << run.lag1;
        ASSERT_EQ(run.result.traces.size(), 1u);
        EXPECT_EQ(run.result.traces[0].size(), 20u);
        EXPECT_EQ(run.result.traces[0].back().customers, 400000u);
    }
    // Batches far too short for M/M/1 at rho 0.95 are correlated.
    const BatchRun short_batches =
        long_run_in_batches(request_of(Model::single, 0.95, 1, 1, 0, 20000, 1000, 2, 3), 1000);
    EXPECT_FALSE(batches_independent(short_batches.lag1, 1000)) << short_batches.lag1;
    // The half width uses t with batches - 1 degrees of freedom: as a run of that many
    // replications summarises.
    EXPECT_EQ(lag1_autocorrelation(std::vector<double>{1, 2, 3, 4}), 0.25);
    EXPECT_EQ(lag1_autocorrelation(std::vector<double>{3, 3, 3}), 0.0);
    EXPECT_TRUE(batches_independent(0.3, 100));
    EXPECT_FALSE(batches_independent(0.31, 100));
}

TEST(OutputAnalysis, TheRelaxationTimeSaysWhenARunIsTooShortToSettle) {
    struct Case {
        LongRunRequest request;
        double time;  // 1 / (s mu (1 - sqrt(rho))^2), worked by hand
        bool settles;
    };
    const double root99 = 1 - std::sqrt(0.99), root5 = 1 - std::sqrt(0.5);
    const double root8 = 1 - std::sqrt(0.8);
    const Case cases[] = {
        {request_of(Model::single, 0.99, 1, 1, 0, 10000, 1000, 10, 1), 1 / (root99 * root99),
         false},
        {request_of(Model::single, 1, 2, 1, 0, 1000000, 100000, 10, 1), 1 / (2 * root5 * root5),
         true},
        {request_of(Model::parallel, 4, 1, 5, 0, 1000000, 100000, 10, 1), 1 / (5 * root8 * root8),
         true},
        // the slower of the stations: station 2 at rho 0.8
        {request_of(Model::series, 0.8, 2, 1, 0, 1000, 100, 10, 1), 1 / (root8 * root8), true},
    };
    LongRunRequest series = cases[3].request;
    series.mu2 = 1;
    for (const Case& c : cases) {
        LongRunRequest request = c.request.model == Model::series ? series : c.request;
        SCOPED_TRACE(request.lambda);
        const Relaxation r = relaxation_of(request);
        ASSERT_TRUE(r.known);
        EXPECT_NEAR(r.time, c.time, 1e-9 * c.time);
        EXPECT_NEAR(r.customers, request.lambda * c.time, 1e-9 * c.time);
        EXPECT_EQ(run_settles(request, r), c.settles);
    }
    // At rho 0.99 about 39,000 customers arrive in a relaxation time; at rho 0.5 about 6.
    EXPECT_NEAR(relaxation_of(cases[0].request).customers, 39401, 1);
    EXPECT_NEAR(relaxation_of(cases[1].request).customers, 5.83, 0.01);
    // Times that are not exponential: (ca^2 + cs^2) / 2 as much; M/D/1 at rho 0.99 half.
    LongRunRequest deterministic = cases[0].request;
    deterministic.service = {Family::deterministic, 0, 1};
    EXPECT_NEAR(relaxation_of(deterministic).time, 0.5 / (root99 * root99), 1e-9 / root99);
    deterministic.arrivals = {Family::hyperexponential, 2, 1};
    EXPECT_NEAR(relaxation_of(deterministic).time, 2.0 / (root99 * root99), 1e-9 / root99);
    // A short warm-up alone is too short.
    LongRunRequest short_warm_up = cases[1].request;
    short_warm_up.warm_up = 5;
    EXPECT_FALSE(run_settles(short_warm_up, relaxation_of(short_warm_up)));
    // No figure with a capacity or without a steady state.
    EXPECT_FALSE(relaxation_of(request_of(Model::single, 1, 2, 1, 5, 10, 1, 10, 1)).known);
    EXPECT_FALSE(relaxation_of(request_of(Model::single, 2, 1, 1, 0, 10, 1, 10, 1)).known);
    LongRunRequest impatient = request_of(Model::single, 2, 1, 1, 0, 10, 1, 10, 1);
    impatient.abandonment = 0.5;  // steady at rho 2, where the rule says nothing
    EXPECT_FALSE(relaxation_of(impatient).known);
}

}  // namespace
