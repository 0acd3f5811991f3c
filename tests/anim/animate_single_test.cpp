// The single-server and series replays: the order of the elements within a tick, and the
// final screen of the demonstration.
#include "anim/animate_single.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/element_observer.h"
#include "anim/elements.h"
#include "console/memory_console.h"
#include "menu/begin_simulation.h"
#include "menu/main_menu.h"
#include "menu/service_models.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// ---- order of the elements within a tick -----------------------------------------------

std::vector<std::string> seen;

// Observer that turns each reported element into text such as "show_queue 1 @36" and appends it to
// seen; a column of 0 gets no suffix, as in "show_clock 3". animate_with_observer installs it
// around one replay, elements_of_tick then cuts the log at the clock entries, and the tests
// compare the pieces with the expected order.
void record_element(const char* element, int value, int column) {
    std::string entry = std::string(element) + " " + std::to_string(value);
    if (column != 0) entry += " @" + std::to_string(column);
    seen.push_back(entry);
}

// The elements shown at one tick: from its clock to the next clock.
std::vector<std::string> elements_of_tick(int t) {
    // A tick without a clock entry gives an empty result, which the series test uses to show that
    // the clock has stopped.
    std::vector<std::string> tick;
    bool inside = false;
    for (const std::string& entry : seen) {
        // Only a clock entry changes inside, so everything up to the next clock belongs to the
        // tick. The whole entry is compared, not a prefix, so asking for tick 3 doesn't also match
        // "show_clock 30".
        if (entry.rfind("show_clock ", 0) == 0) inside = entry == "show_clock " + std::to_string(t);
        if (inside) tick.push_back(entry);
    }
    return tick;
}

// The computation BEGIN SIMULATION runs for the record's service_model, then the driver watched.
void animate_with_observer(SimulationRecord& record, void (*driver)(const SimulationRecord&)) {
    // seen is shared by the tests in this file, so entries of an earlier replay must go before a
    // new one is recorded.
    seen.clear();
    memory_console_begin("");
    // The drivers take the record as const, so the times must be computed before the replay. A
    // failed ASSERT_TRUE returns from this helper only, which is why it must return void; the
    // driver is then not run and seen stays empty.
    ASSERT_TRUE(simulate_run(model_computation(record.inputs.service_model).model, record));
    // Installed after the computation and removed after the driver, so the log holds the elements
    // of the replay alone.
    observe_elements(record_element);
    memory_console_begin("");
    run_on_memory_console([&] { driver(record); });
    // Without this the later menu runs would keep appending to seen.
    observe_elements(nullptr);
}

TEST(AnimateSingle, ReleaseWalksBeforeTheArrivalAtTheSameTick) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 1;
    record.inputs.anim_speed = 1;
    record.inputs.population = 2;
    // Index 0 holds customer 1. Arrival 1 plus service 2 ends exactly when customer 2 arrives,
    // which puts a release and an arrival in one tick.
    record.inputs.arrival_time[0] = 1, record.inputs.service_svr1[0] = 2;  // released at 3
    record.inputs.arrival_time[1] = 3,
    record.inputs.service_svr1[1] = 3;  // arrives at 3, served 3 to 6
    animate_with_observer(record, animate_single);
    // The release walk and its label come before the arrival walk, and the capture follows only
    // after the second queue column, so the server is seen to be freed before it is taken again.
    const std::vector<std::string> expected = {
        "show_clock 3",   "show_queue 1 @36", "walk_release1 3",  "show_released1 3",
        "walk_arrival 3", "show_queue 1 @36", "show_captured1 3", "show_in_service 1 @39",
    };
    EXPECT_EQ(elements_of_tick(3), expected);
    // Customer 2 begins at 3 and takes 3, so tick 6 is the last release and leaves the server
    // empty.
    EXPECT_EQ(elements_of_tick(6).back(), "show_in_service 0 @39") << "the last tick serves no one";
    // The last entry of the whole log equals the last entry of tick 6, so no further clock was
    // shown after it.
    EXPECT_EQ(seen.back(), "show_in_service 0 @39") << "the clock stops at the last release";
}

TEST(AnimateSingle, SeriesTickShowsStationTwoBeforeStationOneAtEachStep) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 2;
    record.inputs.anim_speed = 1;
    record.inputs.population = 3;
    // Traced: customer 1 is at station 1 from 0 to 2 and at station 2 from 2 to 4; customer 2 from
    // 2 to 4 and 4 to 5; customer 3 from 4 to 5 and 5 to 6. Tick 4 therefore has a release at both
    // stations, a transfer and an arrival.
    const int16_t arrivals[] = {0, 2, 4}, durations1[] = {2, 2, 1}, durations2[] = {2, 1, 1};
    for (int i = 0; i < 3; i++) {
        record.inputs.arrival_time[i] = arrivals[i];
        record.inputs.service_svr1[i] = durations1[i];
        record.inputs.service_svr2[i] = durations2[i];
    }
    // At tick 4 station 2 releases customer 1, station 1 releases customer 2 (who joins
    // station 2 and is taken at once) and customer 3 arrives and is taken at once.
    animate_with_observer(record, animate_series);
    // Column 59 comes before 36, release 2 before release 1, capture 2 before capture 1, and
    // column 62 before 39. The transfer walk precedes the arrival walk; it takes only the record,
    // no tick, and is recorded with 0.
    const std::vector<std::string> expected = {
        "show_clock 4",
        "show_queue 1 @59",  // customer 1 leaves station 2
        "show_queue 1 @36",  // customer 2 leaves station 1
        "walk_release2 4",  "show_released2 4", "walk_release1 4",       "show_released1 4",
        "walk_transfer 0",  "walk_arrival 4",
        "show_queue 1 @59",  // customer 2 joins station 2
        "show_queue 1 @36",  // customer 3 joins station 1
        "show_captured2 4", "show_captured1 4", "show_in_service 1 @62", "show_in_service 1 @39",
    };
    EXPECT_EQ(elements_of_tick(4), expected);
    EXPECT_EQ(seen.front(), "show_clock 0");
    EXPECT_EQ(elements_of_tick(6).front(), "show_clock 6")
        << "the clock runs to station 2's last release";
    // Customer 3 leaves station 2 at 6, so no clock entry for 7 may exist.
    EXPECT_TRUE(elements_of_tick(7).empty());
}

