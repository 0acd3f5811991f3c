// The factorial of the nearest whole number, as a double.
#include "maths/factorial.h"

#include <cmath>
#include <cstdint>

namespace waitline {

namespace {

// The largest n whose factorial a double holds.
constexpr double LARGEST_FACTORIAL = 170.0;

}  // namespace

double nearest_factorial(double x) {
    double c = std::ceil(x);
    double f = std::floor(x);
    if (c - x > x - f) x = f;
    if (c - x <= x - f) x = c;
    if (x == 0.0 || x == 1.0) return 1.0;
    if (x < 0.0) return 1.0;  // the product is empty
    if (std::isnan(x)) return x;
    // Beyond 170 the product overflows a double whatever the count; this also keeps the
    // conversion to a 16-bit count within range.
    if (x > LARGEST_FACTORIAL) return HUGE_VAL;
    double product = 1.0;
    for (int16_t n = static_cast<int16_t>(x); n >= 1; --n) product *= n;
    return product;
}

}  // namespace waitline
