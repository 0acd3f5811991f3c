#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/main_screen.h"
#include "menu/menu_actions.h"
#include "menu/session.h"
#include "sim/record.h"
#include "sim/timetable.h"

using namespace waitline;

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The screen as print screen copies it: 25 rows, trailing blanks trimmed, each ending "\n".
std::string printed_screen() {
    std::string text;
    for (int r = 1; r <= 25; r++) {
        std::string row = screen_row(r);
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    return text;
}

std::vector<std::string> screens_at_key_waits;
void keep_screen() { screens_at_key_waits.push_back(printed_screen()); }

void run_program() { main_menu(); }

// The keys a user presses from the title screen: BEGIN SIMULATION, past the closing bar, then
// GRAPHS & REPORTS with the transaction report viewed (two presses of the space bar, one more
// at its end), the graphs printed (y, and the acknowledgement).
constexpr const char* KEYS_TO_FIRST_TEST_SCREEN =
    "{Down}{Down}{Down}{Down}{Down}{Down}\r {Down}\r   y ";
constexpr int WAITS_TO_FIRST_TEST_SCREEN = 15;  // one per key above
constexpr int WAIT_AT_TRANSACTION_END = 13;     // the wait after the last line of the report

// The session's record with the model chosen, at speed 0.
SimulationRecord& set_up_record(int model) {
    reset_session();
    SimulationRecord& record = program_session().record;
    record.inputs.service_model = static_cast<int16_t>(model);
    record.inputs.anim_speed = 0;
    return record;
}

TEST(BatchReport, EqualsTheScreensOfTheInteractiveProgramForEachModel) {
    for (int model = 1; model <= 3; model++) {
        SCOPED_TRACE("model " + std::to_string(model));
        set_up_record(model);
        const BatchResult report = batch_report(false);
        ASSERT_EQ(report.status, EXIT_DONE);
        const std::vector<std::string> pages = split(report.text, '\f');
        ASSERT_GE(pages.size(), 4u);

        // The same data set, run by the keys of a user who reads every screen in turn.
        set_up_record(model);
        screens_at_key_waits.clear();
        memory_console_begin(KEYS_TO_FIRST_TEST_SCREEN);
        memory_console_on_key_wait(keep_screen);
        for (size_t i = 1; i < pages.size(); i++) memory_console_feed(" ");
        EXPECT_EQ(run_on_memory_console(run_program).end, RunEnd::script_ended);
        ASSERT_EQ(screens_at_key_waits.size(), WAITS_TO_FIRST_TEST_SCREEN + pages.size());

        // The transaction report: what scrolled last is on the screen at its closing wait.
        const std::vector<std::string> echoed = split(pages[0], '\n');
        const std::vector<std::string> shown =
            split(screens_at_key_waits[WAIT_AT_TRANSACTION_END - 1], '\n');
        ASSERT_GT(echoed.size(), 25u);
        EXPECT_EQ(std::vector<std::string>(echoed.end() - 25, echoed.end() - 1),
                  std::vector<std::string>(shown.begin(), shown.begin() + 24));
        EXPECT_NE(pages[0].find("Waitline Transaction Report\n"), std::string::npos);
        EXPECT_NE(pages[0].find("Waitline Transaction Report completed\n"), std::string::npos);

        // Every later screen, in order; after the last one the main screen is back.
        for (size_t i = 1; i < pages.size(); i++)
            EXPECT_EQ(pages[i], screens_at_key_waits[WAITS_TO_FIRST_TEST_SCREEN + i - 1])
                << "page " << i;
        EXPECT_NE(screens_at_key_waits.back().find("GRAPHS & REPORTS"), std::string::npos);
        EXPECT_NE(pages[1].find("\u25a0"), std::string::npos) << "printed graphs: black squares";
        EXPECT_NE(pages.back().find(model == 2 ? "Postsimulation Report" : "Steady State"),
                  std::string::npos);
    }
}

TEST(BatchReport, AsciiPrintsThePlainStandIns) {
    set_up_record(1);
    const std::string text = batch_report(true).text;
    for (unsigned char c : text) ASSERT_TRUE(c == '\n' || c == '\f' || (c >= 0x20 && c < 0x7F));
    EXPECT_NE(text.find("+###"), std::string::npos) << "the frame and the histogram's squares";
}

struct Refusal {
    const char* what;
    int model;
    int16_t population;
    int16_t first_duration;
    int16_t last_arrival;
    const char* message;
};

const Refusal REFUSALS[] = {
    {"population 0", 1, 0, 3, 300, "Population is 0: enter a population of 1 to 30."},
    {"population 0 in parallel", 3, 0, 3, 300, "Population is 0: enter a population of 1 to 30."},
    {"last arrival not entered", 2, 30, 3, 0, "Enter arrival time for all 30 in population."},
    {"zero durations without the caution", 1, 30, 0, 300,
     "Caution - 1 service durations supplied equal zero."},
    {"times past 32767", 2, 30, 3, 32767,
     "Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"times past 32767 in parallel", 3, 30, 3, 32767,
     "Run refused: a begin or end time would pass 32767 (or fall below -32768)."},
    {"arrivals that decrease", 2, 30, 3, 5,
     "arrival time of customer 30 (5) is before the one before it (290)"},
    {"a negative arrival", 2, 30, 3, -5, "arrival time of customer 30 is negative (-5)"},
    {"a negative arrival in parallel", 3, 30, 3, -5,
     "arrival time of customer 30 is negative (-5)"},
    {"a negative duration", 1, 30, -3, 300,
     "service time of customer 1 at station 1 is negative (-3)"},
    {"a negative duration in parallel", 3, 30, -3, 300,
     "service time #1 of server 1 is negative (-3)"},
};

TEST(BatchRun, ARefusedRunGivesTheRefusalsMessageAndStatus1) {
    for (const Refusal& r : REFUSALS) {
        SCOPED_TRACE(r.what);
        for (bool report : {true, false}) {
            SimulationRecord& record = set_up_record(r.model);
            record.inputs.population = r.population;
            record.inputs.service_svr1[0] = r.first_duration;
            record.inputs.arrival_time[29] = r.last_arrival;
            const BatchResult result = report ? batch_report(false) : batch_timetable();
            EXPECT_EQ(result.status, EXIT_RUN_REFUSED);
            EXPECT_EQ(result.refusal, r.message);
            EXPECT_EQ(result.text, "");
        }
    }
}

TEST(BatchTimetable, OneRowPerCustomerAndStationOrServer) {
    set_up_record(2);
    const std::vector<std::string> series = split(batch_timetable().text, '\n');
    ASSERT_EQ(series.size(), 1 + 2 * 30 + 1u);
    EXPECT_EQ(
        std::vector<std::string>(series.begin(), series.begin() + 7),
        (std::vector<std::string>{"customer,arrival,station,begin,end,wait\r", "1,10,1,10,13,0\r",
                                  "1,13,2,13,17,0\r", "2,20,1,20,32,0\r", "2,32,2,32,64,0\r",
                                  "3,30,1,32,35,2\r", "3,35,2,64,74,29\r"}));
    EXPECT_EQ(series[60], "30,321,2,354,386,33\r");
    EXPECT_EQ(series.back(), "");

    set_up_record(1);
    EXPECT_EQ(split(batch_timetable().text, '\n').size(), 1 + 30 + 1u);

    // The parallel model: customers 7 to 10 wait (joining at 70 to 100, leaving at 92, 93,
    // 102, 105); customer 7 goes to server 2 when it frees at 92.
    set_up_record(3);
    const std::vector<std::string> parallel = split(batch_timetable().text, '\n');
    ASSERT_EQ(parallel.size(), 1 + 30 + 1u);
    EXPECT_EQ(parallel[0], "customer,arrival,server,begin,end,wait\r");
    EXPECT_EQ(parallel[1], "1,10,1,10,13,0\r");
    EXPECT_EQ(parallel[7], "7,70,2,92,102,22\r");
    int waited = 0, longest = 0, served_by_2 = 0;
    for (size_t i = 1; i <= 30; i++) {
        std::vector<std::string> fields = split(parallel[i], ',');
        int wait = std::stoi(fields[5]);
        waited += wait > 0;
        longest = std::max(longest, wait);
        served_by_2 += fields[2] == "2";
    }
    EXPECT_EQ(waited, 4);
    EXPECT_EQ(longest, 22);
    EXPECT_EQ(served_by_2, 10);
}

// The page runs its data set on a copy of the record while the program runs on its console: the
// run must be the menu's, refusals too, and leave the record (its speed among it) untouched.
TEST(BatchRun, TheRunOfACopyIsTheMenusRunAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* what;
        int model;
        int population;
        int16_t first_duration;
    };
    const Case cases[] = {
        {"model 1", 1, 30, 3},
        {"model 2", 2, 30, 3},
        {"model 3", 3, 30, 3},
        {"model 3 with 7 customers", 3, 7, 3},
        {"model 2 with 1 customer", 2, 1, 3},
        {"a negative duration", 1, 30, -3},
        {"a duration of 0", 2, 30, 0},
        {"no population", 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_session();
        SimulationRecord& record = program_session().record;
        record.inputs.service_model = static_cast<int16_t>(c.model);
        record.inputs.population = static_cast<int16_t>(c.population);
        record.inputs.service_svr1[0] = c.first_duration;
        record.inputs.anim_speed = 0;
        const SimulationRecord before = record;
        const RunResult copied = run_timetable_of(record);
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "the record changed";
        EXPECT_EQ(copied.ran(), c.first_duration > 0 && c.population > 0);
        // BEGIN SIMULATION as the user runs it (a key other than Enter at the caution).
        memory_console_begin(" ");
        run_on_memory_console([] { do_menu_choice(LINE_BEGIN_SIMULATION); });
        if (!copied.ran()) continue;
        std::vector<Visit> menus;
        model_computation(record.inputs.service_model).visits(record, menus);
        EXPECT_EQ(copied.timetable.model, model_computation(record.inputs.service_model).model);
        EXPECT_EQ(copied.timetable.visits, menus);
    }
}

}  // namespace
