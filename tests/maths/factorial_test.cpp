// The factorial of the nearest whole number, as a table of cases, up to and past the range of
// a double.
#include <gtest/gtest.h>

#include <cmath>

#include "maths/factorial.h"

using namespace waitline;

namespace {

TEST(NearestFactorial, RoundsToTheNearestWholeNumberHalvesUp) {
    struct Case {
        double x, factorial;
    };
    constexpr Case cases[] = {
        {0.4, 1}, {0.5, 1}, {1.49, 1}, {2.5, 6},  {4.6, 120},      {-3.7, 1}, {-2.5, 1},
        {0.0, 1}, {1.0, 1}, {2.0, 2},  {3.49, 6}, {10.0, 3628800}, {-0.4, 1}, {5.5, 720},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.factorial, nearest_factorial(c.x)) << "x = " << c.x;
    }
    EXPECT_NEAR(1.45183e113, nearest_factorial(77), 0.00001e113);
    EXPECT_NEAR(7.257415615307994e306, nearest_factorial(170), 1e-12 * 7.257415615307994e306);
}

TEST(NearestFactorial, BeyondTheRangeOfADoubleIsInfinite) {
    EXPECT_EQ(HUGE_VAL, nearest_factorial(171));
    EXPECT_EQ(HUGE_VAL, nearest_factorial(40000.2));  // no wrap of a 16-bit count
    EXPECT_EQ(1.0, nearest_factorial(-40000.2));
}

}  // namespace
