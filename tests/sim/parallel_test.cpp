// The parallel model's timetable: the demonstration, edge cases, refusals and last_filled.
#include "sim/parallel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/memory_console.h"
#include "menu/begin_simulation.h"
#include "sim/record.h"
#include "sim/run_check.h"

using namespace waitline;

namespace {

using Times = std::vector<int16_t>;

// BEGIN SIMULATION's computation of the parallel model, with its refusals on row 24.
void simulate_parallel(SimulationRecord& record) { simulate_run(Model::parallel, record); }
// What the check of a parallel run on the record's inputs finds.
RunCheck parallel_refusal(const SimulationRecord& record) {
    return check_run(Model::parallel, record.inputs).check;
}

// The first `population` elements, without the empty slots that end the array.
Times filled(const SimulationRecord& record, const int16_t* array) {
    // Only the empty slots at the end are dropped. One in the middle stays in the list and fails
    // the comparison, so the tests also show that the filled part has no gaps.
    Times v(array, array + record.inputs.population);
    while (!v.empty() && v.back() == EMPTY_SLOT) v.pop_back();
    return v;
}

// Elements after the given ones keep what initial_record put there, so a case lists only the
// values its run uses. The list may hold at most MAX_POPULATION values, the size of the arrays.
void set(int16_t* array, const Times& values) {
    for (size_t i = 0; i < values.size(); i++) array[i] = values[i];
}

std::string padded(std::string text) { return text.append(80 - text.size(), ' '); }

// The lists are filled by position, in recorded_timetable and in each expected timetable, so their
// order must not change. Begin and end times stand in each server's order of service. id holds the
// number of the server that took the waiting customer, and the two size lists give the length of
// the line just after a customer joined or left it.
struct Timetable {
    Times begin1, end1, begin2, end2, q_add, q_subt, id, q_add_size, q_subt_size;
};

Timetable recorded_timetable(const SimulationRecord& record) {
    return {
        filled(record, record.parallel.begin_svr1),  filled(record, record.parallel.end_svr_1),
        filled(record, record.parallel.begin_svr_2), filled(record, record.parallel.end_svr_2),
        filled(record, record.parallel.Q_add_time),  filled(record, record.parallel.Q_subt_time),
        filled(record, record.parallel.ID_get_cust), filled(record, record.parallel.Q_add_size),
        filled(record, record.parallel.Q_subt_size)};
}

void expect_timetable(SimulationRecord& record, const Timetable& want, const std::string& name) {
    Timetable got = recorded_timetable(record);
    EXPECT_EQ(got.begin1, want.begin1) << name;
    EXPECT_EQ(got.end1, want.end1) << name;
    EXPECT_EQ(got.begin2, want.begin2) << name;
    EXPECT_EQ(got.end2, want.end2) << name;
    EXPECT_EQ(got.q_add, want.q_add) << name;
    EXPECT_EQ(got.q_subt, want.q_subt) << name;
    EXPECT_EQ(got.id, want.id) << name;
    EXPECT_EQ(got.q_add_size, want.q_add_size) << name;
    EXPECT_EQ(got.q_subt_size, want.q_subt_size) << name;
}

int sum(const int16_t* durations, int count) {
    int total = 0;
    for (int k = 0; k < count; k++) total += durations[k];
    return total;
}

TEST(SimulateParallel, DemonstrationRun) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 3;
    simulate_parallel(record);
    EXPECT_EQ(last_filled(record, record.parallel.end_svr_1), 19) << "server 1 serves 20 customers";
    EXPECT_EQ(last_filled(record, record.parallel.end_svr_2), 9) << "server 2 serves 10 customers";
    EXPECT_EQ(sum(record.inputs.service_svr1, 20), 199);
    EXPECT_EQ(sum(record.inputs.service_svr2, 10), 99);
    // The line forms because server 1 is busy from 50 to 93 and server 2 from 60 to 92. The
    // customers of 70, 80 and 90 make it 1, 2 and 3 long; it falls to 2 at 92 and to 1 at 93, the
    // customer of 100 makes it 2 again, and it is empty at 105.
    expect_timetable(record,
                     {{10,  20,  40,  50,  93,  105, 130, 140, 170, 180,
                       190, 210, 230, 240, 250, 260, 270, 280, 290, 300},
                      {13,  32,  43,  93,  105, 123, 133, 162, 173, 183,
                       202, 222, 233, 243, 253, 268, 279, 289, 299, 309},
                      {30, 60, 92, 102, 110, 120, 150, 160, 200, 220},
                      {34, 92, 102, 108, 116, 126, 158, 170, 208, 229},
                      {70, 80, 90, 100},
                      {92, 93, 102, 105},
                      {2, 1, 2, 1},
                      {1, 2, 3, 2},
                      {2, 1, 1, 0}},
                     "demonstration");
    EXPECT_EQ(filled(record, record.parallel.arrival_mom),
              filled(record, record.inputs.arrival_time));
    // last_filled gives an index, so 19 means 20 durations. Each server consumes its working copy
    // from the front, which leaves element 20 as the first one not given out.
    EXPECT_EQ(last_filled(record, record.parallel.delay_svr1, Filled::consumed), 19)
        << "20 durations of server 1 given out";
    EXPECT_EQ(last_filled(record, record.parallel.delay_svr_2, Filled::consumed), 9);
    EXPECT_EQ(record.parallel.delay_svr1[20], record.inputs.service_svr1[20])
        << "the rest stays unconsumed";
}

