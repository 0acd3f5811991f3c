// The simulation record at start and after reset_results.
#include "sim/record.h"

#include <gtest/gtest.h>

#include <vector>

using namespace waitline;

namespace {

std::vector<int16_t> first(const int16_t* array, int n) { return {array, array + n}; }

TEST(Record, HoldsTheDemonstrationDataAtStart) {
    restore_initial_record();
    EXPECT_EQ(service_model, 2);
    EXPECT_EQ(anim_speed, 5);
    EXPECT_EQ(population, 30);
    EXPECT_EQ(results_ready, 0);
    EXPECT_EQ(first(arrival_time, 5), (std::vector<int16_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(arrival_time[29], 300);
    EXPECT_EQ(first(service_svr1, 6), (std::vector<int16_t>{3, 12, 3, 43, 12, 18}));
    EXPECT_EQ(service_svr2[29], 32);
    EXPECT_EQ(delay_svr1[0], EMPTY_SLOT);
    EXPECT_EQ(Q_subt_size[29], EMPTY_SLOT);
    EXPECT_EQ(svr2_arrival[0], 0);
}

TEST(Record, ResetResultsClearsOnlyStationOneAndParallelResultsOfThePopulation) {
    restore_initial_record();
    for (int i = 0; i < MAX_POPULATION; i++) {
        svr1_begin[i] = q1_subt_size[i] = svr2_begin[i] = svr2_arrival[i] = 7;
        begin_svr1[i] = Q_subt_size[i] = arrival_mom[i] = delay_svr1[i] = 7;
    }
    population = 10;
    results_ready = 5;
    reset_results();
    EXPECT_EQ(svr1_begin[9], 0);
    EXPECT_EQ(q1_subt_size[9], 0);
    EXPECT_EQ(begin_svr1[9], EMPTY_SLOT);
    EXPECT_EQ(Q_subt_size[9], EMPTY_SLOT);
    EXPECT_EQ(svr1_begin[10], 7) << "elements beyond the population keep their values";
    EXPECT_EQ(begin_svr1[10], 7);
    EXPECT_EQ(svr2_begin[0], 7) << "station 2 of the series model is not cleared";
    EXPECT_EQ(svr2_arrival[0], 7);
    EXPECT_EQ(arrival_mom[0], 7);
    EXPECT_EQ(delay_svr1[0], 7);
    EXPECT_EQ(results_ready, 5);
}

}  // namespace
