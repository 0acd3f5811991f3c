#include "batch/generate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "dataset/data_set.h"
#include "sim/record.h"
#include "sim/single_series.h"

using namespace waitline;

namespace {

std::string pinned_file(const char* name) {
    std::ifstream in(std::string(WAITLINE_SOURCE_DIR) + "/tests/batch/pinned/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Generate, TheSameSeedGivesThePinnedFile) {
    struct Case {
        GenerateRequest request;
        const char* file;
    };
    const Case cases[] = {
        {{2, 30, 6.0, 7.0, 6.5, 1}, "seed_1_model_2.toml"},
        {{3, 20, 10.0, 6.0, 4.5, 2026}, "seed_2026_model_3.toml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(generate_data_set(c.request), c.request.population);
        const std::string expected = pinned_file(c.file);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(data_set_to_toml(generate_comment(c.request, false)), expected);
    }
}

TEST(Generate, UniformDrawsAreTheTop53BitsOfTheStandardEngine) {
    // The standard fixes the 10,000th output of a default-constructed std::mt19937_64.
    std::mt19937_64 engine;
    for (int i = 0; i < 9999; i++) uniform_draw(engine);
    EXPECT_EQ(uniform_draw(engine), static_cast<double>(9981545732273789042ull >> 11) * 0x1p-53);
}

TEST(Generate, MeanGapOver10000DrawsIsWithin2PercentOf60OverTheRate) {
    for (double rate : {0.5, 6.0, 45.0}) {
        SCOPED_TRACE(rate);
        std::mt19937_64 engine(12345);
        double sum = 0.0;
        for (int i = 0; i < 10000; i++) sum += exponential_draw(engine, 60.0 / rate);
        EXPECT_NEAR(sum / 10000, 60.0 / rate, 0.02 * 60.0 / rate);
    }
}

TEST(Generate, ArrivalsNeverDecreaseAndDurationsAreAtLeast1) {
    for (uint64_t seed = 0; seed < 50; seed++) {
        ASSERT_EQ(generate_data_set({3, 30, 600.0, 900.0, 900.0, seed}), 30);
        EXPECT_GE(record.inputs.arrival_time[0], 1);
        for (int i = 0; i < 30; i++) {
            EXPECT_GE(record.inputs.arrival_time[i], record.inputs.arrival_time[i > 0 ? i - 1 : 0]);
            EXPECT_GE(record.inputs.service_svr1[i], 1);
            EXPECT_GE(record.inputs.service_svr2[i], 1);
        }
    }
}

TEST(Generate, TellsTheLargestPopulationWhoseTimesFit) {
    // About 6000 ticks between arrivals: the clock passes 32767 after five or six customers.
    const GenerateRequest request = {1, 30, 0.01, 7.0, 7.0, 99};
    const int fitting = generate_data_set(request);
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, 30);
    // The first customers are the same whatever the population: that many fit, one more not.
    GenerateRequest smaller = request;
    smaller.population = static_cast<int16_t>(fitting);
    EXPECT_EQ(generate_data_set(smaller), fitting);
    EXPECT_TRUE(single_times_fit());
    smaller.population = static_cast<int16_t>(fitting + 1);
    EXPECT_EQ(generate_data_set(smaller), fitting);
}

}  // namespace