TEST(AnimateSingle, SameTickArrivalsShowOneWalkAndTheLowerCustomersJoinSize) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 1;
    // Even at speed 0, where no walk is drawn, the elements still reach the observer; the expected
    // list below contains the clock and the walk.
    record.inputs.anim_speed = 0;
    record.inputs.population = 3;
    // Customer 1 holds the server from 1 to 7, so customers 2 and 3, both arriving at 5, must
    // wait. They join queues of 1 and 2, and the size shown is the 1 of customer 2.
    const int16_t arrivals[] = {1, 5, 5}, durations[] = {6, 2, 2};
    for (int i = 0; i < 3; i++)
        record.inputs.arrival_time[i] = arrivals[i], record.inputs.service_svr1[i] = durations[i];
    animate_with_observer(record, animate_single);
    // No capture or release appears, because the server stays busy with customer 1 throughout this
    // tick.
    const std::vector<std::string> expected = {"show_clock 5", "walk_arrival 5", "show_queue 1 @36",
                                               "show_in_service 1 @39"};
    EXPECT_EQ(elements_of_tick(5), expected);
}

// ---- final screens of the demonstration, run from the menu -------------------------------

struct FinalScreenCase {
    // Goes into inputs.service_model: 1 fills one station's counters on the final screen, 2 fills
    // those of two stations in series.
    int16_t model;
    int16_t speed;
    const char* rows_3_to_24;
};

// Down six times from PICK SERVICE MODEL to BEGIN SIMULATION; the script ends in the key pause
// after the bar of full blocks.
constexpr const char* BEGIN_SIMULATION_KEYS = "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}";

// At speed 1 the clock ends at the last release, the first arrival's erase pass took the last
// figure of the population and the releases took the middle shade of the exit door; at speed
// 0 no clock and no walk is written, only the labels, counters and queue columns.
constexpr const char* MODEL1_SPEED1 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310
       INSTRUCTIONS                 Released 321
SET ANIMATION SPEED                 Clock Time 321
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░ ░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

// The counters must equal those at speed 1, since speed changes only what is drawn: the last
// customer is captured at 310 and released at 321 in both.
constexpr const char* MODEL1_SPEED0 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310
       INSTRUCTIONS                 Released 321
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

// The clock ends at 386, the last release of station 2, not at station 1's 321. The last customer
// leaves station 1 at 321, waits 33 and is captured by station 2 at 354.
constexpr const char* MODEL2_SPEED1 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0              Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀                  ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310           Captured 354
       INSTRUCTIONS                 Released 321           Released 386
SET ANIMATION SPEED                 Clock Time 386
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░ ░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

// Both stations keep their last counters without the clock line, so 386 shows only as station 2's
// release.
constexpr const char* MODEL2_SPEED0 = R"(

            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺
            ☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺



              Arrival 300           Queue = 0              Queue = 0


 PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀                  ▀▀▀▀▀
 SERVICE RANDOM #'S                 Captured 310           Captured 354
       INSTRUCTIONS                 Released 321           Released 386
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
████████████████████████████████████████████████████████████████████████████████)";

// Each model is paired with both speeds; the session is reset for each case, so the cases don't
// depend on their order.
const FinalScreenCase FINAL_SCREENS[] = {
    {1, 1, MODEL1_SPEED1},
    {1, 0, MODEL1_SPEED0},
    {2, 1, MODEL2_SPEED1},
    {2, 0, MODEL2_SPEED0},
};

TEST(AnimateSingle, FinalScreenOfTheDemonstration) {
    // The r cells cover just the 19 characters of "***BEGIN SIMULATION".
    const std::string attrs = padded_attrs(R"(
















rrrrrrrrrrrrrrrrrrr




)");
    for (const FinalScreenCase& c : FINAL_SCREENS) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " speed " + std::to_string(c.speed));
        reset_session();
        // A reference, not a copy: the model and speed must land in the session's record, which
        // the menu run uses. The other inputs stay as reset_session leaves them.
        SimulationRecord& record = program_session().record;
        record.inputs.service_model = c.model;
        record.inputs.anim_speed = c.speed;
        memory_console_begin(BEGIN_SIMULATION_KEYS);
        // The run ends because the keys run out at the pause, not because main_menu returns, so
        // the screen is caught while the replay's last picture still stands.
        EXPECT_EQ(run_on_memory_console(main_menu).end, RunEnd::script_ended);
        EXPECT_EQ(screen_rows(3, 24), padded_rows(c.rows_3_to_24));
        EXPECT_EQ(screen_attrs(3, 24), attrs)
            << "nothing blinks at the end; only the highlighted item is reversed";
        // A correct picture isn't enough: the run must also mark its results as ready in the
        // session.
        EXPECT_TRUE(program_session().results_ready);
    }
}

}  // namespace