// The durations are listed per server in its order of service, not per customer.
struct EdgeCase {
    const char* name;
    int16_t population;
    Times arrivals, durations1, durations2;
    Timetable want;
};

// In the case of separate durations, customer 4 arrives at 50 and is only the second one server 1
// serves, so it takes 20 and leaves at 70. In the last case customer 3 leaves the line at 6,
// bringing it to 0, before customer 5 joins at the same moment and makes it 1; counted the other
// way round, the size would reach 2.
TEST(SimulateParallel, EdgeCases) {
    // With all six at 0, two are served at once and four wait. Both servers are free again at 5,
    // and the ids 1, 2, 1, 2 show server 1 taking the head of the line first each time. With
    // durations of 0 server 1 is free again for each customer, so server 2 is never used.
    const EdgeCase cases[] = {
        {"population 1: server 2 stays empty, nobody waits",
         1,
         {7},
         {4},
         {9},
         {{7}, {11}, {}, {}, {}, {}, {}, {}, {}}},
        {"all at 0 with durations 5: the line takes turns, a tie goes to server 1",
         6,
         {0, 0, 0, 0, 0, 0},
         {5, 5, 5, 5, 5, 5},
         {5, 5, 5, 5, 5, 5},
         {{0, 5, 10},
          {5, 10, 15},
          {0, 5, 10},
          {5, 10, 15},
          {0, 0, 0, 0},
          {5, 5, 10, 10},
          {1, 2, 1, 2},
          {1, 2, 3, 4},
          {3, 2, 1, 0}}},
        {"arrival exactly at server 2's release goes straight to server 2",
         3,
         {0, 0, 5},
         {10, 10, 10},
         {5, 5, 5},
         {{0}, {10}, {0, 5}, {5, 10}, {}, {}, {}, {}, {}}},
        {"both servers free: server 1 takes the customer",
         3,
         {0, 1, 20},
         {3, 3, 3},
         {4, 4, 4},
         {{0, 20}, {3, 23}, {1}, {5}, {}, {}, {}, {}, {}}},
        {"zero durations free server 1 at the same moment",
         3,
         {0, 0, 0},
         {0, 0, 0},
         {6, 6, 6},
         {{0, 0, 0}, {0, 0, 0}, {}, {}, {}, {}, {}, {}, {}}},
        {"each server deals out its own durations in its order of service",
         4,
         {0, 1, 2, 50},
         {10, 20, 30, 40},
         {7, 8, 9, 10},
         {{0, 50}, {10, 70}, {1, 8}, {8, 16}, {2}, {8}, {2}, {1}, {0}}},
        {"a queued customer leaves as another joins: the leaving one is counted first",
         5,
         {0, 0, 1, 6, 6},
         {6, 5, 5, 5, 5},
         {6, 6, 6, 6, 6},
         {{0, 6, 11}, {6, 11, 16}, {0, 6}, {6, 12}, {1, 6}, {6, 11}, {1, 1}, {1, 1}, {0, 0}}},
    };
    for (const EdgeCase& c : cases) {
        SimulationRecord record = initial_record();
        record.inputs.population = c.population;
        set(record.inputs.arrival_time, c.arrivals);
        set(record.inputs.service_svr1, c.durations1);
        set(record.inputs.service_svr2, c.durations2);
        simulate_parallel(record);
        expect_timetable(record, c.want, c.name);
    }
}

