#include "batch/generate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "figures/run_figures.h"
#include "menu/session.h"
#include "sim/record.h"
#include "sim/single_series.h"
#include "sim/timetable.h"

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
        EXPECT_EQ(data_set_to_toml(program_session().record.inputs,
                                   generate_comment(c.request, false, realised_utilisation())),
                  expected);
    }
}

// Other distributions: even gaps and even durations are whole ticks of their means, and the
// comment names the distributions (the exponential default names none, as the pinned files show).
TEST(Generate, OtherDistributionsDrawTheirTimesAndTheCommentNamesThem) {
    GenerateRequest request = {2, 30, 6.0, 7.5, 4.0, 3};
    request.arrivals = request.service = read_distribution("deterministic", "").distribution;
    request.service2 = read_distribution("erlang:3", "").distribution;
    ASSERT_EQ(generate_data_set(request), 30);
    const SimulationRecord& record = program_session().record;
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(record.inputs.arrival_time[i], 10 * (i + 1));
        EXPECT_EQ(record.inputs.service_svr1[i], 8);
    }
    double sum = 0;
    for (int i = 0; i < 30; i++) sum += record.inputs.service_svr2[i];
    EXPECT_NEAR(sum / 30, 15, 5) << "erlang:3 of mean 15, CV 0.58: a mean of 30 draws within 5";
    const std::string comment = generate_comment(request, false, realised_utilisation());
    EXPECT_NE(comment.find(" --seed 3 --arrivals deterministic --service deterministic "
                           "--service-2 erlang:3; realised lambda 6.0000, mu 7.5000 and"),
              std::string::npos)
        << comment;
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
    const SimulationRecord& record = program_session().record;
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
    EXPECT_TRUE(single_times_fit(program_session().record.inputs));
    smaller.population = static_cast<int16_t>(fitting + 1);
    EXPECT_EQ(generate_data_set(smaller), fitting);
}

// The realised utilisation of the record, summed here as the README says: rho = lambda / mu
// with lambda = 60 P / the last arrival and mu = 60 P / the sum of the durations; where the two
// servers share the line, over the durations the run serves, as --figures measures them (busy_k
// is server k's service over the run's length T): rho = lambda / (2 mu) = (busy1 + busy2) T /
// (2 * the last arrival).
double realised_rho(int station) {
    const SimulationRecord& record = program_session().record;
    const double last_arrival = record.inputs.arrival_time[record.inputs.population - 1];
    if (record.inputs.service_model == 3) {
        const Timetable timetable = run_timetable_of(record).timetable;
        double busy = 0;
        for (const RunMeasure& m : run_figures(timetable))
            if (m.name == "busy1" || m.name == "busy2") busy += m.value;
        return busy * run_length(timetable) / (2 * last_arrival);
    }
    double sum = 0;
    for (int i = 0; i < record.inputs.population; i++)
        sum += station == 0 ? record.inputs.service_svr1[i] : record.inputs.service_svr2[i];
    return (60.0 * record.inputs.population / last_arrival) /
           (60.0 * record.inputs.population / sum);
}

