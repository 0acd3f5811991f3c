// The parallel model's replay: its clock, the order of its elements, its pace and what it
// leaves in the record.
#include "anim/animate_parallel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "anim/element_observer.h"
#include "console/memory_console.h"
#include "menu/begin_simulation.h"
#include "menu/main_menu.h"
#include "menu/service_models.h"
#include "menu/session.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

using Times = std::vector<int16_t>;

// BEGIN SIMULATION's computation of the parallel model, with its refusals on row 24.
void simulate_parallel(SimulationRecord& record) { simulate_run(Model::parallel, record); }

// The demonstration record with the parallel model chosen, as the menu leaves it.
SimulationRecord parallel_record() {
    // Number 3 is the same number LeavesTheTimetableAsItWasAndRestoresTheWorkingCopies passes to
    // find_service_model to reach this model's row. The rest of the record stays as initial_record
    // gives it, so a test that overrides nothing runs the demonstration.
    SimulationRecord record = initial_record();
    record.inputs.service_model = 3;
    return record;
}

// Overwrites the first values.size() entries and leaves the later ones as they were, so an empty
// list keeps the demonstration's figures. The array's length is not checked: a list must not be
// longer than the array behind the pointer.
void set(int16_t* array, const Times& values) {
    for (size_t i = 0; i < values.size(); i++) array[i] = values[i];
}

// The elements as the animation calls them, "name value" (show_in_service: "busy column").
std::vector<std::string> calls;

// A column of 0 is left out of the text, so ("show_queue", 2, 36) becomes "show_queue 2 @36" while
// ("show_clock", 5, 0) becomes "show_clock 5". The expected lists below depend on this exact
// spelling.
void record_call(const char* element, int value, int column) {
    std::string line = std::string(element) + " " + std::to_string(value);
    if (column != 0) line += " @" + std::to_string(column);
    calls.push_back(line);
}

// A routine for the memory console: the parallel simulation of `record`, then its replay.
std::function<void()> simulate_and_animate(SimulationRecord& record) {
    // The record is captured by reference, so it must outlive the routine. The simulation has to
    // come first, because the replay reads the timetable the simulation leaves in the same record.
    return [&record] {
        simulate_parallel(record);
        animate_parallel(record);
    };
}

// Runs a parallel simulation and its replay on a fresh memory console, elements recorded.
void run_recorded(SimulationRecord& record) {
    // The list is shared by the whole file, so what an earlier run recorded has to go before the
    // observer is set.
    calls.clear();
    observe_elements(record_call);
    memory_console_begin("");
    run_on_memory_console(simulate_and_animate(record));
    // The observer outlives this function unless it is taken off; later tests that run the replay
    // directly would otherwise go on adding to the list.
    observe_elements(nullptr);
}

// The calls from the clock of tick t up to the clock of the next tick.
std::vector<std::string> calls_of_tick(int t) {
    // The slice begins with the clock call itself. It is empty if the clock never showed t, and
    // for the last tick it runs to the end of the recording.
    std::vector<std::string> tick;
    bool inside = false;
    for (const std::string& c : calls) {
        // The flag changes at clock calls alone, so what follows a clock belongs to its tick. The
        // whole string is compared, so tick 5 does not also match "show_clock 50".
        if (c.rfind("show_clock ", 0) == 0) inside = c == "show_clock " + std::to_string(t);
        if (inside) tick.push_back(c);
    }
    return tick;
}

std::vector<int> clock_ticks() {
    std::vector<int> ticks;
    for (const std::string& c : calls) {
        // The prefix "show_clock " is 11 characters long, so "show_clock 92" yields 92.
        if (c.rfind("show_clock ", 0) == 0) ticks.push_back(std::stoi(c.substr(11)));
    }
    return ticks;
}

