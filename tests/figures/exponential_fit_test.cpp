// The textbook chi-square test of exponentiality against examples worked out by hand; for
// df = 2 the chi-square distribution is exponential, so the p-value is exp(-chi/2) and the
// critical value -2 ln 0.05.
#include "figures/exponential_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figures/hand_timetables.h"

using namespace waitline;

namespace {

// 20 values summing to 20: the rate is 1 and the boundaries of the 4 classes are
// -ln(3/4) = 0.2877, ln 2 = 0.6931 and ln 4 = 1.3863.
struct HandExample {
    const char* what;
    std::vector<double> values;
    // Counts per class from the lowest class up; they add up to the 20 values.
    std::vector<int> observed;
    double chi_square;  // sum of (O - 5)^2 / 5
    bool reject;
};

// With 20 values in 4 equally likely classes, 5 are expected in each. The sums give 12 / 5 = 2.4,
// below the critical 5.99, and 108 / 5 = 21.6, above it, so the two examples cover both verdicts.
// A changed value must keep the sum at 20, or the rate and the boundaries move.
const HandExample HAND_EXAMPLES[] = {
    {"counts 8 4 4 4",
     {0, 0.1, 0.1, 0.2, 0.2, 0.2, 0.25, 0.25, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.3, 2, 3, 3.6, 4},
     {8, 4, 4, 4},
     (9 + 1 + 1 + 1) / 5.0,
     false},
    {"counts 14 2 2 2",
     {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1,
      0.1, 0.1, 0.1, 0.1, 0.5, 0.5, 1.0, 1.0, 7.8, 7.8},
     {14, 2, 2, 2},
     (81 + 9 + 9 + 9) / 5.0,
     true},
};

TEST(ExponentialFit, TwentyValuesInFourClassesAsWorkedOutByHand) {
    for (const HandExample& e : HAND_EXAMPLES) {
        SCOPED_TRACE(e.what);
        const ExponentialFit fit = exponential_fit(e.values);
        ASSERT_TRUE(fit.tested);
        EXPECT_EQ(fit.n, 20);
        EXPECT_NEAR(fit.rate, 1.0, 1e-12);
        EXPECT_EQ(fit.classes, 4);
        EXPECT_EQ(fit.observed, e.observed);
        EXPECT_NEAR(fit.chi_square, e.chi_square, 1e-12);
        // 4 classes less 1, less another for the rate estimated from the same values.
        EXPECT_EQ(fit.df, 2);
        EXPECT_NEAR(fit.critical_5, -2 * std::log(0.05), 1e-9);  // 5.991465
        // exp(-1.2) is about 0.30 for the first example, exp(-10.8) about 0.00002 for the second.
        EXPECT_NEAR(fit.p_value, std::exp(-e.chi_square / 2), 1e-12);
        EXPECT_EQ(fit.reject, e.reject);
    }
}

TEST(ExponentialFit, FifteenValuesMakeThreeClassesAndOneDegreeOfFreedom) {
    const std::vector<double> values(15, 2.0);  // all in the middle class: (1.22, 3.30]
    const ExponentialFit fit = exponential_fit(values);
    ASSERT_TRUE(fit.tested);
    EXPECT_EQ(fit.classes, 3);
    EXPECT_EQ(fit.observed, (std::vector<int>{0, 15, 0}));
    EXPECT_DOUBLE_EQ(fit.chi_square, 30.0);  // (25 + 100 + 25) / 5
    EXPECT_EQ(fit.df, 1);
    EXPECT_NEAR(fit.critical_5, 3.841459, 1e-6);  // the table's value
    // With 1 degree of freedom the statistic is the square of a standard normal, so its upper tail
    // is erfc(sqrt(chi / 2)).
    EXPECT_NEAR(fit.p_value, std::erfc(std::sqrt(30.0 / 2)), 1e-15);
    EXPECT_TRUE(fit.reject);
}

TEST(ExponentialFit, TooFewValuesOrASumOf0GiveNoStatistic) {
    // 14 is one short of the smallest tested size used above. Its rate is still known, 14 / 42,
    // whereas an empty or all-zero series has a sum of 0 to divide by and so no rate.
    const struct {
        const char* what;
        std::vector<double> values;
        bool rate_known;
    } cases[] = {
        {"14 values", std::vector<double>(14, 3.0), true},
        {"no values", {}, false},
        {"20 values of 0", std::vector<double>(20, 0.0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ExponentialFit fit = exponential_fit(c.values);
        EXPECT_FALSE(fit.tested);
        EXPECT_EQ(fit.rate_known, c.rate_known);
        EXPECT_TRUE(fit.observed.empty());
    }
}

TEST(ExponentialFit, AValueOf0FallsInTheFirstClass) {
    // The sum is 19, so the rate is 20 / 19 and the first boundary 0.2877 * 0.95 = 0.273. The ones
    // lie above it, which leaves the 0 alone in the first class.
    std::vector<double> values(19, 1.0);
    values.push_back(0.0);
    const ExponentialFit fit = exponential_fit(values);
    // Must come before front(), which is undefined on the empty vector of an untested fit.
    ASSERT_TRUE(fit.tested);
    EXPECT_EQ(fit.observed.front(), 1);
}

TEST(ExponentialFit, TheSeriesOfARunAreTheSortedGapsAndTheDurationsServed) {
    const std::vector<NamedValues> series = fit_series_of_run(HAND_MODEL_3);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].name, "gaps");
    EXPECT_EQ(series[0].values, (std::vector<double>{0, 1, 2}));  // arrivals 0, 0, 1, 3
    EXPECT_EQ(series[1].name, "server1");
    // Service start to release in timetable order, not sorted: customer 1 from 0 to 4, then
    // customer 4 from 4 to 6.
    EXPECT_EQ(series[1].values, (std::vector<double>{4, 2}));
    EXPECT_EQ(series[2].name, "server2");
    EXPECT_EQ(series[2].values, (std::vector<double>{3, 5}));

    const std::vector<NamedValues> stations = fit_series_of_run(HAND_MODEL_2);
    ASSERT_EQ(stations.size(), 3u);
    // Gaps between arrivals at station 1 (0, 1, 2); the arrivals at station 2 (2, 4, 5) would give
    // 2 and 1.
    EXPECT_EQ(stations[0].values, (std::vector<double>{1, 1}));
    EXPECT_EQ(stations[1].name, "station1");
    EXPECT_EQ(stations[2].values, (std::vector<double>{1, 3, 1}));
}

TEST(ExponentialFit, CsvHasTheFixedHeaderAndLeavesATooSmallSeriesBlank) {
    // Arrivals 1, 2, 6, 7 make three gaps with sum 6, hence 3 / 6 = 0.5; the time before the first
    // arrival is no gap. The durations give 4 / 10. The rate is printed even though the test's own
    // columns stay blank.
    EXPECT_EQ(fit_table(HAND_MODEL_1, true),
              "series,n,classes,rate,chi_square,df,critical_5,p_value,verdict\n"
              "gaps,3,,0.5,,,,,too few values\n"
              "station1,4,,0.40000000000000002,,,,,too few values\n");
}

// Values rounded to whole ticks with a small mean are rejected too often: the table says so
// under such a series, and only where there is a verdict to read.
TEST(ExponentialFit, TheWholeTickCaveatGoesUnderATestedSeriesWithAMeanBelowTenTicks) {
    const std::string sentence =
        ": a continuous test rejects rounded data more often than 5 %; read the verdict with care";
    struct Case {
        std::vector<double> values;
        std::string caveat;
    };
    const Case cases[] = {
        {std::vector<double>(30, 4.0), "the values are whole ticks with a mean of 4" + sentence},
        {std::vector<double>(15, 9.9), "the values are whole ticks with a mean of 9.9" + sentence},
        {std::vector<double>(30, 10.0), ""},  // not below 10
        {std::vector<double>(14, 2.0), ""},   // too few values: no verdict
        {std::vector<double>(30, 0.0), ""},   // no rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(whole_tick_caveat(exponential_fit(c.values)), c.caveat);
    }
    // In the table, the line under the series' row; the CSV is as it was.
    Timetable run{Model::single, {}};
    for (int i = 0; i < 20; i++) run.visits.push_back({i + 1, 1, 50 * i, 50 * i, 50 * i + 3});
    const std::string table = fit_table(run, false);
    const size_t row = table.find("\nstation1 ");
    ASSERT_NE(row, std::string::npos);
    const size_t next = table.find('\n', row + 1);
    EXPECT_EQ(table.substr(next + 1, table.find('\n', next + 1) - next - 1),
              "  the values are whole ticks with a mean of 3" + sentence);
    EXPECT_EQ(table.find("mean of 50"), std::string::npos);  // the gaps' mean is 50
    EXPECT_EQ(fit_table(run, true).find("whole ticks"), std::string::npos);
}

}  // namespace