TEST(Generate, WithinDrawsSeedsUpwardsUntilTheRealisedUtilisationIsNearTheNominal) {
    struct Case {
        GenerateRequest request;
        double within;
        int stations;  // the utilisations judged
        double nominal[2];
    };
    const Case cases[] = {
        {{1, 30, 48.0, 60.0, 60.0, 1}, 0.02, 1, {0.8, 0}},
        {{2, 30, 6.0, 7.0, 6.5, 1}, 0.05, 2, {6.0 / 7, 6.0 / 6.5}},
        {{3, 20, 10.0, 6.0, 4.5, 2026}, 0.05, 1, {10.0 / 10.5, 0}},
        {{3, 30, 16.0, 10.0, 10.0, 6000}, 0.05, 1, {0.8, 0}},
        {{1, 5, 30.0, 60.0, 60.0, UINT64_MAX}, 0.1, 1, {0.5, 0}},  // after the largest seed: 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.request.model << " within " << c.within);
        const SeedSearch search = generate_within(c.request, c.within);
        ASSERT_TRUE(search.found);
        // The record holds the data set of the seed found; it is the first that fits.
        for (int station = 0; station < c.stations; station++)
            EXPECT_LE(std::fabs(realised_rho(station) - c.nominal[station]), c.within) << station;
        const Realised r = realised_utilisation();
        for (int station = 0; station < c.stations; station++)
            EXPECT_NEAR(r.shared ? r.rho_served : r.rho[station], realised_rho(station), 1e-12);
        for (uint64_t seed = c.request.seed; seed != search.seed; seed++) {
            GenerateRequest earlier = c.request;
            earlier.seed = seed;
            generate_data_set(earlier);
            bool fits = true;
            for (int station = 0; station < c.stations; station++)
                fits = fits && std::fabs(realised_rho(station) - c.nominal[station]) <= c.within;
            EXPECT_FALSE(fits) << "seed " << seed;
        }
    }
    // A nominal utilisation that no ratio of whole ticks meets: no seed of 10,000 fits.
    EXPECT_FALSE(generate_within({1, 30, 48.0, 60.0 * std::sqrt(2.0), 60.0, 1}, 1e-12).found);
}

// Two servers that share the line serve about half of each list of durations: the utilisation
// is that of the durations served. Seed 6004 realises 0.80 and 0.82 by the lists, but its
// run's servers are busy 0.930769 and 0.784615 of the time: overloaded.
TEST(Generate, TwoServersRealiseTheUtilisationOfTheDurationsTheyServe) {
    ASSERT_EQ(generate_data_set({3, 30, 16.0, 10.0, 10.0, 6004}), 30);
    const Realised r = realised_utilisation();
    EXPECT_TRUE(r.shared);
    EXPECT_NEAR(r.rho_served, 1.0045, 5e-5);
    EXPECT_NEAR(r.rho_served, realised_rho(0), 1e-12);
    EXPECT_NEAR(r.rho_served, (r.rho[0] + r.rho[1]) / 2, 1e-12);
    EXPECT_NEAR(r.lambda / (2 * r.mu_served), r.rho_served, 1e-12);
    const Timetable timetable = run_timetable_of(program_session().record).timetable;
    for (const RunMeasure& m : run_figures(timetable)) {
        if (m.name == "busy1" || m.name == "busy2") {
            EXPECT_NEAR(m.value, m.name == "busy1" ? 0.930769 : 0.784615, 1e-6);
        }
    }
    EXPECT_NE(generate_comment({3, 30, 16.0, 10.0, 10.0, 6004}, false, r)
                  .find("; realised over the durations served: lambda 16.2162, mu 8.0717, "
                        "rho 1.0045"),
              std::string::npos);
    // Models 1 and 2 serve every duration: their figures are those of the lists.
    ASSERT_EQ(generate_data_set({2, 30, 6.0, 7.0, 6.5, 1}), 30);
    EXPECT_FALSE(realised_utilisation().shared);
}

TEST(Generate, RatesSoSmallThatTimesOverflowArePastTheClock) {
    // The drawn times are beyond any whole number (or not finite): none of them may become a
    // small tick count, so not even the first customer fits.
    const GenerateRequest requests[] = {
        {1, 10, 1e-300, 7.0, 7.0, 1},
        {1, 10, 7.0, 4.9e-324, 7.0, 1},
        {2, 10, 7.0, 7.0, 1e-20, 1},
        {3, 10, 7.0, 7.0, 1e-20, 1},
    };
    for (const GenerateRequest& r : requests) {
        SCOPED_TRACE(testing::Message()
                     << r.arrival_rate << " " << r.service_rate << " " << r.service_rate_2);
        EXPECT_EQ(generate_data_set(r), 0);
    }
}

}  // namespace
