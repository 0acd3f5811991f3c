// The long runs' draws: the generator against its published outputs, the portable exp and log
// against the C library, the ziggurats' tables closing, and the draws' distributions by the
// Kolmogorov-Smirnov statistic over 10^7 draws and by their tail shares.
#include "maths/random_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <boost/math/special_functions/gamma.hpp>

using namespace waitline;

namespace {

TEST(LongRunEngine, GivesTheReferenceOutputsOfXoshiro256PlusPlusAndSplitmix64) {
    // The reference implementation's first outputs from the state {1, 2, 3, 4}.
    Xoshiro256PlusPlus engine({1, 2, 3, 4});
    const uint64_t expected[] = {41943041,
                                 58720359,
                                 3588806011781223,
                                 3591011842654386,
                                 9228616714210784205ull,
                                 9973669472204895162ull,
                                 14011001112246962877ull,
                                 12406186145184390807ull,
                                 15849039046786891736ull,
                                 10450023813501588000ull};
    for (uint64_t value : expected) EXPECT_EQ(engine(), value);
    // splitmix64 started at 0 gives 0xE220A8397B1DCDAF first; a replication's state is the
    // outputs 1 to 4 started at its stream's seed (worked out by hand in Python).
    EXPECT_EQ(stream_seed(0, 0), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(stream_seed(0, 4), 0x1B39896A51A8749Bull);
    LongRunEngine stream = long_run_engine(7, 3);
    EXPECT_EQ(stream(), 1761449817765485707ull);
    EXPECT_EQ(stream(), 2058041726692720653ull);
    EXPECT_EQ(stream(), 5072055961760113270ull);
}

// Units in the last place between two doubles.
double ulps(double a, double b) { return std::abs(a - b) / std::abs(std::nextafter(b, 0.0) - b); }

TEST(PortableMaths, ExpAndLogAreWithinThreeUnitsInTheLastPlaceOfTheCLibrarys) {
    std::mt19937_64 engine(3);
    double worst_exp = 0, worst_log = 0;
    for (int i = 0; i < 200000; i++) {
        const double x = (2 * uniform_draw(engine) - 1) * 708;
        worst_exp = std::max(worst_exp, ulps(portable_exp(x), std::exp(x)));
        const double y = std::ldexp(0.5 + uniform_draw(engine), static_cast<int>(i % 2000) - 1000);
        worst_log = std::max(worst_log, ulps(portable_log(y), std::log(y)));
        const double near_one = 1 + (uniform_draw(engine) - 0.5) * 1e-6;
        worst_log = std::max(worst_log, ulps(portable_log(near_one), std::log(near_one)));
    }
    EXPECT_LE(worst_exp, 3);
    EXPECT_LE(worst_log, 3);
    EXPECT_EQ(portable_exp(0), 1.0);
    EXPECT_EQ(portable_log(1), 0.0);
    EXPECT_EQ(portable_exp(-800), 0.0);
    EXPECT_EQ(portable_exp(800), INFINITY);
    EXPECT_EQ(portable_log(0), -INFINITY);
    EXPECT_TRUE(std::isnan(portable_log(-1)));
    EXPECT_LE(ulps(portable_exp(-740), std::exp(-740)), 1e13);  // subnormal: to its few bits
    EXPECT_LE(ulps(portable_log(1e-310), std::log(1e-310)), 3);
    EXPECT_LE(ulps(portable_sqrt(2.0), std::sqrt(2.0)), 1);
    EXPECT_LE(ulps(portable_sqrt(1e-9), std::sqrt(1e-9)), 1);
}

// Each layer of a ziggurat has the same area; the top one, which the recursion leaves over,
// has it too only where r and the area are right.
TEST(Ziggurat, TheTopLayerHasTheAreaOfEveryOther) {
    using namespace ziggurat_detail;
    for (const auto& [z, area] :
         {std::pair{EXPONENTIAL, EXPONENTIAL_AREA}, {NORMAL, NORMAL_AREA}}) {
        EXPECT_NEAR(z.x[LAYERS - 1] * (1 - z.y[LAYERS - 1]), area, 1e-12 * area);
        EXPECT_NEAR(z.x[7] * (z.y[8] - z.y[7]), area, 1e-14 * area);
        for (int i = 0; i < LAYERS; i++) EXPECT_GT(z.x[i], z.x[i + 1]) << i;
    }
}

// sqrt(n) D for n draws against the distribution function.
double kolmogorov_smirnov(std::vector<double> draws, const std::function<double(double)>& cdf) {
    std::sort(draws.begin(), draws.end());
    const double n = static_cast<double>(draws.size());
    double d = 0;
    for (size_t i = 0; i < draws.size(); i++) {
        const double f = cdf(draws[i]);
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    return std::sqrt(n) * d;
}

// The share beyond `t` lies within 5 standard deviations of its count's binomial.
void expect_share(const std::vector<double>& draws, double t, double probability) {
    const double n = static_cast<double>(draws.size());
    const double count = static_cast<double>(
        std::count_if(draws.begin(), draws.end(), [t](double x) { return std::abs(x) > t; }));
    EXPECT_NEAR(count, n * probability, 5 * std::sqrt(n * probability * (1 - probability)) + 1)
        << "beyond " << t;
}

// 1.9495: the Kolmogorov distribution's upper 0.1 % point (scipy.special.kolmogi(0.001)).
constexpr double KS_LIMIT = 1.9495;

TEST(LongRunDraws, ExponentialsPassKolmogorovSmirnovOver10To7DrawsAndFillTheirTail) {
    constexpr int N = 10000000;
    LongRunEngine engine = long_run_engine(2027, 0);
    std::vector<double> draws(N);
    for (double& x : draws) x = exponential_draw(engine, 2.5) / 2.5;
    EXPECT_LT(kolmogorov_smirnov(draws, [](double x) { return -std::expm1(-x); }), KS_LIMIT);
    // the tail beyond the base layer's r, and far into it
    for (double t : {1.0, 5.0, ziggurat_detail::EXPONENTIAL_R, 10.0, 13.0})
        expect_share(draws, t, std::exp(-t));
}

TEST(LongRunDraws, NormalsPassKolmogorovSmirnovOver10To7DrawsAndFillTheirTails) {
    constexpr int N = 10000000;
    LongRunEngine engine = long_run_engine(2027, 1);
    std::vector<double> draws(N);
    for (double& x : draws) x = normal_draw(engine);
    EXPECT_LT(
        kolmogorov_smirnov(draws, [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2)); }),
        KS_LIMIT);
    for (double t : {1.0, 3.0, ziggurat_detail::NORMAL_R, 4.5, 5.0})
        expect_share(draws, t, std::erfc(t / std::sqrt(2)));
    EXPECT_NEAR(std::count_if(draws.begin(), draws.end(), [](double x) { return x < 0; }), N / 2,
                5 * std::sqrt(N / 4.0));
}

TEST(LongRunDraws, GammasPassKolmogorovSmirnovForShapesBelowAndAboveOne) {
    constexpr int N = 2000000;
    for (double shape : {0.04, 0.5, 1.0, 2.5, 100.0}) {
        SCOPED_TRACE(shape);
        LongRunEngine engine = long_run_engine(5, static_cast<uint64_t>(shape * 100));
        std::vector<double> draws(N);
        for (double& x : draws) x = gamma_draw(engine, shape);
        EXPECT_LT(
            kolmogorov_smirnov(draws, [shape](double x) { return boost::math::gamma_p(shape, x); }),
            KS_LIMIT);
    }
}

}  // namespace
