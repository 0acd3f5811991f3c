// The entry of arrival times and service durations from the main menu.
#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/menu_actions.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/screen_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace waitline;

namespace {

using Values = std::vector<int16_t>;

// The first five values followed by 25 zeros: what an entry leaves for a population of 5.
Values five_then_zeros(Values first) {
    // Works on its own copy, filling it with zeros up to the array's full length, so comparisons
    // cover the slots beyond the population as well.
    first.resize(MAX_POPULATION, 0);
    return first;
}
// Reads MAX_POPULATION elements from the pointer, so it must be given the start of an array at
// least that long.
Values all_of(const int16_t* array) { return Values(array, array + MAX_POPULATION); }

// From the start: population 5 (line 13), then the entry on this line of the menu.
std::string population_5_then(int line) {
    // Expects the highlight on the first item, and the population entry to leave it on its own
    // line. From there one Down is added per line: one for arrival times, two for service
    // durations. The last Enter opens the entry.
    std::string keys = "{Down}\r5\r";
    for (int i = LINE_IN_POPULATION; i < line; i++) keys += "{Down}";
    return keys + "\r";
}

// The scripts here hold no Quit, so a run ends when the menu or a prompt asks for a key that is
// not there, and the screen stays as it was at that moment.
void run_main_menu(const std::string& script) {
    memory_console_begin(script);
    run_on_memory_console(main_menu);
}

TEST(TimeEntry, ArrivalTimesFillThePopulationAndClearTheRest) {
    struct Case {
        std::string typed;
        Values arrivals;
    } cases[] = {
        {"0 7 15 22 31\r", {0, 7, 15, 22, 31}},  // one line fills five prompts
        {"0\r7\r15\r22\r31\r", {0, 7, 15, 22, 31}},
        {"30 20 10 5 1\r", {30, 20, 10, 5, 1}},  // stored as typed, decreasing or not
        {"-4 0 3\r8 9\r", {-4, 0, 3, 8, 9}},
        {"5 x\r", {5, 0, 0, 0, 0}},  // the text stays pending and the later prompts take 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_session();
        SimulationRecord& record = program_session().record;
        program_session().results_ready = true;
        run_main_menu(population_5_then(LINE_ARRIVAL_RANDOM) + c.typed);
        EXPECT_EQ(all_of(record.inputs.arrival_time), five_then_zeros(c.arrivals));
        EXPECT_FALSE(program_session().results_ready);
    }
}

TEST(TimeEntry, PromptsOnRow24AndConfirmationsOnTheLastActBar) {
    struct Case {
        std::string keys;
        // The new line after the opening parenthesis is dropped by padded_rows, so an empty line
        // next means a blank row 24. The end label on row 25 is 22 glyphs wide with its blanks: it
        // covers the 20 of "arrival time #5 = 31", but not the 23rd glyph of a longer
        // confirmation.
        const char* rows_24_25;
    } cases[] = {
        {population_5_then(LINE_ARRIVAL_RANDOM) + "0 7 15 22 31\r", R"(

► Last Act input arrival times   ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {population_5_then(LINE_ARRIVAL_RANDOM) + "0 7\r", R"(
arrival time #3 =
► Last Act arrival time #2 = 7▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {population_5_then(LINE_SERVICE_RANDOM) + "1 2 3 4 5\r", R"(
station 2 service duration #1 =
► Last Act input service times    ▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},  // model 2: station 2 follows without a
                                                         // pause; the end label blanks the tail of
                                                         // a longer confirmation
        {"\r1" + population_5_then(LINE_SERVICE_RANDOM) + "1 2 3 4 5\r", R"(

► Last Act input service times    ▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_session();
        run_main_menu(c.keys);
        EXPECT_EQ(screen_rows(24, 25), padded_rows(c.rows_24_25));
    }
}

TEST(TimeEntry, ServiceDurationsAskStation2OnlyForModels2And3) {
    const Values demo_svr2 = all_of(initial_record().inputs.service_svr2);
    struct Case {
        std::string keys;
        Values svr2;
        Values delay2;
    } cases[] = {
        {"\r1" + population_5_then(LINE_SERVICE_RANDOM) + "1 2 3 4 5\r", demo_svr2,
         Values(MAX_POPULATION, EMPTY_SLOT)},
        {"\r2" + population_5_then(LINE_SERVICE_RANDOM) + "1 2 3 4 5\r6 7 8 9 10\r",
         five_then_zeros({6, 7, 8, 9, 10}), five_then_zeros({6, 7, 8, 9, 10})},
        {"\r3" + population_5_then(LINE_SERVICE_RANDOM) + "1 2 3 4 5\r6 7 8 9 10\r",
         five_then_zeros({6, 7, 8, 9, 10}), five_then_zeros({6, 7, 8, 9, 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_session();
        SimulationRecord& record = program_session().record;
        program_session().results_ready = true;
        run_main_menu(c.keys);
        EXPECT_EQ(all_of(record.inputs.service_svr1), five_then_zeros({1, 2, 3, 4, 5}));
        EXPECT_EQ(all_of(record.parallel.delay_svr1), five_then_zeros({1, 2, 3, 4, 5}));
        EXPECT_EQ(all_of(record.inputs.service_svr2), c.svr2);
        EXPECT_EQ(all_of(record.parallel.delay_svr_2), c.delay2);
        EXPECT_FALSE(program_session().results_ready);
    }
}

TEST(TimeEntry, PopulationZeroAsksNothingButClearsAllThirty) {
    reset_session();
    SimulationRecord& record = program_session().record;
    run_main_menu("{Down}\r0\r{Down}\r");
    EXPECT_EQ(all_of(record.inputs.arrival_time), Values(MAX_POPULATION, 0));
    EXPECT_EQ(screen_rows(24, 25), padded_rows(R"(

► Last Act input arrival times   ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"));

    reset_session();
    run_main_menu("{Down}\r0\r{Down}{Down}\r");
    EXPECT_EQ(all_of(record.inputs.service_svr1), Values(MAX_POPULATION, 0));
    EXPECT_EQ(all_of(record.parallel.delay_svr1), Values(MAX_POPULATION, 0));
    EXPECT_EQ(all_of(record.inputs.service_svr2), Values(MAX_POPULATION, 0));
    EXPECT_EQ(all_of(record.parallel.delay_svr_2), Values(MAX_POPULATION, 0));
}

}  // namespace

namespace {

// A confirmation shorter than the one before, and the closing label after a long confirmation,
// blank what is left of the earlier text; the shades after it stay as the bar drew them.
TEST(TimeEntry, ALongerConfirmationLeavesNoDigitBesideTheNextValue) {
    struct Case {
        const char* name;
        std::string keys;
        const char* row_25;
    } cases[] = {
        {"-3 then 3, waiting for #3", "{Down}\r3\r{Down}\r-3\r3\r",
         "► Last Act arrival time #2 = 3 ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"},
        {"the closing label after -32768", "{Down}\r1\r{Down}\r-32768\r",
         "► Last Act input arrival times     ▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"},
        {"a duration: 100 then 5, waiting for #3", "\r1{Down}\r3\r{Down}{Down}\r100\r5\r",
         "► Last Act service duration #2 = 5  ▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"},
        {"the same length: nothing blanked", "{Down}\r3\r{Down}\r12\r34\r",
         "► Last Act arrival time #2 = 34▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_session();
        run_main_menu(c.keys);
        EXPECT_EQ(screen_row(25), padded_row(c.row_25));
    }
}

}  // namespace
