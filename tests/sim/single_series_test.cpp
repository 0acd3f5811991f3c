// The single-server and series timetables, and the checks that refuse a run.
#include "sim/single_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_console.h"
#include "menu/begin_simulation.h"
#include "sim/record.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Marks a result slot that a run has not written. Expected values that are compared with it must
// never come to 99 by themselves, or an unwritten slot would pass as a computed one.
constexpr int16_t UNTOUCHED = 99;

// BEGIN SIMULATION's computation of models 1 and 2, with its refusals and caution on row 24.
bool simulate_single(SimulationRecord& record) { return simulate_run(Model::single, record); }
bool simulate_series(SimulationRecord& record) { return simulate_run(Model::series, record); }

std::vector<int16_t> first(const int16_t* array, int n) { return {array, array + n}; }

// Marks whole arrays, not just the population, so that writes past the population show up too.
// Inputs are not touched, so a case may set them before or after this call.
void fill_results_with_marker(SimulationRecord& record) {
    for (int i = 0; i < MAX_POPULATION; i++) {
        record.station1.svr1_begin[i] = record.station1.svr1_end[i] =
            record.station1.q1_add_size[i] = record.station1.q1_subt_size[i] = UNTOUCHED;
        record.station2.svr2_begin[i] = record.station2.svr2_end[i] =
            record.station2.q2_add_size[i] = record.station2.q2_subt_size[i] = UNTOUCHED;
    }
}

TEST(SingleSeries, WorkedExampleOfTheDemonstrationData) {
    SimulationRecord record = initial_record();
    compute_station1(record);
    // Must follow compute_station1: the end times at station 1 are the arrival times at station 2.
    compute_station2(record);
    struct Row {
        int16_t arrival, begin1, end1, add1, subt1, begin2, end2, add2, subt2;
    };
    // Customer 3 arrives at 30 while customer 2 is in service until 32, so it begins at 32, ends
    // at 35 and finds 1 present. It reaches station 2 at 35, waits until customer 2 leaves at 64
    // and ends at 74. Customer 4 leaves station 1 at 83, when customers 5 to 8, who arrived at 50
    // to 80, are present: hence 4.
    const Row expected[] = {
        {10, 10, 13, 0, 0, 13, 17, 0, 0},  {20, 20, 32, 0, 1, 32, 64, 0, 1},
        {30, 32, 35, 1, 0, 64, 74, 1, 0},  {40, 40, 83, 0, 4, 83, 89, 0, 0},
        {50, 83, 95, 1, 4, 95, 101, 0, 0},
    };
    for (int i = 0; i < 5; i++) {
        const Row& r = expected[i];
        SCOPED_TRACE("customer " + std::to_string(i + 1));
        EXPECT_EQ(record.station1.q1_add_time[i], r.arrival);
        EXPECT_EQ(record.station1.svr1_begin[i], r.begin1);
        EXPECT_EQ(record.station1.svr1_end[i], r.end1);
        // A customer leaves the count when its service ends, not when it begins, so the queue
        // sizes include the customer being served.
        EXPECT_EQ(record.station1.q1_subt_time[i], r.end1);
        EXPECT_EQ(record.station1.q1_add_size[i], r.add1);
        EXPECT_EQ(record.station1.q1_subt_size[i], r.subt1);
        // There is no travel time: the tick of leaving station 1 is the tick of joining station 2.
        EXPECT_EQ(record.station2.svr2_arrival[i], r.end1);
        EXPECT_EQ(record.station2.q2_add_time[i], r.end1);
        EXPECT_EQ(record.station2.svr2_begin[i], r.begin2);
        EXPECT_EQ(record.station2.svr2_end[i], r.end2);
        EXPECT_EQ(record.station2.q2_subt_time[i], r.end2);
        EXPECT_EQ(record.station2.q2_add_size[i], r.add2);
        EXPECT_EQ(record.station2.q2_subt_size[i], r.subt2);
    }
    EXPECT_EQ(record.station1.svr1_end[29], 321);
    // Customer 30 arrives there at 321 and needs 32 ticks, so it waits until 354 before its
    // service begins.
    EXPECT_EQ(record.station2.svr2_end[29], 386);
}

// The six vectors hold one element per customer. A service begins at the later of the customer's
// arrival and its predecessor's end. Sizes leave out the customer who joins or leaves: arrivals 3,
// 3, 3 with durations 0, 2, 1 give ends 3, 5, 6; the three join finding 0, 1 and 2 present, and
// the first then leaves 2 behind.
struct StationCase {
    const char* name;
    std::vector<int16_t> arrivals, durations;
    std::vector<int16_t> begin, end, add_size, subt_size;
};

