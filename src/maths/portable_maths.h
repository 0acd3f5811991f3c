// exp, log and sqrt that give the same bits on every machine and in every build: only IEEE
// additions, multiplications and divisions, no C library (whose exp and log differ between
// libraries and, through FMA variants chosen at run time, between machines). constexpr, so
// that tables can be made at compile time; within 3 units in the last place of the correctly
// rounded value over the ranges the draws use.
#pragma once

#include <cstdint>
#include <limits>

namespace waitline {

namespace portable_detail {

// ln 2 split so that k * LN2_HI is exact for |k| < 2^20 (the fdlibm split).
constexpr double LN2_HI = 6.93147180369123816490e-01;
constexpr double LN2_LO = 1.90821492927058770002e-10;
constexpr double INV_LN2 = 1.44269504088896338700e+00;
constexpr double SQRT2 = 1.41421356237309514547;

// A double's bits and back (std::bit_cast, which the web build's library lacks).
constexpr uint64_t bits_of(double x) { return __builtin_bit_cast(uint64_t, x); }
constexpr double double_of(uint64_t bits) { return __builtin_bit_cast(double, bits); }

// 2^k for -1022 <= k <= 1023.
constexpr double power_of_two(int k) { return double_of(static_cast<uint64_t>(k + 1023) << 52); }

// 2^(j/32) for j = 0 to 31, correctly rounded (computed to 40 digits).
constexpr double POWERS_OF_TWO_32[32] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};
// 1/n! for n = 0 to 7.
constexpr double INVERSE_FACTORIALS[8] = {1.0,      1.0,       1.0 / 2,   1.0 / 6,
                                          1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};

}  // namespace portable_detail

// e^x: x = (32k + j) ln 2 / 32 + r with |r| <= ln 2 / 64, e^r by its Taylor series (to r^7,
// whose remainder is below 2^-58), times 2^(j/32) from a table, times 2^k.
constexpr double portable_exp(double x) {
    using namespace portable_detail;
    if (x != x) return x;
    if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    const double t = x * (32 * INV_LN2);
    const int n = static_cast<int>(t < 0 ? t - 0.5 : t + 0.5);
    const double r = (x - n * (LN2_HI / 32)) - n * (LN2_LO / 32);
    const int j = n & 31, k = (n - j) / 32;
    const double* c = INVERSE_FACTORIALS;
    const double r2 = r * r;
    // Estrin's scheme: four independent pairs, so the terms are not one long chain
    const double p = (c[0] + r * c[1]) +
                     r2 * ((c[2] + r * c[3]) + r2 * ((c[4] + r * c[5]) + r2 * (c[6] + r * c[7])));
    const double q = p * POWERS_OF_TWO_32[j];
    if (k > 1023) return q * power_of_two(k - 1) * 2.0;
    if (k < -1022) return q * power_of_two(k + 60) * 0x1p-60;
    return q * power_of_two(k);
}

// ln x: x = m 2^e with m in [1/sqrt 2, sqrt 2], ln m = 2 atanh(s) with s = (m - 1)/(m + 1),
// |s| < 0.172, by its series (to s^23, whose remainder is below 2^-66 of ln m).
constexpr double portable_log(double x) {
    using namespace portable_detail;
    if (x != x || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return x;
    int e = 0;
    if (x < 0x1p-1022) {  // subnormal: scale into the normal range first
        x *= 0x1p60;
        e = -60;
    }
    const uint64_t bits = bits_of(x);
    e += static_cast<int>(bits >> 52) - 1023;
    double m = double_of((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    if (m > SQRT2) {
        m *= 0.5;
        e++;
    }
    const double f = m - 1.0;  // exact
    const double s = f / (2.0 + f);
    const double z = s * s;
    // z/3 + z^2/5 + ... + z^11/23 by Estrin's scheme (short chains of independent terms)
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double q0 = (1.0 / 3 + z * (1.0 / 5)) + z2 * (1.0 / 7 + z * (1.0 / 9));
    const double q1 = (1.0 / 11 + z * (1.0 / 13)) + z2 * (1.0 / 15 + z * (1.0 / 17));
    const double q2 = (1.0 / 19 + z * (1.0 / 21)) + z2 * (1.0 / 23);
    const double series = z * ((q0 + z4 * q1) + z8 * q2);
    // 2s (1 + series), written with 2s = f - s f so that the rounding of s touches only the small
    // terms
    const double log_m = f - s * (f - 2.0 * series);
    return e * LN2_HI + (log_m + e * LN2_LO);
}

// The square root by Newton's method, for tables made at compile time (at run time
// std::sqrt, which IEEE rounds correctly everywhere, gives the same or a neighbouring value).
constexpr double portable_sqrt(double x) {
    if (!(x > 0)) return x == 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    double r = x < 1 ? 1.0 : x;
    for (int i = 0; i < 2000; i++) {
        const double next = 0.5 * (r + x / r);
        if (next == r) break;
        r = next;
    }
    return r;
}

}  // namespace waitline