TEST(AnimateParallel, ClockStartsFiveTicksBeforeALateFirstArrival) {
    struct Case {
        int16_t first_arrival;
        int want_first_tick;
    };
    // The pairs fix the boundary: a first arrival at 20 still starts the clock at 1, while 21
    // starts it at 21 - 5 = 16. An arrival at 0 starts it at 0, not at 1.
    const Case cases[] = {{0, 0}, {10, 1}, {20, 1}, {21, 16}, {30, 25}};
    for (const Case& c : cases) {
        SimulationRecord record = parallel_record();
        record.inputs.population = 1;
        record.inputs.arrival_time[0] = c.first_arrival;
        // With a population of one, the single service of 3 makes the last release fall at the
        // first arrival + 3, which the checks below rely on.
        record.inputs.service_svr1[0] = 3;
        run_recorded(record);
        std::vector<int> ticks = clock_ticks();
        // front() and back() on an empty vector are undefined, so the test has to stop here if no
        // clock was recorded.
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front(), c.want_first_tick) << "first arrival " << c.first_arrival;
        EXPECT_EQ(ticks.back(), c.first_arrival + 3) << "the clock ends at the last release";
        // Both ends count: a first arrival at 30 runs the clock from 25 to 33, which is 9 calls. A
        // tick shown twice or left out would change the number.
        EXPECT_EQ(static_cast<int>(ticks.size()), c.first_arrival + 3 - c.want_first_tick + 1);
    }
}

// What one tick shows, in order, for timetables where several events meet.
TEST(AnimateParallel, ElementsOfATickComeInTheirOrder) {
    // An empty list of times keeps the demonstration's figures, as in the first case. The wanted
    // list is the complete slice of the tick, repeated calls included, since the redraws after an
    // event are part of what is checked.
    struct Case {
        const char* name;
        int16_t population;
        Times arrivals, durations1, durations2;
        int tick;
        std::vector<std::string> want;
    };
    const std::vector<std::string> busy_both = {"show_busy_parallel 92", "show_in_service 1 @39",
                                                "show_in_service 1 @39"};
    // In the second case customers 1 and 2 take the servers at 0 and two wait. Server 1 releases
    // at 5, and its next service takes 0, the second entry of its list, although the third
    // customer gets it: a server's durations go by its own services, not by customer number. So it
    // releases again at 5 and the queue falls to 1, then 0. In the third case server 2 is never
    // used, and the show_in_service pair reads 0 then 1: server 2 comes before server 1.
    const Case cases[] = {
        {"demonstration, tick 92: the head of the line reaches server 2 as it releases",
         30,
         {},
         {},
         {},
         92,
         {"show_clock 92", "walk_release_from2 92", "show_parallel_released2 92",
          "show_parallel_released2 92", "show_busy_parallel 92", "show_in_service 1 @39",
          "show_in_service 1 @39", "show_queue 2 @36", "walk_queue_to2 92",
          "show_parallel_captured2 92", "show_busy_parallel 92", "show_in_service 1 @39",
          "show_in_service 1 @39"}},
        {"two of the line reach server 1 in one tick after a service of 0: each shown once",
         4,
         {0, 0, 0, 0},
         {5, 0, 3, 3},
         {10, 10, 10, 10},
         5,
         {"show_clock 5",          "walk_release1 5",      "show_released1 5",
          "show_released1 5",      "show_busy_parallel 5", "show_in_service 1 @39",
          "show_in_service 1 @39", "show_queue 1 @36",     "walk_queue_to1 5",
          "show_captured1 5",      "walk_release1 5",      "show_released1 5",
          "show_released1 5",      "show_busy_parallel 5", "show_in_service 1 @39",
          "show_in_service 1 @39", "show_queue 0 @36",     "walk_queue_to1 5",
          "show_captured1 5",      "show_busy_parallel 5", "show_in_service 1 @39",
          "show_in_service 1 @39"}},
        {"server 1 releases as a newcomer finds it free: the newcomer first",
         2,
         {0, 5},
         {5, 5},
         {9, 9},
         5,
         {"show_clock 5", "walk_arrival 5", "show_captured1 5", "show_busy_parallel 5",
          "show_in_service 0 @39", "show_in_service 1 @39", "walk_release1 5", "show_released1 5",
          "show_busy_parallel 5", "show_in_service 0 @39", "show_in_service 1 @39",
          "show_busy_parallel 5", "show_in_service 0 @39", "show_in_service 1 @39"}},
        {"server 2 releases as a newcomer finds it free: label, walk, as for server 1",
         3,
         {0, 1, 4},
         {9, 9, 9},
         {3, 3, 3},
         4,
         {"show_clock 4", "walk_arrival_to2 4", "show_parallel_captured2 4",
          "show_parallel_captured2 4", "show_busy_parallel 4", "show_in_service 1 @39",
          "show_in_service 1 @39", "show_parallel_released2 4", "walk_release_from2 4",
          "show_parallel_released2 4", "show_busy_parallel 4", "show_in_service 1 @39",
          "show_in_service 1 @39", "show_busy_parallel 4", "show_in_service 1 @39",
          "show_in_service 1 @39"}},
        {"arrivals of one tick: those finding a server free before the one who waits",
         3,
         {0, 0, 0},
         {4, 4, 4},
         {4, 4, 4},
         0,
         {"show_clock 0",
          "walk_arrival 0",
          "show_captured1 0",
          "show_busy_parallel 0",
          "show_in_service 1 @39",
          "show_in_service 1 @39",
          "walk_arrival_to2 0",
          "show_parallel_captured2 0",
          "show_parallel_captured2 0",
          "show_busy_parallel 0",
          "show_in_service 1 @39",
          "show_in_service 1 @39",
          "walk_arrival_to_queue 0",
          "show_queue 1 @36",
          "show_busy_parallel 0",
          "show_in_service 1 @39",
          "show_in_service 1 @39",
          "show_busy_parallel 0",
          "show_in_service 1 @39",
          "show_in_service 1 @39"}},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, because the simulation and the replay write into it and
        // set leaves entries beyond its list alone.
        SimulationRecord record = parallel_record();
        record.inputs.population = c.population;
        set(record.inputs.arrival_time, c.arrivals);
        set(record.inputs.service_svr1, c.durations1);
        set(record.inputs.service_svr2, c.durations2);
        run_recorded(record);
        // Compares order and number of calls, so an element drawn once too often fails just as a
        // misplaced one does.
        EXPECT_EQ(calls_of_tick(c.tick), c.want) << c.name;
    }
}