// The counting pass and the service order on small fixtures. Size fields hold 99 before the
// run, so an event outside the counted ticks shows as 99.
const StationCase STATION_CASES[] = {
    {"one customer begins at its arrival", {7}, {5}, {7}, {12}, {0}, {0}},
    {"arrival at the predecessor's release tick counts it as present",
     {2, 5},
     {3, 4},
     {2, 5},
     {5, 9},
     {0, 1},
     {1, 0}},
    {"zero duration without a wait joins and leaves at one tick",
     {2, 6},
     {3, 0},
     {2, 6},
     {5, 6},
     {0, 0},
     {0, 0}},
    {"same-tick arrivals counted in index order before the release",
     {3, 3, 3},
     {0, 2, 1},
     {3, 3, 5},
     {3, 5, 6},
     {0, 1, 2},
     {2, 1, 0}},
    {"decreasing arrivals served in index order; arrival after the last release not counted",
     {10, 4},
     {-3, 2},
     {10, 7},
     {7, 9},
     {UNTOUCHED, 0},
     {0, 0}},
    {"negative last release counts no tick", {1}, {-5}, {1}, {-4}, {UNTOUCHED}, {UNTOUCHED}},
};

TEST(SingleSeries, StationOneTimetableAndCounts) {
    for (const StationCase& c : STATION_CASES) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        // Needed for the size fields: ticks are counted only up to the last customer's release.
        // Arrivals 10 and 4 with durations -3 and 2 end at 7 and 9, so the arrival at tick 10 is
        // never met and its add size must still be 99.
        fill_results_with_marker(record);
        const int P = static_cast<int>(c.arrivals.size());
        record.inputs.population = static_cast<int16_t>(P);
        for (int i = 0; i < P; i++) {
            record.inputs.arrival_time[i] = c.arrivals[i];
            record.inputs.service_svr1[i] = c.durations[i];
        }
        compute_station1(record);
        EXPECT_EQ(first(record.station1.svr1_begin, P), c.begin);
        EXPECT_EQ(first(record.station1.svr1_end, P), c.end);
        EXPECT_EQ(first(record.station1.q1_add_size, P), c.add_size);
        EXPECT_EQ(first(record.station1.q1_subt_size, P), c.subt_size);
        // Reads one slot past the population, so a fixture must have fewer than MAX_POPULATION
        // customers.
        EXPECT_EQ(record.station1.svr1_end[P], UNTOUCHED)
            << "nothing beyond the population is written";
    }
}

// ---- the BEGIN SIMULATION run on the in-memory console ------------------------------------

std::string row24(const std::string& text) { return padded_rows(text); }

// The setup edits a record already filled with markers; the message is the whole of row 24 without
// its padding.
struct RefusalCase {
    const char* name;
    void (*setup)(SimulationRecord& record);
    const char* message;
};

// All rows run under the series model, so faults at either station can refuse the run.
const RefusalCase REFUSALS[] = {
    {"population 0", [](SimulationRecord& record) { record.inputs.population = 0; },
     "* Population is 0: enter a population of 1 to 30."},
    {"last arrival time 0 though the others were entered",
     [](SimulationRecord& record) { record.inputs.arrival_time[29] = 0; },
     "Enter arrival time for all 30 in population."},
    {"last arrival of a population of 4 not entered",
     [](SimulationRecord& record) {
         record.inputs.population = 4;
         // Index 3 is the last customer of four. The 0 is also a decrease from 30, but the missing
         // arrival is reported first.
         record.inputs.arrival_time[3] = 0;
     },
     "Enter arrival time for all 4 in population."},
    {"station 1 would end past 32767",
     [](SimulationRecord& record) { record.inputs.arrival_time[29] = 32760; },
     "* Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"series station 2 would end past 32767",
     [](SimulationRecord& record) {
         // Station 1 is still in range, 32700 + 11 = 32711; only the 100 ticks at station 2 go
         // past the clock, to 32811.
         record.inputs.arrival_time[29] = 32700;
         record.inputs.service_svr2[29] = 100;
     },
     "* Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"a begin time below -32768",
     [](SimulationRecord& record) {
         record.inputs.population = 2;
         record.inputs.arrival_time[0] = -32000;
         // Customer 1 would end at -33000, below what an int16_t holds.
         record.inputs.service_svr1[0] = -1000;
         record.inputs.arrival_time[1] = -32760;
     },
     "* Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"an arrival before the one before it",
     [](SimulationRecord& record) {
         record.inputs.population = 5;
         // Arrival t goes to index t / 2 - 1, so 2, 4, 6, 8 fill indices 0 to 3 and the falling 2
         // comes next at index 4.
         for (int16_t t : {2, 4, 6, 8}) record.inputs.arrival_time[t / 2 - 1] = t;
         record.inputs.arrival_time[4] = 2;
     },
     "* arrival time of customer 5 (2) is before the one before it (8)"},
    {"a negative duration at station 1",
     [](SimulationRecord& record) { record.inputs.service_svr1[1] = -3; },
     "* service time of customer 2 at station 1 is negative (-3)"},
    {"a negative duration at station 2",
     [](SimulationRecord& record) { record.inputs.service_svr2[29] = -1; },
     "* service time of customer 30 at station 2 is negative (-1)"},
};

