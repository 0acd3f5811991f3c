// The check of a run before it is computed: what it finds first, and the text of each finding.
#include "sim/run_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/record.h"

using namespace waitline;

namespace {

using Times = std::vector<int16_t>;

// Overwrites only the leading elements; the rest keep the demonstration data. A case that gives a
// short list therefore also lowers the population to keep those leftovers out of the check. The
// list must not be longer than the array.
void set(int16_t* array, const Times& values) {
    for (size_t i = 0; i < values.size(); i++) array[i] = values[i];
}

// The demonstration's inputs (30 customers every 10 ticks, no duration of 0) with a change.
RecordInputs inputs_with(void (*change)(RecordInputs&)) {
    // A fresh copy for each case, so no change leaks into the next one.
    RecordInputs in = initial_record().inputs;
    change(in);
    return in;
}

// One row of the table: the edit made to the demonstration's inputs, the first finding expected
// and its exact text. The edit is a plain function pointer, so its lambda cannot capture anything.
struct CheckCase {
    const char* name;
    Model model;
    void (*change)(RecordInputs&);
    RunCheck want;
    const char* text;
};

// Several rows plant two faults at once to pin the order of the checks: the zero-duration caution,
// then the clock, then the arrivals, then negative durations. Reordering the checks breaks those
// rows even if each check still works alone.
const CheckCase CHECK_CASES[] = {
    {"the demonstration passes", Model::series, [](RecordInputs&) {}, RunCheck::passed, ""},
    {"population 0", Model::parallel, [](RecordInputs& in) { in.population = 0; },
     RunCheck::no_population, "Population is 0: enter a population of 1 to 30."},
    {"a negative population reads as 0", Model::single,
     [](RecordInputs& in) { in.population = -4; }, RunCheck::no_population,
     "Population is 0: enter a population of 1 to 30."},
    {"last arrival not entered", Model::single, [](RecordInputs& in) { in.arrival_time[29] = 0; },
     RunCheck::arrivals_missing, "Enter arrival time for all 30 in population."},
    {"the parallel model does not look for missing arrivals", Model::parallel,
     [](RecordInputs& in) { in.arrival_time[29] = 0; }, RunCheck::arrivals_decrease,
     "arrival time of customer 30 (0) is before the one before it (290)"},
    {"durations of 0 at station 1 within the population", Model::series,
     [](RecordInputs& in) {
         // Population 5 covers indices 0 to 4, so the zeros at 0 and 2 count and the one at index
         // 5 does not: the text says 2.
         in.population = 5;
         set(in.service_svr1, {0, 4, 0, 4, 4, 0});
     },
     RunCheck::zero_durations, "Caution - 2 service durations supplied equal zero."},
    {"durations of 0 at station 2 raise no caution", Model::series,
     [](RecordInputs& in) { in.service_svr2[3] = 0; }, RunCheck::passed, ""},
    {"times past the clock", Model::single, [](RecordInputs& in) { in.arrival_time[29] = 32760; },
     RunCheck::times_past_clock,
     "Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"the first decrease of the arrivals", Model::single,
     [](RecordInputs& in) {
         // The arrivals fall twice, from 8 to 2 and from 2 to 1; only the first fall, at customer
         // 5, is reported.
         in.population = 6;
         set(in.arrival_time, {1, 4, 6, 8, 2, 1});
     },
     RunCheck::arrivals_decrease, "arrival time of customer 5 (2) is before the one before it (8)"},
    {"equal arrivals do not decrease", Model::parallel,
     [](RecordInputs& in) {
         in.population = 4;
         set(in.arrival_time, {0, 0, 7, 7});
     },
     RunCheck::passed, ""},
    {"a negative arrival names the first such customer", Model::single,
     [](RecordInputs& in) {
         in.population = 3;
         set(in.arrival_time, {-5, 1, 2});
         set(in.service_svr1, {1, 4, 2});
     },
     RunCheck::negative_arrival, "arrival time of customer 1 is negative (-5)"},
    {"a negative arrival before the decrease it makes", Model::parallel,
     [](RecordInputs& in) {
         // Customer 2 is both negative and earlier than the 5 before it; the sign is reported
         // rather than the decrease.
         in.population = 3;
         set(in.arrival_time, {5, -2, 1});
     },
     RunCheck::negative_arrival, "arrival time of customer 2 is negative (-2)"},
    {"a negative duration at station 1", Model::single,
     [](RecordInputs& in) {
         in.population = 3;
         set(in.service_svr1, {5, -3, -2});
     },
     RunCheck::negative_duration, "service time of customer 2 at station 1 is negative (-3)"},
    {"model 1 does not use station 2", Model::single,
     [](RecordInputs& in) { in.service_svr2[0] = -3; }, RunCheck::passed, ""},
    {"customer by customer, station 1 before station 2", Model::series,
     [](RecordInputs& in) {
         // Customer 3 is negative at both stations and customer 2 only at station 2. A pass over
         // all of station 1 first would name customer 3; going customer by customer names customer
         // 2.
         in.service_svr1[2] = -1;
         in.service_svr2[1] = -8;
         in.service_svr2[2] = -9;
     },
     RunCheck::negative_duration, "service time of customer 2 at station 2 is negative (-8)"},
    {"the parallel model's durations by their number", Model::parallel,
     [](RecordInputs& in) { in.service_svr1[1] = -3; }, RunCheck::negative_duration,
     "service time #2 of server 1 is negative (-3)"},
    {"only the population's durations", Model::parallel,
     [](RecordInputs& in) {
         in.population = 3;
         // Index 3 is customer 4, the first one outside a population of 3.
         in.service_svr2[3] = -3;
     },
     RunCheck::passed, ""},
    {"arrivals are checked before durations", Model::series,
     [](RecordInputs& in) {
         // The bad duration belongs to customer 1 and the bad arrival to customer 10, yet the
         // arrival is reported: all arrivals are examined before any duration.
         in.service_svr1[0] = -3;
         in.arrival_time[9] = 5;
     },
     RunCheck::arrivals_decrease,
     "arrival time of customer 10 (5) is before the one before it (90)"},
    {"the clock before the order: a begin time below -32768", Model::single,
     [](RecordInputs& in) {
         in.population = 2;
         set(in.arrival_time, {-32000, -32760});
         // Customer 1 would end at -32000 - 1000 = -33000, which an int16_t cannot hold. The
         // arrivals are also negative and decreasing, but the clock is checked first.
         in.service_svr1[0] = -1000;
     },
     RunCheck::times_past_clock,
     "Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"the caution before the clock", Model::single,
     [](RecordInputs& in) {
         in.service_svr1[0] = 0;
         // With its duration of 11 this customer would end at 32778, past the clock, but the zero
         // duration is reported first.
         in.arrival_time[29] = 32767;
     },
     RunCheck::zero_durations, "Caution - 1 service durations supplied equal zero."},
    {"extremes in the text: the decrease", Model::parallel,
     [](RecordInputs& in) {
         // Zero durations keep every time within 32767, so the clock check passes and the decrease
         // is reached. The parallel model raises no caution for these zeros.
         in.population = 2;
         set(in.arrival_time, {32767, 0});
         set(in.service_svr1, {0, 0});
         set(in.service_svr2, {0, 0});
     },
     RunCheck::arrivals_decrease,
     "arrival time of customer 2 (0) is before the one before it (32767)"},
    {"extremes in the text: a negative arrival", Model::series,
     [](RecordInputs& in) {
         in.population = 1;
         in.arrival_time[0] = -32768;
     },
     RunCheck::negative_arrival, "arrival time of customer 1 is negative (-32768)"},
};

TEST(RunCheck, FindsTheFirstFaultOfARunAndSaysItInOneLine) {
    for (const CheckCase& c : CHECK_CASES) {
        SCOPED_TRACE(c.name);
        const RecordInputs in = inputs_with(c.change);
        const RunVerdict verdict = check_run(c.model, in);
        EXPECT_EQ(verdict.check, c.want);
        // The verdict carries the model because the wording depends on it: a negative duration
        // reads "customer 2 at station 1" in models 1 and 2 but "#2 of server 1" in the parallel
        // model.
        EXPECT_EQ(verdict.model, c.model);
        EXPECT_EQ(run_check_text(verdict), c.text);
    }
}

TEST(RunCheck, AnAcceptedCautionGoesOnToTheOtherChecks) {
    RecordInputs in = initial_record().inputs;
    in.service_svr1[4] = 0;
    // This fault stays hidden behind the caution until the caller passes Caution::accepted, which
    // skips only the caution and lets the remaining checks run.
    in.service_svr1[6] = -2;
    EXPECT_EQ(check_run(Model::single, in).check, RunCheck::zero_durations);
    const RunVerdict verdict = check_run(Model::single, in, Caution::accepted);
    EXPECT_EQ(run_check_text(verdict), "service time of customer 7 at station 1 is negative (-2)");
    // The zero at customer 5 is still there, so passing now shows that an accepted caution is not
    // raised again.
    in.service_svr1[6] = 2;
    EXPECT_EQ(check_run(Model::single, in, Caution::accepted).check, RunCheck::passed);
}

// The timetable computed into a record of its own leaves the program's record alone.
TEST(RunCheck, TimetablesAreComputedIntoTheRecordGiven) {
    SimulationRecord record = initial_record();
    SimulationRecord run = initial_record();
    compute_timetables(Model::series, run);
    EXPECT_EQ(run.station2.svr2_end[29], 386);
    compute_timetables(Model::parallel, run);
    // Customer 1 arrives at 10 and is served for 3 ticks. The same record takes the parallel
    // results after the series ones.
    EXPECT_EQ(run.parallel.end_svr_1[0], 13);
    EXPECT_EQ(record.station2.svr2_end[29], 0);
    EXPECT_EQ(record.parallel.end_svr_1[0], EMPTY_SLOT);
}

}  // namespace