TEST(AnimateParallel, PacesByRepeatedWritesOnly) {
    // The totals are worked out by hand. At speed 2 with one customer, 4 ticks cost 3 each, 12 in
    // all, and two walks cost 2 * 52 * 2 = 208 each, giving 428. At speed 1 with two customers,
    // the clock costs 8, server 1's walks 104 each and server 2's 208 each, giving 632. Speed 0
    // still charges speed + 1 = 1 a tick, but a negative speed must charge nothing rather than
    // subtract.
    struct Case {
        const char* name;
        int16_t population, speed;
        long want_units;
    };
    // One customer from 0 to 3 at server 1: 4 ticks; with two, the second at server 2.
    const Case cases[] = {
        {"server 1 only: clock speed + 1 a tick, its walks speed a point", 1, 2,
         4 * 3 + 2 * 52 * 2 + 2 * 52 * 2},
        {"server 2's walks go at twice the speed a point", 2, 1,
         4 * 2 + 2 * 52 * 1 + 2 * 52 * 1 + 2 * 52 * 2 + 2 * 52 * 2},
        {"speed 0: only the clock, once a tick", 2, 0, 4},
        {"speed below 0: nothing paced", 2, -3, 0},
    };
    for (const Case& c : cases) {
        SimulationRecord record = parallel_record();
        record.inputs.population = c.population;
        record.inputs.anim_speed = c.speed;
        set(record.inputs.arrival_time, {0, 0});
        set(record.inputs.service_svr1, {3, 3});
        set(record.inputs.service_svr2, {3, 3});
        // The wanted totals are those of a single run, so the count of delay units has to start
        // afresh with each console.
        memory_console_begin("");
        run_on_memory_console(simulate_and_animate(record));
        EXPECT_EQ(delay_units_charged(), c.want_units) << c.name;
    }
}