TEST(SingleSeries, RefusedRunShowsItsMessageWaitsForAKeyAndComputesNothing) {
    for (const RefusalCase& c : REFUSALS) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        record.inputs.anim_speed = 1;
        fill_results_with_marker(record);
        c.setup(record);
        // Exactly one key is supplied. The run returns, so it needs no second key, and the later
        // wait_any_key runs out of script, so the first key was really consumed by the refusal's
        // pause.
        memory_console_begin("x");
        EXPECT_EQ(run_on_memory_console([&] { simulate_series(record); }).end, RunEnd::returned);
        EXPECT_EQ(screen_row(24), row24(c.message));
        EXPECT_EQ(screen_row_attrs(24), padded_attrs(""));
        EXPECT_EQ(screen_row(18), row24("")) << "no clock: nothing animated";
        // Results still holding the marker show that the checks come before any timetable is
        // written into the record.
        EXPECT_EQ(record.station1.svr1_begin[0], UNTOUCHED);
        EXPECT_EQ(record.station1.svr1_end[0], UNTOUCHED);
        EXPECT_EQ(record.station2.svr2_end[0], UNTOUCHED);
        EXPECT_EQ(delay_units_charged(), 0);
        // The key pause took the key.
        EXPECT_EQ(run_on_memory_console(wait_any_key).end, RunEnd::script_ended);
    }
}

TEST(SingleSeries, OverflowAtStationTwoDoesNotStopTheSingleServerModel) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 1;
    record.inputs.anim_speed = 0;
    record.inputs.arrival_time[29] = 32700;
    record.inputs.service_svr2[29] = 100;
    memory_console_begin("");
    EXPECT_EQ(run_on_memory_console([&] { simulate_single(record); }).end, RunEnd::returned);
    // Customer 30 ends at 32700 + 11, within the clock. The 100 ticks at station 2 would refuse a
    // series run but do not concern this model.
    EXPECT_EQ(record.station1.svr1_end[29], 32711);
}

// Pairs a key pressed at the caution with its effect: whether the timetables are computed and
// whether input is left over for the next pause.
struct CautionCase {
    const char* script;
    bool runs;
    bool next_pause_passes_at_once;  // the scan code of an extended key is still pending
};

TEST(SingleSeries, CautionAboutZeroDurationsGoesOnOnlyWithEnter) {
    const CautionCase cases[] = {
        {"{Enter}", true, false},
        {"x", false, false},
        {"{Space}", false, false},
        {"{Down}", false, true},
    };
    const std::string caution =
        "Caution - 2 service durations supplied equal zero. Press ENTER to continue.";
    for (const CautionCase& c : cases) {
        SCOPED_TRACE(c.script);
        SimulationRecord record = initial_record();
        record.inputs.anim_speed = 0;
        fill_results_with_marker(record);
        record.inputs.service_svr1[2] = 0;
        // Together with customer 3 this makes the 2 in the caution.
        record.inputs.service_svr1[5] = 0;
        record.inputs.service_svr1[MAX_POPULATION - 1] = 0;
        record.inputs.population = 29;  // the zero beyond the population is not counted
        // This is now the last arrival of the population; at 0 it would refuse the run as a
        // missing arrival.
        record.inputs.arrival_time[28] = 290;
        memory_console_begin(c.script);
        EXPECT_EQ(run_on_memory_console([&] { simulate_series(record); }).end, RunEnd::returned);
        EXPECT_EQ(screen_row(24), row24(caution)) << "the caution stays during the animation";
        // Customer 1's real results are 10 here and 17 at station 2, so a marker that has gone can
        // only mean that the run was computed.
        EXPECT_EQ(record.station1.svr1_end[0] != UNTOUCHED, c.runs);
        EXPECT_EQ(record.station2.svr2_end[0] != UNTOUCHED, c.runs);
        // An extended key is delivered as two codes: the first declines the caution and the second
        // satisfies the next pause. The other keys are a single code and leave nothing behind.
        EXPECT_EQ(run_on_memory_console(wait_any_key).end,
                  c.next_pause_passes_at_once ? RunEnd::returned : RunEnd::script_ended);
    }
}

TEST(SingleSeries, ZeroDurationsAtStationTwoRaiseNoCaution) {
    SimulationRecord record = initial_record();
    record.inputs.anim_speed = 0;
    record.inputs.service_svr2[0] = 0;
    record.inputs.service_svr2[7] = 0;
    memory_console_begin("");
    EXPECT_EQ(run_on_memory_console([&] { simulate_series(record); }).end, RunEnd::returned)
        << "no key was waited for";
    // Six ticks less than the 386 of the demonstration. Customer 1's zero saves nothing later, as
    // station 2 was idle from 17 to 32 anyway; the gain comes from customer 8.
    EXPECT_EQ(record.station2.svr2_end[29], 380);
}

}  // namespace
