// The t of a 95 % interval and the Poisson chance, against values found independently: the
// quantile at 50 digits (mpmath, as the table's own maker finds it, here for degrees beyond the
// table too), Boost.Math's quantile for every number of degrees the long runs use, and the
// Poisson chance worked out plainly in long double.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdlib>

#include "maths/portable_figures.h"

using namespace waitline;

namespace {

TEST(StudentT975, IsTheCorrectlyRoundedQuantileInAndBeyondTheTable) {
    struct Case {
        int64_t degrees;
        const char* quantile;  // at 25 digits (mpmath)
    };
    const Case cases[] = {
        {1, "12.70620473617470464602168"},    {2, "4.302652729749463852320944"},
        {3, "3.182446305283709592723225"},    {5, "2.570581835636315514696246"},
        {9, "2.26215716279820554260777"},     {10, "2.228138851986274748395491"},
        {100, "1.983971518523552286595185"},  {1000, "1.96233908082640848499858"},
        {1001, "1.962336705280879918483966"}, {2000, "1.961150826099438030544845"},
        {5000, "1.96043855170650791858923"},  {9999, "1.960201263621357680371113"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(student_t_975(c.degrees), std::strtod(c.quantile, nullptr)) << c.degrees;
    EXPECT_TRUE(std::isnan(student_t_975(0)));
}

// Boost.Math computes the quantile in long double (80 bits here): within a unit in the last
// place of it for 1 to 9999 degrees, the table's and the expansion's alike.
TEST(StudentT975, AgreesWithBoostForEveryNumberOfDegreesInUse) {
    for (int64_t degrees = 1; degrees <= 9999; degrees++) {
        const boost::math::students_t_distribution<long double> t(
            static_cast<long double>(degrees));
        const long double exact = boost::math::quantile(t, 0.975L);
        const double value = student_t_975(degrees);
        const long double ulp = std::nextafter(value, INFINITY) - static_cast<long double>(value);
        ASSERT_LE(std::fabs(value - exact), ulp) << degrees << " degrees";
    }
}

TEST(PoissonChance, IsTheTextbookChance) {
    // Worked by hand: e^-x x^k / k!.
    EXPECT_DOUBLE_EQ(poisson_chance(0, 1), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(poisson_chance(3, 2), 8.0 / 6 * std::exp(-2.0));
    EXPECT_DOUBLE_EQ(poisson_chance(1, 0.5), 0.5 * std::exp(-0.5));
    EXPECT_EQ(poisson_chance(0, 0), 1.0);
    EXPECT_EQ(poisson_chance(4, 0), 0.0);
    EXPECT_TRUE(std::isnan(poisson_chance(-1, 1)));
    EXPECT_TRUE(std::isnan(poisson_chance(1, -1)));
    // Beside the plain form in long double, at small and large counts (below and beyond the
    // table of Stirling's errors) and means near, below and above them.
    for (int64_t k : {1, 2, 7, 15, 16, 40, 100, 501, 5000}) {
        for (double scale : {0.05, 0.5, 0.95, 1.0, 1.07, 2.0}) {
            const double x = scale * static_cast<double>(k);
            const long double n = static_cast<long double>(k);
            const long double plain =
                std::exp(n * std::log(static_cast<long double>(x)) - x - std::lgamma(n + 1));
            if (plain < 1e-250L) continue;
            EXPECT_NEAR(poisson_chance(k, x) / plain, 1.0L, 1e-13L) << k << " at " << x;
        }
    }
}

}  // namespace
