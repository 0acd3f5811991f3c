// Naming a distribution (its forms and refusals), and its draws' sample mean and CV against the
// targets over a large sample.
#include "maths/distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace waitline;

namespace {

// Each text must survive a round trip: it is read, its fields are compared, and writing it back
// must give the same characters, so a form that changed its spelling or digits on the way would
// fail.
TEST(Distribution, ReadsEachFormAndWritesItBack) {
    struct Case {
        const char* text;
        Family family;
        double cv;
        int phases;
        const char* letter;
    };
    // An Erlang of K phases has CV 1/sqrt(K), so erlang:4 gives 0.5; the other families keep
    // phases at 1. The letter follows the family and not the CV: erlang:1 and hyperexponential:1
    // both have CV 1, yet give E1 and G, not M. The uniform's 0.5773502691 sits just under its
    // limit of 1/sqrt(3).
    const Case cases[] = {
        {"exponential", Family::exponential, 1, 1, "M"},
        {"deterministic", Family::deterministic, 0, 1, "D"},
        {"erlang:1", Family::erlang, 1, 1, "E1"},
        {"erlang:4", Family::erlang, 0.5, 4, "E4"},
        {"erlang:1000", Family::erlang, 1 / std::sqrt(1000.0), 1000, "E1000"},
        {"gamma:0.5", Family::gamma, 0.5, 1, "G"},
        {"lognormal:2", Family::lognormal, 2, 1, "G"},
        {"hyperexponential:1", Family::hyperexponential, 1, 1, "G"},
        {"uniform:0.5773502691", Family::uniform, 0.5773502691, 1, "G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DistributionReading r = read_distribution(c.text, "--service");
        ASSERT_TRUE(r.ok) << r.refusal;
        EXPECT_EQ(r.distribution.family, c.family);
        EXPECT_DOUBLE_EQ(r.distribution.cv, c.cv);
        EXPECT_EQ(r.distribution.phases, c.phases);
        EXPECT_EQ(distribution_text(r.distribution), c.text);
        EXPECT_EQ(kendall_letter(r.distribution), c.letter);
    }
}

// A refusal takes one of two shapes. Text that matches no form, such as a bare "erlang" or
// "exponential:1", is quoted whole after the list of forms. Once the family and its colon match,
// only what follows the colon is quoted, so "lognormal:" reports an empty parameter.
TEST(Distribution, RefusesAnUnknownNameByTheFormsAndABadParameterByItsFamilysRange) {
    const std::string forms =
        "--arrivals must be exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, "
        "hyperexponential:CV or uniform:CV, not ";
    struct Case {
        const char* text;
        std::string refusal;
    };
    const Case cases[] = {
        {"weibull:2", forms + "\"weibull:2\""},
        {"Exponential", forms + "\"Exponential\""},
        {"exponential:1", forms + "\"exponential:1\""},
        {"erlang", forms + "\"erlang\""},
        {"", forms + "\"\""},
        {"erlang:0", "--arrivals erlang:K must have K a whole number from 1 to 1000, not \"0\""},
        {"erlang:1001",
         "--arrivals erlang:K must have K a whole number from 1 to 1000, not \"1001\""},
        {"erlang:2.5",
         "--arrivals erlang:K must have K a whole number from 1 to 1000, not \"2.5\""},
        {"gamma:0", "--arrivals gamma:CV must have CV a number above 0, not \"0\""},
        {"gamma:nan", "--arrivals gamma:CV must have CV a number above 0, not \"nan\""},
        {"lognormal:inf", "--arrivals lognormal:CV must have CV a number above 0, not \"inf\""},
        {"lognormal:", "--arrivals lognormal:CV must have CV a number above 0, not \"\""},
        {"lognormal:1x", "--arrivals lognormal:CV must have CV a number above 0, not \"1x\""},
        {"hyperexponential:0.99",
         "--arrivals hyperexponential:CV must have CV a number of 1 or more, not \"0.99\""},
        {"uniform:0.58",
         "--arrivals uniform:CV must have CV a number above 0 and at most 1/sqrt(3) = "
         "0.5773502692, not \"0.58\""},
        {"uniform:-0.1",
         "--arrivals uniform:CV must have CV a number above 0 and at most 1/sqrt(3) = "
         "0.5773502692, not \"-0.1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DistributionReading r = read_distribution(c.text, "--arrivals");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.refusal, c.refusal);
    }
}

// Over 4 10^6 draws the sample mean lies within 5 standard errors of the mean, and the sample
// CV within 2 % of the target (5 % for the long tail of the lognormal of CV 2).
TEST(Distribution, DrawsHaveTheirMeanAndCVOverALargeSample) {
    // The text fixes only the shape; the mean is given separately to the draw. The tolerance is a
    // fraction of the target CV.
    struct Case {
        const char* text;
        double mean, cv_tolerance;
    };
    // The wider tolerances belong to CVs of 2 and 3, where rare long draws make the sample
    // variance settle more slowly.
    const Case cases[] = {
        {"exponential", 2.5, 0.02},
        {"deterministic", 2.5, 0},
        {"erlang:1", 0.4, 0.02},
        {"erlang:3", 0.4, 0.02},
        {"erlang:8", 1.0, 0.02},
        {"erlang:9", 1.0, 0.02},
        {"erlang:1000", 3.0, 0.02},
        {"gamma:0.2", 3.0, 0.02},
        {"gamma:3", 3.0, 0.05},
        {"lognormal:0.5", 0.7, 0.02},
        {"lognormal:2", 0.7, 0.05},
        {"hyperexponential:1", 2, 0.02},
        {"hyperexponential:3", 2, 0.03},
        {"uniform:0.3", 5, 0.02},
        {"uniform:0.5773502691", 5, 0.02},
    };
    constexpr int N = 4000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Distribution d = read_distribution(c.text, "--service").distribution;
        const TimeDraw draw(d, c.mean);
        // The case's index in the array picks its stream, so inserting a case changes the draws of
        // those after it.
        LongRunEngine engine = long_run_engine(29, static_cast<uint64_t>(&c - cases));
        double sum = 0, squares = 0, least = INFINITY;
        for (int i = 0; i < N; i++) {
            const double x = draw(engine);
            sum += x;
            squares += x * x;
            least = std::min(least, x);
        }
        const double mean = sum / N;
        // Rounding can leave the variance slightly below 0 when the draws barely differ, and the
        // square root would then be NaN.
        const double cv = std::sqrt(std::max(0.0, squares / N - mean * mean)) / mean;
        // With sqrt(N) = 2000, the exponential of mean 2.5 may be off by 5 * 1 * 2.5 / 2000 =
        // 0.00625. The added 1e-12 keeps the deterministic case, whose CV is 0, from demanding
        // exact equality.
        EXPECT_NEAR(mean, c.mean, 5 * d.cv * c.mean / std::sqrt(N) + 1e-12);
        EXPECT_NEAR(cv, d.cv, c.cv_tolerance * d.cv + 1e-6);
        // A NaN draw would not show here, since std::min keeps the old value, but it would turn
        // the sum into NaN and fail the mean's check.
        EXPECT_GE(least, 0);
    }
}

}  // namespace
