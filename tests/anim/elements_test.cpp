// The animation elements one by one: the queue column, the walks and their pace, the labels.
#include "anim/elements.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "sim/record.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Draws single animation elements on an in-memory console and checks the cells they leave and the
// delay they charge. The queue cases share one screen, so each also proves that the column erases
// what the case before drew. The pace cases each get a new console and compare the charged delay
// units with passes times path points times repetitions. The last test calls the labels in
// sequence at speed 0 and compares the rows they share.
struct QueueCase {
    int size;
    const char* rows_4_to_12;
    const char* attrs_4_to_12;
};

// Shown one after the other on one screen, so each case also clears what the one before drew.
const QueueCase QUEUE_CASES[] = {
    {12,
     R"(                                   ☺
                                   ☺
                                   ☺
                                   ☺
                                   ☺
                                   ☺
                                   ☺Queue = 12
                                   ☺
                                   ☺)",
     R"(...................................b
...................................b
...................................b
...................................b
...................................b
...................................b
...................................b
...................................b
...................................b)"},
    {3, R"(






                                   ☺Queue = 3
                                   ☺
                                   ☺)",
     R"(






...................................b
...................................b
...................................b)"},
    {0, R"(






                                    Queue = 0

)",
     ""},
    {-2, R"(






                                    Queue = -2

)",
     ""},
};

TEST(Elements, QueueColumnShowsAtMostNineFiguresAndTheFullSize) {
    // Begun once, outside the loop, so the drawing of one case is still there for the next. Going
    // from 12 to 3 must blank the figures in rows 4 to 9 and also the second digit of the label.
    memory_console_begin("");
    for (const QueueCase& c : QUEUE_CASES) {
        SCOPED_TRACE(c.size);
        run_on_memory_console([&] { show_queue(c.size, STATION1_QUEUE_COLUMN); });
        // Figures fill from row 12 upwards and stop at row 4: size 12 draws nine but prints 12,
        // size 3 uses rows 10 to 12, and 0 or -2 draws none while the label still prints the
        // number.
        EXPECT_EQ(screen_rows(4, 12), padded_rows(c.rows_4_to_12));
        EXPECT_EQ(screen_attrs(4, 12),
                  padded_attrs(*c.attrs_4_to_12 ? c.attrs_4_to_12 : "\n\n\n\n\n\n\n\n\n"));
    }
}

// One element call and the delay it must charge. The repetition count equals the speed for models
// 1 and 3 and twice the speed for the series: at speed 2 an arrival walk costs 2 * 52 * 2 = 208
// units, and a transfer 2 * 16 * 4 = 128.
struct PaceCase {
    const char* name;
    int16_t model;
    int16_t speed;
    // A plain function pointer, so the lambdas in the table can't capture; they get their record
    // through the parameter.
    void (*element)(const SimulationRecord& record);
    long delay_units;
};

// Two passes over the path, the repetition count at every point.
const PaceCase PACE_CASES[] = {
    {"arrival walk", 1, 2, [](const SimulationRecord& record) { walk_arrival(record, 7); },
     2 * 52 * 2},
    {"release walk, single server", 1, 2,
     [](const SimulationRecord& record) { walk_release1(record, 7); }, 2 * 52 * 2},
    {"release walk, parallel servers", 3, 2,
     [](const SimulationRecord& record) { walk_release1(record, 7); }, 2 * 52 * 2},
    {"release from station 1 of the series is the transfer", 2, 2,
     [](const SimulationRecord& record) { walk_release1_to_station2(record, 7); }, 2 * 16 * 4},
    {"transfer walk", 2, 3, [](const SimulationRecord& record) { walk_transfer(record); },
     2 * 16 * 6},
    {"release walk from station 2", 2, 2,
     [](const SimulationRecord& record) { walk_release2(record, 7); }, 2 * 29 * 4},
    {"clock", 1, 2, [](const SimulationRecord&) { show_clock(7, 6); }, 6},
    {"speed 0 walks nothing", 1, 0,
     [](const SimulationRecord& record) {
         // Several walks in one case: their charges add up, so a total of 0 means that none of
         // them waited.
         walk_arrival(record, 7);
         walk_release1(record, 7);
         walk_release2(record, 7);
     },
     0},
    {"negative speed walks nothing", 2, -4,
     [](const SimulationRecord& record) {
         walk_arrival(record, 7);
         walk_release1(record, 7);
         walk_transfer(record);
     },
     0},
    {"clock with a negative count", 1, 2, [](const SimulationRecord&) { show_clock(7, -3); }, 0},
};

TEST(Elements, EachWalkIsPacedByItsRepetitionCountAndLeavesNoTrail) {
    for (const PaceCase& c : PACE_CASES) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        record.inputs.service_model = c.model;
        record.inputs.anim_speed = c.speed;
        // A new console for each case, so the delay compared below is that of this element alone.
        memory_console_begin("");
        run_on_memory_console([&] { c.element(record); });
        EXPECT_EQ(delay_units_charged(), c.delay_units);
        // Rows 10, 17 and 18 are left out because the Arrival, Released and Clock Time labels stay
        // there after the element ends. The rows listed must be blank again, which shows that the
        // second pass erased the figures.
        for (int r : {6, 7, 8, 9, 11, 12, 13, 14, 15, 19, 20})
            EXPECT_EQ(screen_row(r), padded_rows("")) << r;
    }
}

TEST(Elements, LabelsAppearAtTheirPlacesWithTheTickEvenAtSpeedZero) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 2;
    record.inputs.anim_speed = 0;
    memory_console_begin("");
    run_on_memory_console([&] {
        // The count is passed directly rather than taken from the record's speed, so the clock is
        // written here although the speed is 0.
        show_clock(5, 1);
        walk_arrival(record, 300);
        show_captured1(310);
        show_released1(7);  // written over by the release walk's own label
        // Must replace the 7 written just before, so the row ends as "Released 321".
        walk_release1(record, 321);
        show_captured2(354);
        walk_release2(record, 386);
        show_in_service(IN_SERVICE_ROW, STATION1_IN_SERVICE_COLUMN, true);
        show_in_service(IN_SERVICE_ROW, STATION2_IN_SERVICE_COLUMN, true);
        // Station 2's figure is switched on and off again, while station 1's must survive it.
        show_in_service(IN_SERVICE_ROW, STATION2_IN_SERVICE_COLUMN, false);
    });
    EXPECT_EQ(screen_rows(10, 18), padded_rows(R"(              Arrival 300



                                      ☺
 
                                    Captured 310           Captured 354
                                    Released 321           Released 386
                                    Clock Time 5)"));
    // The only b is at cell 39, station 1's figure; clearing station 2 must also have reset the
    // attribute of its cell.
    EXPECT_EQ(screen_row_attrs(14), padded_attrs("......................................b"));
}

}  // namespace
