// Esc typed while output is paced finishes it at once: the demonstration of each model and a
// scrolling transaction report end on exactly the screen a patient user sees, the run ends as
// usual, and that Esc is used up.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/keys.h"
#include "support/screen_rows.h"

using namespace waitline;
using std::chrono::milliseconds;

namespace {

// The whole screen (text, attributes, cursor) each time the program waits for a key.
std::vector<std::string> waits;

void note_wait() {
    waits.push_back(screen_rows(1, 25) + "\n" + screen_attrs(1, 25) + "\ncursor " +
                    std::to_string(cursor_row()) + "," + std::to_string(cursor_column()));
}

// Runs the program on the script with Esc typed once the pace charged reaches esc_at (none
// when negative); returns the screens of the key waits and the delay units charged.
struct Outcome {
    std::vector<std::string> waits;
    long delay_units;
    long rows_scrolled;
};
Outcome run(const std::string& script, milliseconds esc_at) {
    reset_session();
    waits.clear();
    memory_console_begin(script);
    if (esc_at.count() >= 0) memory_console_type_during_output(esc_at, "{Esc}");
    memory_console_on_key_wait(note_wait);
    run_on_memory_console(main_menu);
    return Outcome{waits, delay_units_charged(), lines_scrolled()};
}

const std::string BLOCK_RULE = [] {
    std::string rule;
    for (int i = 0; i < 80; i++) rule += "█";
    return rule;
}();

}  // namespace

TEST(EscFinish, EscDuringEachDemonstrationEndsOnThePatientUsersScreen) {
    for (char model : {'1', '2', '3'}) {
        SCOPED_TRACE(std::string("model ") + model);
        // Model, then BEGIN SIMULATION at the demonstration's speed; the bar waits for a key,
        // which leads back to the menu.
        const std::string begin = std::string("\r") + model + downs(6) + "\r";
        const std::string script = begin + "x";
        Outcome patient = run(script, milliseconds(-1));
        size_t bar = script_key_count(begin);
        ASSERT_EQ(patient.waits.size(), script_key_count(script) + 1);
        ASSERT_NE(patient.waits[bar].find(BLOCK_RULE), std::string::npos);
        long total = patient.delay_units;  // one delay unit is a millisecond of pace
        ASSERT_GT(total, 1000);

        for (long at : {0L, 1L, total / 4, total / 2, total - 1000, total - 1}) {
            SCOPED_TRACE("Esc after " + std::to_string(at) + " ms of " + std::to_string(total));
            Outcome hurried = run(script, milliseconds(at));
            // The same waits: the bar waits for a fresh key, as the Esc was used up.
            ASSERT_EQ(hurried.waits.size(), patient.waits.size());
            EXPECT_EQ(hurried.waits[bar], patient.waits[bar]);
            EXPECT_EQ(hurried.waits.back(), patient.waits.back());
            EXPECT_EQ(hurried.delay_units, total);
        }
    }
}

TEST(EscFinish, EscDuringTheScrollingTransactionReportEndsOnItsLastScreen) {
    // Model 1 at speed 0, then GRAPHS & REPORTS: the space bar twice lists the transaction
    // report at its reading pace, to "Transaction Report completed".
    const std::string to_report = "\r1" + downs(5) + "\r0\r{Down}\rx{Down}\r";
    const std::string script = to_report + "  ";
    Outcome patient = run(script + "x", milliseconds(-1));
    size_t completed = script_key_count(script);
    ASSERT_GT(patient.waits.size(), completed);
    ASSERT_NE(patient.waits[completed].find("Waitline Transaction Report completed"),
              std::string::npos);

    long total = patient.rows_scrolled;  // each row scrolled is 40 ms of pace
    ASSERT_GT(total, 100);
    for (long rows : {0L, 1L, total / 2, total - 1}) {
        SCOPED_TRACE("Esc after " + std::to_string(rows) + " rows scrolled");
        Outcome hurried = run(script + "x", milliseconds(40 * rows));
        ASSERT_EQ(hurried.waits.size(), patient.waits.size());
        EXPECT_EQ(hurried.waits[completed], patient.waits[completed]);
        EXPECT_EQ(hurried.waits.back(), patient.waits.back());
    }
}

TEST(EscFinish, EscAtAPromptOrABarKeepsItsMeaning) {
    // Esc at the menu rings the bell; at the solver's bar it leaves for the menu.
    Outcome at_menu = run("{Esc}", milliseconds(-1));
    EXPECT_EQ(bell_count(), 1);
    Outcome at_bar = run(downs(9) + "\r0\r{Esc}", milliseconds(-1));
    ASSERT_EQ(at_bar.waits.size(), script_key_count(downs(9) + "\r0\r{Esc}") + 1);
    EXPECT_NE(at_bar.waits.back().find("Highlight actions using the arrow keys"),
              std::string::npos);
    EXPECT_EQ(at_menu.waits.size(), 2u);
}
