// The main menu and its actions as the user meets them, typed on the in-memory console.
#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/menu_actions.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/screen_rows.h"

#include <gtest/gtest.h>

#include <string>

using namespace waitline;

namespace {

// The main screen as the program starts: title, series station (model 2), the menu with its
// first item highlighted.
const std::string TITLE_SCREEN = shared_rows("model1_report.txt", 1, 25, "title");

// Rows of attributes are written up to their last reverse cell; the rest is normal.
constexpr const char* TITLE_ATTRS = R"(
.
................................rrrrrrrrrrrrrrrr
.
.
.
.
.
.
.
.
.
.
rrrrrrrrrrrrrrrrrrr
.
.
.
.
.
.
.
.
.
.
.
.)";

// Keys that move the highlight from one line of the menu down to another.
std::string down_to(int line, int from = FIRST_ITEM) {
    // Gives an empty string when line is not below from, so choose with the same line twice is a
    // bare Enter on the item already highlighted. It can't move the highlight up: a target above
    // from also yields no keys, and Enter would then act on the wrong item.
    std::string keys;
    for (int i = from; i < line; i++) keys += "{Down}";
    return keys;
}
// The default for from fits only while the highlight is on the first item. Actions such as the
// model, population and speed prompts leave the highlight on their own line, so a later choose in
// the same script must pass that line as from.
std::string choose(int line, int from = FIRST_ITEM) { return down_to(line, from) + "\r"; }

// Kept outside run_main_menu because the lambda that sets it captures nothing and a test reads it
// after the run is over.
int menu_status;  // what main_menu returned (-1: it did not return)

// Runs the program from its entry on these keys; the record is set up by the caller.
RunOutcome run_main_menu(const std::string& script) {
    // The script has to be loaded before the program starts, as the menu takes its keys from it. A
    // script that runs out is a normal way to end: the run stops where the next key would be read,
    // and the screen stays as it was at that wait for the test to examine.
    memory_console_begin(script);
    // Cleared before every run, so that a status left by an earlier test can't pass for the result
    // of a run that stopped inside the menu.
    menu_status = -1;
    return run_on_memory_console([] { menu_status = main_menu(); });
}

// Attributes of the menu rows 13 to 23 with the highlight on one row.
std::string highlight_attrs(int row) {
    // Builds one line for each of the eleven menu rows, a lone dot for a row without highlight,
    // and lets padded_rows fill up the rest with normal cells. Comparing the whole block also
    // proves that no second row is left in reverse. With row 14, the second line is the reverse
    // one and the other ten are dots.
    std::string block;
    // Row 23 gets no newline, so that the block has exactly eleven lines.
    for (int r = 13; r <= 23; r++)
        block += (r == row ? "rrrrrrrrrrrrrrrrrrr" : ".") + std::string(r < 23 ? "\n" : "");
    return padded_rows(block, '.');
}

// The rows a population entry touches: the item's own line with its value, the prompt line and the
// "Last Act" line. They are joined so that one comparison covers all three.
std::string rows_14_24_25() { return screen_row(14) + "\n" + screen_rows(24, 25); }
// The same three kinds of row for the animation speed, whose item is on row 18.
std::string rows_18_24_25() { return screen_row(18) + "\n" + screen_rows(24, 25); }

// With an empty script the run ends at the first wait for a key, so what is examined is the
// opening screen before anything was typed.
TEST(MainMenu, StartsOnTheTitleScreenWithTheFirstItemHighlighted) {
    reset_session();
    RunOutcome outcome = run_main_menu("");
    EXPECT_EQ(outcome.end, RunEnd::script_ended);
    EXPECT_EQ(screen_rows(1, 25), TITLE_SCREEN);
    EXPECT_EQ(screen_attrs(1, 25), padded_rows(TITLE_ATTRS, '.'));
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(bell_count(), 0);
}

