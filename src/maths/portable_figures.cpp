#include "maths/portable_figures.h"

#include <cmath>
#include <limits>

#include "maths/portable_maths.h"
#include "maths/student_t_table.h"

namespace waitline {

namespace {

// ---- Student's t beyond the table -----------------------------------------------------------

// The 0.975 quantile of the standard normal: the double nearest it, and what is left of it.
constexpr double Z = 0x1.f5c0331eeff85p+0;
constexpr double Z_REST = -0x1.4b9a5c79db10ep-55;
constexpr double Z2 = Z * Z;
// The terms of t = z + g1/n + g2/n^2 + ... (Abramowitz and Stegun 26.7.5, and the fifth term
// of the same expansion), each a polynomial in z.
constexpr double G1 = (Z2 + 1) * Z / 4;
constexpr double G2 = ((5 * Z2 + 16) * Z2 + 3) * Z / 96;
constexpr double G3 = (((3 * Z2 + 19) * Z2 + 17) * Z2 - 15) * Z / 384;
constexpr double G4 = ((((79 * Z2 + 776) * Z2 + 1482) * Z2 - 1920) * Z2 - 945) * Z / 92160;
constexpr double G5 =
    (((((27 * Z2 + 339) * Z2 + 930) * Z2 - 1782) * Z2 - 765) * Z2 + 17955) * Z / 368640;

// ---- the Poisson chance ---------------------------------------------------------------------

// ln k! - ln(sqrt(2 pi k) (k/e)^k) for k = 1 to 15, correctly rounded (computed at 50 digits);
// beyond, Stirling's series to its fifth term is closer than a double can hold.
constexpr double STIRLING_ERRORS[15] = {
    0x1.4c071bcda0a5bp-4, 0x1.52a9b923ea649p-5, 0x1.c579a268d80b3p-6, 0x1.54a2662fd78a9p-6,
    0x1.10b4e513fcbedp-6, 0x1.c6b167bebdf36p-7, 0x1.85d4d612e4a86p-7, 0x1.552805e7b3076p-7,
    0x1.2f4871b12ab64p-7, 0x1.10f9d4c0743a7p-7, 0x1.f0593088014f8p-8, 0x1.c7018733aa9c6p-8,
    0x1.a40514700f36cp-8, 0x1.86076c002d4a7p-8, 0x1.6c08f6f194a10p-8,
};
constexpr double TWO_PI = 0x1.921fb54442d18p+2;

double stirling_error(int64_t k) {
    if (k <= 15) return STIRLING_ERRORS[k - 1];
    const double n = static_cast<double>(k), nn = n * n;
    return (1.0 / 12 -
            (1.0 / 360 - (1.0 / 1260 - (1.0 / 1680 - (1.0 / 1188) / nn) / nn) / nn) / nn) /
           n;
}

// k ln(k/x) + x - k, the deviance of k from x; near x by its series in v = (k - x)/(k + x), whose
// terms are all of one sign, so nothing cancels.
double deviance(double k, double x) {
    if (std::fabs(k - x) < 0.1 * (k + x)) {
        const double v = (k - x) / (k + x), v2 = v * v;
        double sum = (k - x) * v, term = 2 * k * v;
        for (int j = 1; j < 1000; j++) {
            term *= v2;
            const double next = sum + term / (2 * j + 1);
            if (next == sum) break;
            sum = next;
        }
        return sum;
    }
    return k * portable_log(k / x) + x - k;
}

}  // namespace

double student_t_975(int64_t degrees) {
    if (degrees < 1) return std::numeric_limits<double>::quiet_NaN();
    if (degrees <= STUDENT_T_975_DEGREES) return STUDENT_T_975[degrees - 1];
    const double v = 1.0 / static_cast<double>(degrees);
    return Z + (Z_REST + v * (G1 + v * (G2 + v * (G3 + v * (G4 + v * G5)))));
}

double poisson_chance(int64_t k, double x) {
    if (k < 0 || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return k == 0 ? 1.0 : 0.0;
    if (k == 0) return portable_exp(-x);
    if (x == std::numeric_limits<double>::infinity()) return 0.0;
    const double n = static_cast<double>(k);
    return portable_exp(-stirling_error(k) - deviance(n, x)) / std::sqrt(TWO_PI * n);
}

}  // namespace waitline
