// The three instruction pages as the user turns them.
#include "console/memory_console.h"
#include "instructions/instructions.h"
#include "support/screen_rows.h"

#include <gtest/gtest.h>

#include <string>

using namespace waitline;

namespace {

// Row 4 stays blank: the third line fills all 80 columns before its new line.
constexpr const char* PAGE_1 = R"(
Demonstrations of each of the three service models, which Waitline simulates
and animates, are pre-programmed and ready to run. Highlight "BEGIN SIMULATION"
and press the "ENTER" key to watch the Single Stage/Single Server demonstration.

To view the other demonstrations, highlight "PICK SERVICE MODEL" press
the "ENTER" key and type the number corresponding to the model that you would
like demonstrated. Then highlight "BEGIN SIMULATION" and press the "ENTER"
key to run the demonstration.

Waitline is, also, equipped with an equation solver designed to rapidly solve
standard queueing problems. It speeds through word problems because you input
what is "given" and the equation solver calculates what it can based on that
information. The equation solver will also perform economic optimization.









                   Press the space bar to continue.

)";

// All 25 rows, the prompt on row 25 and nothing scrolled off row 1.
constexpr const char* PAGE_2 = R"(
  The series of steps required for modeling, in the Waitline computer program,
  are to:

► Select the service model to be modeled.
        (1) single stage \ single server
        (2) two stage \ two server
        (3) single stage \ two server
  Based upon your input the server's stations will be displayed.

► Enter the size of the population. The valid population size will be less
  than or equal to 30.

► Arrival and service random numbers are accepted up to the size of the
  population. Arrival random numbers must be sequential. A valid entry for a
  population of 5 would be 0 7 15 22 31 or 0 5 10 15 20 or 15 30 60 90 100 etc.

► Service random numbers are the actual durations of each service. Service
  durations may range from zero to 32,767.  Service durations higher than
  thirty thousand will take more than one week of computer time to animate.

► Enter an animation speed close to zero for fast animation.

► All numbers entered must be positive integers.

                   Press the space bar to continue.)";

// Each list holds 30 values, one for each customer of the stated population: the arrivals run from
// 10 to 300 in steps of 10, and both duration lists have 23 values on their first line and 7 on
// the next. They are compared as text only, so this test does not notice when the program's own
// defaults change. The prompt stands on row 23, and the newline after row 24 leaves row 25 blank.
constexpr const char* PAGE_3 = R"(
Default settings, for the single server / single stage model, are as follows:
1 Server
Population of 30
Arrivals at: 10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180
             190,200,210,220,230,240,250,260,270,280,290,300
Service durations of: 3,12,3,43,12,18,3,22,3,3,12,12,3,3,3,8,9,9,9,9,9,11,9,
                      11,9,11,9,11,9,11 (for the first server)
Speed = 6 (all models)

Default settings, for the single server / two stage model, are as follows:
2 Servers
Population of 30
Arrivals - same as above
Service durations - same as above (for the first server)
Service durations of: 4,32,10,6,6,6,8,10,8,9,9,11,9,11,9,11,9,11,9,11,9,11,9,
                      11,9,11,9,11,9,32 (for second server)
Default settings, for the two server / single stage model, are as follows:
2 Servers
Population of 30
Arrivals - same as above.
Service durations - same as above (for the first and second server)

                   Press the space bar to continue.

)";

// Every cell in normal video.
const std::string NORMAL_ATTRS = [] {
    std::string rows;
    // Newlines only separate the rows: 25 rows of 80 dots and 24 newlines make 2024 characters,
    // and a newline after row 25 would break the exact comparison.
    for (int r = 1; r <= 25; r++) rows += std::string(80, '.') + (r < 25 ? "\n" : "");
    return rows;
}();

// The number of keys in a script picks the page: each case starts again at page 1, and the run
// stops where the keys run out, with the page then waiting still on the screen.
TEST(Instructions, ShowsThreePagesEachTurnedByAnyKey) {
    struct Case {
        // A name in braces is one key, so "x{F1}" is two: x leaves page 1 and F1, which types no
        // character, leaves page 2.
        std::string keys;  // keys pressed before the page shows
        const char* page;
    } cases[] = {
        {"", PAGE_1},
        {"{Esc}", PAGE_2},
        {"x{F1}", PAGE_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        memory_console_begin(c.keys);
        RunOutcome outcome = run_on_memory_console(show_instructions);
        // Running out of keys shows that the page was waiting for one; a page that went on by
        // itself would end the run otherwise or show the wrong text.
        EXPECT_EQ(outcome.end, RunEnd::script_ended);
        // All 25 rows are compared, so text left over from the page before fails too.
        EXPECT_EQ(screen_rows(1, 25), padded_rows(c.page));
        EXPECT_EQ(screen_attrs(1, 25), NORMAL_ATTRS);
    }
    // Three keys for three pages: the last one must leave page 3 and return to the caller, with no
    // fourth wait.
    memory_console_begin(" {Enter}q");
    EXPECT_EQ(run_on_memory_console(show_instructions).end, RunEnd::returned);
}

}  // namespace