TEST(SimulateParallel, SecondRunWithoutClearingGivesTheSameTimetable) {
    SimulationRecord record = initial_record();
    simulate_parallel(record);
    Timetable first = recorded_timetable(record);
    simulate_parallel(record);
    expect_timetable(record, first, "the same inputs again");

    // A run with a long line, then the demonstration again: nothing of the line may remain.
    set(record.inputs.arrival_time, Times(MAX_POPULATION, 0));
    simulate_parallel(record);
    ASSERT_EQ(last_filled(record, record.parallel.Q_add_time), 27) << "28 of the 30 wait";
    for (int i = 0; i < MAX_POPULATION; i++)
        record.inputs.arrival_time[i] = static_cast<int16_t>(10 * (i + 1));
    simulate_parallel(record);
    // The demonstration fills 4 places of the line and the run before it filled 28. As filled
    // drops only empty slots, any of places 5 to 28 left over from that run would appear in the
    // lists and fail here.
    expect_timetable(record, first, "the demonstration after a run with a long line");
}

TEST(LastFilled, FindsTheEndOfTheFilledPrefixWithinThePopulation) {
    struct Case {
        const char* name;
        int16_t population;
        Times values;
        int want;
    };
    // The search stops at the first empty slot, -5, or at the population, and gives -1 when
    // nothing is filled. In the prefix case 0 and -2 are ordinary values, so the answer is index
    // 2, and the 9 after the empty slot is not reached.
    const Case cases[] = {
        {"empty", 30, {-5, 3}, -1},
        {"prefix", 30, {4, 0, -2, -5, 9}, 2},
        {"full within the population", 3, {1, 2, 3, -5}, 2},
        {"elements beyond the population are not looked at", 2, {1, 2, 3}, 1},
        {"population 0", 0, {1}, -1},
    };
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        record.inputs.population = c.population;
        set(record.parallel.end_svr_2, c.values);
        EXPECT_EQ(last_filled(record, record.parallel.end_svr_2), c.want) << c.name;
    }
    // With Filled::consumed the meaning turns round: -1 marks a duration given out, and the first
    // other value ends the prefix. The 5 at index 2 ends it at 1, although another -1 follows, and
    // a leading 8 leaves nothing consumed.
    SimulationRecord record = initial_record();
    set(record.parallel.delay_svr1, {-1, -1, 5, -1});
    EXPECT_EQ(last_filled(record, record.parallel.delay_svr1, Filled::consumed), 1)
        << "in a working copy, filled means consumed";
    set(record.parallel.delay_svr_2, {8, -1});
    EXPECT_EQ(last_filled(record, record.parallel.delay_svr_2, Filled::consumed), -1);
}

// Refused runs write nothing: every parallel array keeps the 7 put there before.
void expect_parallel_arrays_untouched(SimulationRecord& record) {
    // This list must name the same arrays as the one that fills them with 7 in the test below. All
    // MAX_POPULATION elements are compared, also those beyond a smaller population.
    for (const int16_t* a :
         {record.parallel.arrival_mom, record.parallel.delay_svr1, record.parallel.begin_svr1,
          record.parallel.end_svr_1, record.parallel.delay_svr_2, record.parallel.begin_svr_2,
          record.parallel.end_svr_2, record.parallel.Q_add_time, record.parallel.Q_subt_time,
          record.parallel.ID_get_cust, record.parallel.Q_add_size, record.parallel.Q_subt_size}) {
        EXPECT_EQ(Times(a, a + MAX_POPULATION), Times(MAX_POPULATION, 7));
    }
}