// Capital P and H act as Down and Up: they are the characters of those arrows' scan codes (0x50
// and 0x48) on a PC keyboard. "PPH" therefore goes 13, 14, 15 and back to 14 without a bell, while
// lower-case h and p are refused like other letters. Moving past either end is silent, and a
// refused extended key such as {Left} rings once, not once for each of its two codes.
TEST(MainMenu, UpAndDownMoveTheHighlightWithoutWrappingAndOtherKeysRingTheBell) {
    struct Case {
        std::string keys;
        int highlighted_row;
        long bells;
    } cases[] = {
        {"{Up}", 13, 0},
        {"{Down}", 14, 0},
        {"{Down}{Down}{Up}", 14, 0},
        {"P", 14, 0},
        {"PPH", 14, 0},
        {down_to(LAST_ITEM), 23, 0},
        {down_to(LAST_ITEM) + "{Down}", 23, 0},
        {"{Left}", 13, 1},
        {"{Right}", 13, 1},
        {"{Esc}", 13, 1},
        {"{F1}", 13, 1},
        {"{PgDn}", 13, 1},
        {"x", 13, 1},
        {"h", 13, 1},
        {"{Down}p{Tab}", 14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_session();
        run_main_menu(c.keys);
        // Moving the highlight changes attributes only, so the text must still equal the title
        // screen, refused keys included.
        EXPECT_EQ(screen_rows(1, 25), TITLE_SCREEN);
        EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(c.highlighted_row));
        EXPECT_EQ(bell_count(), c.bells);
    }
}

