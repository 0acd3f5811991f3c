// Text that is no number, typed at every kind of number prompt from program entry: the bell
// rings once, the screen goes back to what it was before the line, the same prompt waits, and
// the next number lands where it belongs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/keys.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// The whole screen and the bells rung, each time the program waits for a key.
struct Wait {
    std::string screen;  // rows 1 to 25, their attributes and the cursor
    long bells;
    std::string prompt_rows;  // rows 24 and 25
};
std::vector<Wait> waits;

void note_wait() {
    waits.push_back({screen_rows(1, 25) + "\n" + screen_attrs(1, 25) + "\ncursor " +
                         std::to_string(cursor_row()) + "," + std::to_string(cursor_column()),
                     bell_count(), screen_rows(24, 25)});
}

const std::string SOLVE = downs(9) + "\r";

struct Prompt {
    const char* name;
    std::string reach;  // keys from program entry to the prompt waiting for its first key
    std::string good;   // the number typed after the refused line
    std::string then;   // keys after it, to the screen that shows where the number went
    int row;
    std::string expected;  // that row then
};

const Prompt PROMPTS[] = {
    {"population", "{Down}\r", "12\r", "", 14,
     "    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 12"},
    {"arrival time #3 of a series", "{Down}{Down}\r0 7\r", "15\r", "", 25,
     "► Last Act arrival time #3 = 15▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓"},
    {"animation speed", downs(5) + "\r", "3\r", "", 18,
     "SET ANIMATION SPEED                                                        = 3"},
    {"number of servers", SOLVE, "2\r", "A2\rB1.5\rZ", 3,
     "         2 Server(s) in this trial              Ls is given as 0.000000"},
    // The value prompt stands on row 25: the rows scroll as it is written and as Enter is typed.
    {"a solver parameter on row 25", SOLVE + "2\rB", "1.5\r", "A2\rZ", 5,
     "             MU is given as 1.500000            Ws is given as 0.000000"},
    {"the waiting cost", SOLVE + "2\rA2\rB1.5\rZ yy", "3\r", "", 4, "entered CW =          3.00"},
};

const char* const BAD_LINES[] = {
    "abc\r",
    "  x7\r",
    "-\r",
    ".\r",
    "+ 5\r",
    "\r\r?\r",  // empty lines are no entry: they are erased with the refused line
    "e5{Bksp}{Bksp}q\r",
    "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\r",
};

}  // namespace

// Types the bad line at the prompt, then the good number: the bell once, the screen as before
// the line, and the number where it belongs.
void expect_refused(const Prompt& prompt, const char* bad) {
    SCOPED_TRACE(std::string(prompt.name) + ", typed " + bad);
    reset_session();
    waits.clear();
    std::string script = prompt.reach + bad + prompt.good + prompt.then;
    memory_console_begin(script);
    memory_console_on_key_wait(note_wait);
    run_on_memory_console(main_menu);

    size_t before = script_key_count(prompt.reach);
    size_t after = before + script_key_count(bad);
    ASSERT_GT(waits.size(), script_key_count(script));
    EXPECT_EQ(waits[after].screen, waits[before].screen);
    EXPECT_EQ(waits[after].bells - waits[before].bells, 1);
    EXPECT_EQ(screen_row(prompt.row), padded_row(prompt.expected));
}

TEST(RefusedEntry, EveryNumberPromptRefusesTextAndLooksAsBefore) {
    for (const Prompt& prompt : PROMPTS)
        for (const char* bad : BAD_LINES) expect_refused(prompt, bad);
}

// The prompts of whole numbers (the first three) refuse a fraction as they refuse text.
TEST(RefusedEntry, AFractionAtAWholeNumberPromptIsRefusedAsTextIs) {
    for (int p = 0; p < 3; p++)
        for (const char* bad : {"1.5\r", "-0.25\r", "2.01 7\r"}) expect_refused(PROMPTS[p], bad);
}

TEST(RefusedEntry, TextAfterANumberIsRefusedByTheNextPrompt) {
    reset_session();
    SimulationRecord& record = program_session().record;
    waits.clear();
    const std::string reach = "{Down}{Down}\r";
    memory_console_begin(reach + "5 abc\r9\r");
    memory_console_on_key_wait(note_wait);
    run_on_memory_console(main_menu);

    EXPECT_EQ(record.inputs.arrival_time[0], 5);
    EXPECT_EQ(record.inputs.arrival_time[1], 9);
    // Prompt #2 waits for a new line, the bell rung once.
    size_t second_prompt = script_key_count(reach + "5 abc\r");
    ASSERT_GT(waits.size(), second_prompt);
    EXPECT_EQ(waits[second_prompt].bells, 1);
    EXPECT_EQ(waits[second_prompt].prompt_rows, padded_rows(R"(
arrival time #2 =
► Last Act arrival time #1 = 5▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"));
}