// The replay as BEGIN SIMULATION runs it (the model's row) refills the working copies.
TEST(AnimateParallel, LeavesTheTimetableAsItWasAndRestoresTheWorkingCopies) {
    SimulationRecord record = parallel_record();
    record.inputs.anim_speed = 1;
    // The simulation runs before the copies are taken, so a difference found later can come from
    // the replay alone.
    simulate_parallel(record);
    // Pointers into the record, read once before and once after the replay. The two delay arrays
    // are missing here because they are compared with the inputs instead.
    const int16_t* timetable[] = {
        record.parallel.begin_svr1,  record.parallel.end_svr_1,  record.parallel.begin_svr_2,
        record.parallel.end_svr_2,   record.parallel.Q_add_time, record.parallel.Q_subt_time,
        record.parallel.ID_get_cust, record.parallel.Q_add_size, record.parallel.Q_subt_size};
    std::vector<Times> before;
    // Copies the full length of the arrays, not just the 30 customers in use, so that a stray
    // write past the population shows up too.
    for (const int16_t* a : timetable) before.emplace_back(a, a + MAX_POPULATION);
    memory_console_begin("");
    ASSERT_EQ(run_on_memory_console([&] { find_service_model(3)->animate(record); }).end,
              RunEnd::returned);
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(Times(timetable[i], timetable[i] + MAX_POPULATION), before[i]) << i;
    }
    // The working copies must again equal the entered service times, which is what a further run
    // starts from. The comparison covers the demonstration's 30 customers.
    EXPECT_EQ(Times(record.parallel.delay_svr1, record.parallel.delay_svr1 + 30),
              Times(record.inputs.service_svr1, record.inputs.service_svr1 + 30));
    EXPECT_EQ(Times(record.parallel.delay_svr_2, record.parallel.delay_svr_2 + 30),
              Times(record.inputs.service_svr2, record.inputs.service_svr2 + 30));
}

// Has the shape screen_rows(1, 25) returns: 25 rows of 80 spaces with a line break between rows
// and none after the last, so the loop starts at row 2.
std::string blank_screen() {
    std::string rows(80, ' ');
    for (int r = 2; r <= 25; r++) rows += "\n" + std::string(80, ' ');
    return rows;
}

TEST(AnimateParallel, ShowsNothingAfterARefusedRun) {
    struct Case {
        const char* name;
        int16_t population, last_arrival;
    };
    const Case cases[] = {{"population 0", 0, 300}, {"a time past 32767", 30, 32767}};
    for (const Case& c : cases) {
        SimulationRecord record = parallel_record();
        record.inputs.population = c.population;
        // Index 29 is the last of 30 customers. An arrival at 32767, the largest int16_t, leaves
        // no room for a service of even 1. With population 0 the entry is not used.
        record.inputs.arrival_time[29] = c.last_arrival;
        memory_console_begin("");
        // The replay is called without a simulation before it, so it has to find out for itself
        // that there is nothing to show, and return without waiting for a key.
        ASSERT_EQ(run_on_memory_console([&] { animate_parallel(record); }).end, RunEnd::returned);
        EXPECT_EQ(screen_rows(1, 25), blank_screen()) << c.name;
        EXPECT_EQ(delay_units_charged(), 0) << c.name;
        // The first working copy still holds the empty marker, which shows that the replay gave up
        // before filling it from the inputs.
        EXPECT_EQ(record.parallel.delay_svr1[0], EMPTY_SLOT)
            << c.name << ": the record is not touched";
    }
}

// Entries that collide with the markers or decrease still give a replay that ends, inside
// the arrays (checked under the sanitizers).
TEST(AnimateParallel, OddEntriesGiveAReplayThatEnds) {
    // With 32760 and a service of 7 the first two customers end at exactly 32767, and the next
    // service would end at 32774, past the range of int16_t. The last list runs backwards from 300
    // to 10. Paired with the four duration lists this makes 16 runs.
    const std::vector<Times> arrivals = {
        Times(30, -1), Times(30, -5), Times(30, 32760), {300, 290, 280, 270, 260, 250, 240, 230,
                                                         220, 210, 200, 190, 180, 170, 160, 150,
                                                         140, 130, 120, 110, 100, 90,  80,  70,
                                                         60,  50,  40,  30,  20,  10}};
    const std::vector<Times> durations = {Times(30, -1), Times(30, -5), Times(30, 0), Times(30, 7)};
    for (const Times& a : arrivals) {
        for (const Times& d : durations) {
            SimulationRecord record = parallel_record();
            record.inputs.anim_speed = 0;
            set(record.inputs.arrival_time, a);
            set(record.inputs.service_svr1, d);
            set(record.inputs.service_svr2, d);
            memory_console_begin("x");  // the key for a refusal's pause
            // Only the way the run ends is checked. The script holds a single key, so a replay
            // that waited for a second one would end as script_ended, not returned.
            EXPECT_EQ(run_on_memory_console(simulate_and_animate(record)).end, RunEnd::returned);
        }
    }
}