TEST(MenuActions, ModelPromptShowsTheChoicesAndRefusesOtherKeys) {
    // The first script stops at the prompt itself, with the choices listed. The second stops at
    // the pause after a refused 9, where the list is gone and the stations are not drawn again
    // yet.
    struct Case {
        std::string keys;
        const char* rows_13_to_25;
    } cases[] = {
        {"\r", R"(
 PICK SERVICE MODEL                 (1) Single server ♦ single stage
    # IN POPULATION                 (2) Multiple servers in series
 ARRIVAL RANDOM #'S                 (3) Multiple servers in parallel
 SERVICE RANDOM #'S
       INSTRUCTIONS
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
 * Enter the # of the service model :
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"\r9", R"(
 PICK SERVICE MODEL
    # IN POPULATION
 ARRIVAL RANDOM #'S
 SERVICE RANDOM #'S
       INSTRUCTIONS
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌
 * Choose model 1, 2 or 3.   Press any key to continue . . .
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_session();
        // Set by hand so that the check below can see it cleared. The flag goes as soon as the
        // prompt is up, before a model has been chosen.
        program_session().results_ready = true;
        run_main_menu(c.keys);
        EXPECT_EQ(screen_rows(13, 25), padded_rows(c.rows_13_to_25));
        EXPECT_FALSE(program_session().results_ready);
    }
}

// Rows 13 to 25 once a model is accepted: the prompt on row 24 is gone, the number stands at the
// right of row 13 and row 25 names the act. Model 1 has a single station.
constexpr const char* AFTER_MODEL_1 = R"(
 PICK SERVICE MODEL                 ∩∩∩∩∩                                  = 1
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S
       INSTRUCTIONS
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌

► Last Act service model▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";
// Two stations in series stand side by side on the same rows.
constexpr const char* AFTER_MODEL_2 = R"(
 PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩           = 2
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀                  ▀▀▀▀▀
 SERVICE RANDOM #'S
       INSTRUCTIONS
SET ANIMATION SPEED
***BEGIN SIMULATION
   GRAPHS & REPORTS                                 ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                                 ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌

► Last Act service model▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";
// Two parallel stations stand one above the other; the lower one takes rows 20 to 22, beside the
// menu lines there.
constexpr const char* AFTER_MODEL_3 = R"(
 PICK SERVICE MODEL                 ∩∩∩∩∩                                  = 3
    # IN POPULATION                 Φ   Φ
 ARRIVAL RANDOM #'S                 ▀▀▀▀▀
 SERVICE RANDOM #'S
       INSTRUCTIONS
SET ANIMATION SPEED
***BEGIN SIMULATION                 ∩∩∩∩∩
   GRAPHS & REPORTS                 Φ   Φ           ▐▀▀░░░▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▌
     REFRESH SCREEN                 ▀▀▀▀▀           ▐                         ▌
 SOLVE OTHER MODELS                                 ▐                         ▌
      Σ  Quit                                       ▐▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▌

► Last Act service model▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";

// An accepted model leaves the highlight on the first item, which is why "\r3\r1" can open the
// prompt again with a bare Enter. In "\r9x1" the x is spent on ending the pause and is not judged
// as a model; the 1 after it is.
TEST(MenuActions, ModelChoiceRedrawsTheStationsAndShowsTheModel) {
    struct Case {
        std::string keys;
        int16_t model;
        const char* rows_13_to_25;
    } cases[] = {
        {"\r1", 1, AFTER_MODEL_1},
        {"\r2", 2, AFTER_MODEL_2},
        {"\r3", 3, AFTER_MODEL_3},
        {"\r3\r1", 1, AFTER_MODEL_1},  // the parallel station goes too
        {"\r9x1", 1, AFTER_MODEL_1},   // a refused key, the pause, then a model
        // An extended key: its scan code is taken by the pause, so the next key is the model.
        {"\r{F1}1", 1, AFTER_MODEL_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        reset_session();
        // Bound after reset_session and read again after the run, so the test relies on the menu
        // writing to this same record in place.
        SimulationRecord& record = program_session().record;
        program_session().results_ready = true;
        RunOutcome outcome = run_main_menu(c.keys);
        EXPECT_EQ(outcome.end, RunEnd::script_ended);
        EXPECT_EQ(record.inputs.service_model, c.model);
        EXPECT_FALSE(program_session().results_ready);
        EXPECT_EQ(screen_rows(13, 25), padded_rows(c.rows_13_to_25));
        EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(13));
    }
}

// Esc at the model prompt, or at the pause after a refused key, leaves to the main menu as it was
// before the item was chosen: the same screen, model and results, and the menu takes keys.
TEST(MenuActions, EscAtTheModelPromptOrItsPauseLeavesTheMainMenuAsItWas) {
    // Returns text, attributes and cursor as one string, so that a single comparison covers the
    // whole screen. Model 2 is the one a fresh session starts with. The results flag must be true
    // again here, although the open prompt has it cleared, so Esc has to put it back.
    auto shown = [](const std::string& keys) {
        reset_session();
        program_session().results_ready = true;
        EXPECT_EQ(run_main_menu(keys).end, RunEnd::script_ended);
        EXPECT_EQ(program_session().record.inputs.service_model, 2);
        EXPECT_TRUE(program_session().results_ready);
        return screen_rows(1, 25) + "\n" + screen_attrs(1, 25) + "\ncursor " +
               std::to_string(cursor_row()) + "," + std::to_string(cursor_column());
    };
    // The reference screen comes from a plain {Down}. The scripts below end in the same key, which
    // moves the highlight to row 14 only if Esc really led back to the menu; at a prompt still
    // open it would be taken as an answer.
    const std::string untouched = shown("{Down}");
    for (const char* keys : {"\r{Esc}{Down}", "\r9{Esc}{Down}", "\rx \r{Esc}{Down}"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(shown(keys), untouched);
    }
}

// Esc at a cost prompt of the economic optimisation leaves to the main menu: from the solver the
// same screen as Esc at its first prompt; from the report of a run of model 3 the same screen
// as the report read to its end. The menu then takes keys.
TEST(MenuActions, EscAtACostPromptLeavesToTheMainMenu) {
    // Adds {Down} to every script. After an Esc that reached the menu it moves the highlight, so
    // matching screens also show that the menu is taking keys.
    auto shown = [](const std::string& keys) {
        reset_session();
        EXPECT_EQ(run_main_menu(keys + "{Down}").end, RunEnd::script_ended) << keys;
        return screen_rows(1, 25) + "\n" + screen_attrs(1, 25) + "\ncursor " +
               std::to_string(cursor_row()) + "," + std::to_string(cursor_column());
    };
    const std::string solve = choose(LINE_SOLVE_OTHER_MODELS) + "1\ra3\rb4\rZ yy";
    const std::string left_solver = shown(choose(LINE_SOLVE_OTHER_MODELS) + "{Esc}");
    // Run for the screen it leaves, not for its result: it confirms that these keys do stop at the
    // first cost prompt. Otherwise the Esc cases below could pass without ever having reached one.
    shown(solve);
    EXPECT_EQ(screen_row(3), padded_row("                please enter the \"waiting cost\". . ."));
    // Esc comes before anything is typed, in the middle of the first cost, after it is entered,
    // after a second cost of -1, and after both costs and a y.
    for (const char* costs : {"{Esc}", "2{Esc}", "2\r{Esc}", "2\r-1\r{Esc}", "2\r1\ry{Esc}"}) {
        SCOPED_TRACE(costs);
        EXPECT_EQ(shown(solve + costs), left_solver);
    }
    // Model 3 run, then GRAPHS & REPORTS past its options, graphs and tests to the optimisation.
    const std::string report = "\r3" + choose(LINE_BEGIN_SIMULATION) + " " +
                               choose(LINE_GRAPHS_AND_REPORTS, LINE_BEGIN_SIMULATION) + "sn    ";
    // Where y would open the cost prompts, this script has a space and reads on, which ends at the
    // menu.
    const std::string read_to_its_end = shown(report + "   x");
    // Makes sure the reference is the main menu; without this, both sides of the comparisons below
    // could agree on some other screen.
    EXPECT_NE(read_to_its_end.find(" PICK SERVICE MODEL"), std::string::npos);
    shown(report + "y");
    EXPECT_EQ(screen_row(3), padded_row("                please enter the \"waiting cost\". . ."));
    for (const char* costs : {"y{Esc}", "y5{Esc}", "y5\r{Esc}", "y5\r-1\r{Esc}"}) {
        SCOPED_TRACE(costs);
        EXPECT_EQ(shown(report + costs), read_to_its_end);
    }
}

// The results flag is expected to be false in every case, even with nothing typed, so opening the
// prompt is enough to clear it. A refused number and a text that is no number differ in the
// record: 31 or -1 leaves the population at 0, while "abc" leaves the 30 it had.
TEST(MenuActions, PopulationPromptAcceptsZeroToThirtyAndRefusesTheRest) {
    constexpr const char* PROMPT = R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 * Enter the # in population :       ► Highlight actions using the arrow keys ◄
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";
    // The script ends at the pause after the refusal. In "31\rx12\r" the x ends that pause and the
    // prompt then takes 12.
    constexpr const char* REFUSED = R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ
 * population must be < or = 30
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";
    // The typed keys follow the choice of the population item, so an empty string stops at its
    // prompt.
    struct Case {
        std::string typed;
        int16_t population;
        const char* rows_14_24_25;
    } cases[] = {
        {"", 30, PROMPT},  // beside the hint: the row is not cleared first
        {"12\r", 12, R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 12

► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"0\r", 0, R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 0

► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"31\r", 0, REFUSED},
        {"-1\r", 0, REFUSED},
        {"31\rx12\r", 12, R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 12

► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        // The value is written over the last one, not cleared first: "5" after "12".
        {"12\r" + choose(LINE_IN_POPULATION, LINE_IN_POPULATION) + "5\r", 5, R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 52

► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        // Not a number: the bell, the echo erased, the prompt asks again and the population
        // stays as it was until a number comes.
        {"abc\r", 30, PROMPT},
        {"abc\r12\r", 12, R"(
    # IN POPULATION                 Φ   Φ                  Φ   Φ           = 12

► Last Act # in population▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_session();
        SimulationRecord& record = program_session().record;
        program_session().results_ready = true;
        run_main_menu(choose(LINE_IN_POPULATION) + c.typed);
        EXPECT_EQ(record.inputs.population, c.population);
        EXPECT_FALSE(program_session().results_ready);
        EXPECT_EQ(rows_14_24_25(), padded_rows(c.rows_14_24_25));
        EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(14));
    }
}

// No range is applied: 0 and -3 are stored and shown as typed. Unlike the model and population
// items, this one keeps the results of a run, so the flag set before the run must still be true,
// also while the prompt is open. The 5 of the first case is the speed a fresh session starts with.
TEST(MenuActions, AnimationSpeedTakesAnyNumberAndLeavesTheResultsFlag) {
    struct Case {
        std::string typed;
        int16_t speed;
        const char* rows_18_24_25;
    } cases[] = {
        {"", 5, R"(
SET ANIMATION SPEED
 * type animation speed :            ► Highlight actions using the arrow keys ◄
► Last Act ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"7\r", 7, R"(
SET ANIMATION SPEED                                                        = 7

► Last Act Set animation speed ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"0\r", 0, R"(
SET ANIMATION SPEED                                                        = 0

► Last Act Set animation speed ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
        {"-3\r", -3, R"(
SET ANIMATION SPEED                                                        = -3

► Last Act Set animation speed ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_session();
        SimulationRecord& record = program_session().record;
        program_session().results_ready = true;
        run_main_menu(choose(LINE_SET_ANIMATION_SPEED) + c.typed);
        EXPECT_EQ(record.inputs.anim_speed, c.speed);
        EXPECT_TRUE(program_session().results_ready);
        EXPECT_EQ(rows_18_24_25(), padded_rows(c.rows_18_24_25));
        EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(18));
    }
}

// Two of these scripts end with the menu redrawn straight after Enter; the instructions need the
// three further keys to get back there. The highlight had been moved down to the item, so finding
// it on row 13 shows that the menu started afresh.
TEST(MenuActions, RestartingItemsRedrawTheMainScreenWithTheFirstItemHighlighted) {
    struct Case {
        const char* item;
        std::string keys;
    } cases[] = {
        {"REFRESH SCREEN", choose(LINE_REFRESH_SCREEN)},
        {"GRAPHS & REPORTS without a run", choose(LINE_GRAPHS_AND_REPORTS)},
        {"INSTRUCTIONS", choose(LINE_INSTRUCTIONS) + "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        reset_session();
        RunOutcome outcome = run_main_menu(c.keys);
        EXPECT_EQ(outcome.end, RunEnd::script_ended);
        EXPECT_EQ(screen_rows(1, 25), TITLE_SCREEN);
        EXPECT_EQ(screen_attrs(1, 25), padded_rows(TITLE_ATTRS, '.'));
        EXPECT_FALSE(program_session().results_ready);
    }
}

TEST(MenuActions, AThousandRefreshesInARowEndOnTheMainScreen) {
    reset_session();
    std::string keys;
    // The same keys work every time because a refresh puts the highlight back on the first item,
    // from which choose counts. If it stayed on the refresh line, the next round would move on to
    // a different item.
    for (int i = 0; i < 1000; i++) keys += choose(LINE_REFRESH_SCREEN);
    // The last {Down} shows that the menu still takes keys after a thousand restarts, with the
    // highlight going from row 13 to 14.
    RunOutcome outcome = run_main_menu(keys + "{Down}");
    EXPECT_EQ(outcome.end, RunEnd::script_ended);
    EXPECT_EQ(screen_rows(1, 25), TITLE_SCREEN);
    EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(14));
    EXPECT_EQ(bell_count(), 0);
}

TEST(MenuActions, GraphsAndReportsUsesUpTheResultsOfARun) {
    for (int16_t model : {1, 2, 3}) {
        SCOPED_TRACE(model);
        reset_session();
        SimulationRecord& record = program_session().record;
        // The model is put straight into the record because choosing it at the prompt would clear
        // the very flag under test.
        record.inputs.service_model = model;
        program_session().results_ready = true;
        // The script ends right after Enter, so the flag has to be cleared by opening the item and
        // not by reading the report to its end.
        run_main_menu(choose(LINE_GRAPHS_AND_REPORTS));
        EXPECT_FALSE(program_session().results_ready);
    }
}

constexpr const char* BLOCK_BAR =
    "████████████████████████████████████████████████████████████████████████████████";
// Once a key answers the bar, row 24 is blank again and row 25 names the act.
constexpr const char* SIMULATE_ROWS_24_25 = R"(

► Last Act Simulate ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░▒▓)";

TEST(MenuActions, BeginSimulationEndsWithTheBlockBarAndReadyResults) {
    for (std::string model : {"1", "2", "3"}) {
        SCOPED_TRACE(model);
        reset_session();
        // The model prompt leaves the highlight on the first item, but the speed prompt leaves it
        // on its own line, so the last choose counts from there: one {Down}, from row 18 to row
        // 19. Counting from the first item would overshoot.
        std::string keys = "\r" + model + choose(LINE_SET_ANIMATION_SPEED) + "0\r" +
                           choose(LINE_BEGIN_SIMULATION, LINE_SET_ANIMATION_SPEED);
        run_main_menu(keys);
        EXPECT_TRUE(program_session().results_ready);
        EXPECT_EQ(screen_row(24), padded_rows(BLOCK_BAR));

        // A second run of the same keys from a fresh session, since the first one has ended at the
        // bar. The extra x answers the bar, and the highlight then stays on the simulation line,
        // row 19.
        reset_session();
        run_main_menu(keys + "x");
        EXPECT_EQ(screen_rows(24, 25), padded_rows(SIMULATE_ROWS_24_25));
        EXPECT_EQ(screen_attrs(13, 23), highlight_attrs(19));
    }
}

// The {Down} after Quit is bait: it must remain unread. This is the one script here where the run
// ends because main_menu returned, not because the keys ran out.
TEST(MenuActions, QuitEndsTheProgramWithStatusZero) {
    reset_session();
    RunOutcome outcome = run_main_menu(choose(LINE_QUIT) + "{Down}");
    // The menu ends with the status for the entry to end the program with; nothing of it exits.
    EXPECT_EQ(outcome.end, RunEnd::returned);
    // A run that stopped inside the menu would have left -1 here.
    EXPECT_EQ(menu_status, 0);
    EXPECT_EQ(memory_console_keys_waiting(), 1u) << "no key is read after Quit";
}

}  // namespace