TEST(SimulateParallel, RefusesWhatItCannotComputeWithAMessageAndAKeyPause) {
    struct Case {
        const char* name;
        int16_t population;
        int16_t last_arrival, last_duration1;
        RunCheck want;
        const char* row24;
    };
    // Each case spoils one entry of the demonstration. The last customer finds server 1 free, so
    // an arrival at 32760 with a duration of 8 would end at 32768, one past the largest 16-bit
    // time. An arrival at 5 comes after customer 29's 290.
    const Case cases[] = {
        {"population 0", 0, 300, 11, RunCheck::no_population,
         "* Population is 0: enter a population of 1 to 30."},
        {"an end past 32767", 30, 32760, 8, RunCheck::times_past_clock,
         "* Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
        {"an arrival before the one before it", 30, 5, 11, RunCheck::arrivals_decrease,
         "* arrival time of customer 30 (5) is before the one before it (290)"},
        {"a negative duration", 30, 300, -3, RunCheck::negative_duration,
         "* service time #20 of server 1 is negative (-3)"},
    };
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        record.inputs.population = c.population;
        record.inputs.arrival_time[29] = c.last_arrival;
        record.inputs.service_svr1[19] =
            c.last_duration1;  // server 1's 20th service, the last customer's
        for (int16_t* a :
             {record.parallel.arrival_mom, record.parallel.delay_svr1, record.parallel.begin_svr1,
              record.parallel.end_svr_1, record.parallel.delay_svr_2, record.parallel.begin_svr_2,
              record.parallel.end_svr_2, record.parallel.Q_add_time, record.parallel.Q_subt_time,
              record.parallel.ID_get_cust, record.parallel.Q_add_size,
              record.parallel.Q_subt_size}) {
            // 7 is neither the empty nor the consumed marker, so a refused run that merely cleared
            // the arrays would be noticed too.
            for (int i = 0; i < MAX_POPULATION; i++) a[i] = 7;
        }
        EXPECT_EQ(parallel_refusal(record), c.want) << c.name;
        memory_console_begin("");
        // An empty script ends the run at the first wait for a key, which shows that the refusal
        // pauses. With one key, below, the run returns, and the message must still be on row 24.
        EXPECT_EQ(run_on_memory_console([&] { simulate_parallel(record); }).end,
                  RunEnd::script_ended)
            << c.name << ": waits for a key";
        memory_console_begin("x");
        EXPECT_EQ(run_on_memory_console([&] { simulate_parallel(record); }).end, RunEnd::returned)
            << c.name;
        EXPECT_EQ(screen_row(24), padded(c.row24)) << c.name;
        expect_parallel_arrays_untouched(record);
    }
}

TEST(SimulateParallel, AnEndOfExactly32767IsAccepted) {
    SimulationRecord record = initial_record();
    // 32760 + 7 is 32767, one less than the end refused in the test above, so the two tests hold
    // the limit from both sides.
    record.inputs.arrival_time[29] = 32760;
    record.inputs.service_svr1[19] = 7;
    EXPECT_EQ(parallel_refusal(record), RunCheck::passed);
    simulate_parallel(record);
    EXPECT_EQ(record.parallel.end_svr_1[last_filled(record, record.parallel.end_svr_1)], 32767);
}

// Entries that collide with the markers or decrease are used as they are; the run stays
// inside the arrays and ends (checked under the sanitizers), and the prefixes stay prefixes.
TEST(SimulateParallel, OddEntriesStayInsideTheArrays) {
    // Both lists hold -1 and -5, the consumed and the empty marker, and -32768, the lowest 16-bit
    // value. The arrivals also try the highest one and a list that falls from 300 to 10. Each is
    // combined with each list of durations, 20 runs in all.
    const std::vector<Times> arrivals = {Times(30, -1),
                                         Times(30, -5),
                                         {300, 290, 280, 270, 260, 250, 240, 230, 220, 210,
                                          200, 190, 180, 170, 160, 150, 140, 130, 120, 110,
                                          100, 90,  80,  70,  60,  50,  40,  30,  20,  10},
                                         Times(30, -32768),
                                         Times(30, 32767)};
    const std::vector<Times> durations = {Times(30, -1), Times(30, -5), Times(30, 0),
                                          Times(30, -32768)};
    for (const Times& a : arrivals) {
        for (const Times& d : durations) {
            SimulationRecord record = initial_record();
            set(record.inputs.arrival_time, a);
            set(record.inputs.service_svr1, d);
            set(record.inputs.service_svr2, d);
            memory_console_begin("x");  // the key for a refusal's pause
            ASSERT_EQ(run_on_memory_console([&] { simulate_parallel(record); }).end,
                      RunEnd::returned);
            for (const int16_t* array : {record.parallel.begin_svr1, record.parallel.end_svr_1,
                                         record.parallel.begin_svr_2, record.parallel.end_svr_2,
                                         record.parallel.Q_add_time, record.parallel.Q_subt_time,
                                         record.parallel.ID_get_cust}) {
                // A time of -5 reads as an empty slot, so -1 is a valid answer here even where a
                // run has written times.
                int last = last_filled(record, array);
                EXPECT_GE(last, -1);
                EXPECT_LT(last, record.inputs.population);
            }
        }
    }
}

}  // namespace