// ---- final screen of the demonstration, run from the menu --------------------------------

// Down six times from PICK SERVICE MODEL to BEGIN SIMULATION; the script ends in the key pause
// after the bar of full blocks.
constexpr const char* BEGIN_SIMULATION = "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}";
// The same, then a key for the pause and BEGIN SIMULATION once more, the main screen not
// redrawn in between.
constexpr const char* BEGIN_SIMULATION_TWICE =
    "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}x{Enter}";

// Server 1 below the population, server 2 below it at row 19, each with its counters; the
// clock once a tick even at speed 0, the walks not at all (the population keeps its last
// figure and the exit door its middle shade).
constexpr const char* PARALLEL_SPEED0 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 300
       INSTRUCTIONS                 Released 309
SET ANIMATION SPEED                 Clock Time 309
***BEGIN SIMULATION                 ∩∩∩∩∩
   GRAPHS & REPORTS                 Φ   Φ           ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                 ▀▀▀▀▀           ▐                         ▌
 SOLVE OTHER MODELS                 Captured 220    ▐                         ▌
      Σ  Quit                       Released 229    ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

// At speed 1 the first arrival's erase pass took the last figure of the population and the
// releases the middle shade of the door.
constexpr const char* PARALLEL_SPEED1 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 300
       INSTRUCTIONS                 Released 309
SET ANIMATION SPEED                 Clock Time 309
***BEGIN SIMULATION                 ∩∩∩∩∩
   GRAPHS & REPORTS                 Φ   Φ           ▐▀▀░ ░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                 ▀▀▀▀▀           ▐                         ▌
 SOLVE OTHER MODELS                 Captured 220    ▐                         ▌
      Σ  Quit                       Released 229    ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

TEST(AnimateParallel, FinalScreenOfTheDemonstration) {
    struct Case {
        const char* name;
        int16_t speed;
        const char* keys;
        const char* rows_3_to_24;
    };
    // The second case must give the same rows as the first although its run starts on a used
    // screen and a record already filled by a replay, so anything left over from the first run
    // would show.
    const Case cases[] = {
        {"speed 0", 0, BEGIN_SIMULATION, PARALLEL_SPEED0},
        {"speed 0, a second run shows the same", 0, BEGIN_SIMULATION_TWICE, PARALLEL_SPEED0},
        {"speed 1", 1, BEGIN_SIMULATION, PARALLEL_SPEED1},
    };
    // One line for each of the rows 3 to 24. The marked line is row 19, where the mark covers the
    // 19 characters of "***BEGIN SIMULATION"; the rows of the two servers must carry no mark once
    // the replay is over.
    const std::string attrs = padded_attrs(R"(
















rrrrrrrrrrrrrrrrrrr




)");
    for (const Case& c : cases) {
        // The session is shared by the whole program, so it is reset before the case's model and
        // speed are entered; doing it afterwards would lose them.
        reset_session();
        SimulationRecord& record = program_session().record;
        record.inputs.service_model = 3;
        record.inputs.anim_speed = c.speed;
        memory_console_begin(c.keys);
        // Here script_ended is the wanted result: the menu keeps asking for keys, so the run stops
        // at the first wait the script cannot answer, with the final screen still standing for the
        // checks below.
        EXPECT_EQ(run_on_memory_console(main_menu).end, RunEnd::script_ended) << c.name;
        EXPECT_EQ(screen_rows(3, 24), padded_rows(c.rows_3_to_24)) << c.name;
        EXPECT_EQ(screen_attrs(3, 24), attrs) << c.name << ": nothing blinks at the end";
        EXPECT_TRUE(program_session().results_ready) << c.name;
    }
}

}  // namespace
