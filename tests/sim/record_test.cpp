// The simulation record at start and after reset_results.
#include "sim/record.h"

#include <gtest/gtest.h>

#include <vector>

using namespace waitline;

namespace {

// Copies the first n elements into a vector so that EXPECT_EQ compares and prints values; raw
// arrays would be compared by address. n must not exceed the length of the array.
std::vector<int16_t> first(const int16_t* array, int n) { return {array, array + n}; }

TEST(Record, HoldsTheDemonstrationDataAtStart) {
    SimulationRecord record = initial_record();
    EXPECT_EQ(record.inputs.service_model, 2);
    EXPECT_EQ(record.inputs.anim_speed, 5);
    EXPECT_EQ(record.inputs.population, 30);
    EXPECT_EQ(first(record.inputs.arrival_time, 5), (std::vector<int16_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(record.inputs.arrival_time[29], 300);
    EXPECT_EQ(first(record.inputs.service_svr1, 6), (std::vector<int16_t>{3, 12, 3, 43, 12, 18}));
    EXPECT_EQ(record.inputs.service_svr2[29], 32);
    // Parallel results start as EMPTY_SLOT but station results start as 0, so the two models mark
    // an unused slot differently.
    EXPECT_EQ(record.parallel.delay_svr1[0], EMPTY_SLOT);
    EXPECT_EQ(record.parallel.Q_subt_size[29], EMPTY_SLOT);
    EXPECT_EQ(record.station2.svr2_arrival[0], 0);
}

TEST(Record, ResetResultsClearsOnlyStationOneAndParallelResultsOfThePopulation) {
    SimulationRecord record = initial_record();
    // Every slot gets 7, so a slot that no longer reads 7 afterwards was cleared by the reset.
    for (int i = 0; i < MAX_POPULATION; i++) {
        record.station1.svr1_begin[i] = record.station1.q1_subt_size[i] =
            record.station2.svr2_begin[i] = record.station2.svr2_arrival[i] = 7;
        record.parallel.begin_svr1[i] = record.parallel.Q_subt_size[i] =
            record.parallel.arrival_mom[i] = record.parallel.delay_svr1[i] = 7;
    }
    // Lowered only after the fill: index 9 is then the last slot cleared and index 10 the first
    // one kept.
    record.inputs.population = 10;
    reset_results(record);
    EXPECT_EQ(record.station1.svr1_begin[9], 0);
    EXPECT_EQ(record.station1.q1_subt_size[9], 0);
    EXPECT_EQ(record.parallel.begin_svr1[9], EMPTY_SLOT);
    EXPECT_EQ(record.parallel.Q_subt_size[9], EMPTY_SLOT);
    EXPECT_EQ(record.station1.svr1_begin[10], 7)
        << "elements beyond the population keep their values";
    EXPECT_EQ(record.parallel.begin_svr1[10], 7);
    EXPECT_EQ(record.station2.svr2_begin[0], 7) << "station 2 of the series model is not cleared";
    EXPECT_EQ(record.station2.svr2_arrival[0], 7);
    // Index 0 lies inside the population, so these two fields keep their values because the reset
    // skips the fields themselves.
    EXPECT_EQ(record.parallel.arrival_mom[0], 7);
    EXPECT_EQ(record.parallel.delay_svr1[0], 7);
}

}  // namespace
