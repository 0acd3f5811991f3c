// Bad input at every prompt, from program entry: each flow types what a careless student types,
// checks the screen that answers it at the moment the program waits for the next key, and goes
// on to Quit. Every screen the program waits on is also searched for figures shown as "nan" or
// "inf" and for negative times of a wrapped 16-bit clock.
#include "console/memory_console.h"
#include "menu/main_menu.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/keys.h"
#include "support/non_numbers.h"
#include "support/screen_rows.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace waitline;

namespace {

// ---- every screen the program waits on ------------------------------------------------------

struct Snapshot {
    std::vector<std::string> text;   // rows 1 to 25
    std::vector<std::string> attrs;  // rows 1 to 25
    std::string non_numbers;         // the rows with a figure shown as nan or inf
};
std::vector<Snapshot> snapshots;

void take_snapshot() {
    Snapshot shot;
    for (int r = 1; r <= 25; r++) {
        shot.text.push_back(screen_row(r));
        shot.attrs.push_back(screen_row_attrs(r));
    }
    shot.non_numbers = rows_showing_non_numbers();
    snapshots.push_back(std::move(shot));
}

std::string rows_of(const std::vector<std::string>& rows, int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++) out += rows[r - 1] + (r < last ? "\n" : "");
    return out;
}

// The rows without their trailing blanks, for reading a failure.
std::string trimmed(const std::string& rows) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = rows.find('\n', start);
        std::string row = rows.substr(start, end == std::string::npos ? end : end - start);
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// A time that wrapped past 32767 shows as a negative number of five digits. The refusal that
// names the clock's limits is allowed. (A figure that cannot be computed, shown as nan or inf,
// is found by rows_showing_non_numbers.)
const std::regex WRAPPED_TIME("-[0-9]{5}");
constexpr const char* CLOCK_LIMITS = "(or fall below -32768)";

std::string forbidden_rows(const Snapshot& shot, const std::string& typed) {
    std::string found = shot.non_numbers;
    for (int r = 1; r <= 25; r++) {
        std::string row = shot.text[r - 1];
        for (const std::string& allowed : {std::string(CLOCK_LIMITS), typed}) {
            if (allowed.empty()) continue;
            for (size_t at; (at = row.find(allowed)) != std::string::npos;)
                row.erase(at, allowed.size());
        }
        if (std::regex_search(row, WRAPPED_TIME))
            found += "row " + std::to_string(r) + ": " + row + "\n";
    }
    return found;
}

// ---- flows ----------------------------------------------------------------------------------

// After a step's keys the program waits for the next key; rows first to last must then read
// `rows`, and with `highlight` set the main menu's highlight must be on that row.
struct Step {
    std::string keys;
    int first = 0;
    int last = 0;
    std::string rows = "";
    int highlight = 0;
};
struct Flow {
    const char* name;
    std::vector<Step> steps;
    // Typed text that the screen shows, exempt from the search for wrapped times.
    std::string typed = "";
};

// From any line of the menu: Down to Quit, which Down never passes, and Enter.
const std::string QUIT = "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}\r";

// The main menu waiting for a key with the highlight on a row, rows 24 and 25 as given.
Step menu_waits(int highlighted_row, const std::string& rows_24_25) {
    return Step{"", 24, 25, rows_24_25, highlighted_row};
}

// Attributes of the menu's own columns 1 to 19 on rows 13 to 23 (what a run leaves right of
// them, such as a customer blinking in service, is the run's business).
std::string menu_attrs(const Snapshot& shot) {
    std::string out;
    for (int r = 13; r <= 23; r++) out += shot.attrs[r - 1].substr(0, 19) + (r < 23 ? "\n" : "");
    return out;
}
std::string highlight_attrs(int row) {
    std::string out;
    for (int r = 13; r <= 23; r++)
        out += std::string(19, r == row ? 'r' : '.') + (r < 23 ? "\n" : "");
    return out;
}

void run_flow(const Flow& flow) {
    SCOPED_TRACE(flow.name);
    reset_session();
    std::string script;
    for (const Step& step : flow.steps) script += step.keys;
    snapshots.clear();
    memory_console_begin(script + QUIT);
    memory_console_on_key_wait(take_snapshot);
    int status = -1;
    RunOutcome outcome = run_on_memory_console([&] { status = main_menu(); });
    EXPECT_EQ(outcome.end, RunEnd::returned) << "the flow ends with Quit";
    EXPECT_EQ(status, 0);

    size_t index = 0;
    for (const Step& step : flow.steps) {
        index += script_key_count(step.keys);
        if (step.first == 0) continue;
        ASSERT_LT(index, snapshots.size()) << "the program stopped waiting before: " << step.keys;
        const Snapshot& shot = snapshots[index];
        SCOPED_TRACE("waiting for key " + std::to_string(index) + ", after " + step.keys);
        if (!step.rows.empty()) {
            std::string actual = rows_of(shot.text, step.first, step.last);
            EXPECT_EQ(actual, padded_rows(step.rows)) << trimmed(actual);
        }
        if (step.highlight != 0) {
            EXPECT_EQ(menu_attrs(shot), highlight_attrs(step.highlight));
        }
    }
    for (size_t i = 0; i < snapshots.size(); i++) {
        std::string found = forbidden_rows(snapshots[i], flow.typed);
        EXPECT_EQ(found, "") << "screen waiting for key " << i;
    }
}

}  // namespace

namespace {

// ---- screens ----------------------------------------------------------------------------------

// Row 25 after an action: the "Last Act" bar with its label, and the end of the title's band.
std::string last_act(const std::string& label) {
    std::string row = "► Last Act " + label;
    for (size_t i = label.size(); i < 36; i++) row += "▒";
    return row + "▓░▒▓";
}
// Row 24 cleared, row 25 the bar.
std::string after_action(const std::string& label) { return " \n" + last_act(label); }

// A setting's row: the item, what stands right of it, and the value's text from column 72.
std::string setting_row(const std::string& item, const std::string& stations,
                        const std::string& value) {
    std::string row = item + stations;
    int glyphs = 0;
    for (unsigned char c : row) glyphs += (c & 0xC0) != 0x80;
    return row + std::string(71 - glyphs, ' ') + value;
}
constexpr const char* STATION_ROW_14 = "                 Φ   Φ                  Φ   Φ";

const std::string BLOCK_RULE = [] {
    std::string rule;
    for (int i = 0; i < 80; i++) rule += "█";
    return rule;
}();

// Rows 24 and 25 of the main screen drawn from the start.
constexpr const char* TITLE_24_25 = R"(
                                     ► Highlight actions using the arrow keys ◄
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓)";

constexpr const char* POPULATION_REFUSED = " * population must be < or = 30";
constexpr const char* POPULATION_PROMPT = " * Enter the # in population :";
constexpr const char* RUN_REFUSED =
    "* Run refused: a begin or end time would pass 32767 (or fall below -32768).";
constexpr const char* NO_POPULATION = "* Population is 0: enter a population of 1 to 30.";

// Keys that walk a report to its end from its options screen: view the transaction report,
// leave its end, answer No to the graphs question, then Space through the test screens, the
// Postsimulation Report and the statistics. Spaces left over ring the bell at the menu.
const std::string WALK_REPORT = "  xn          ";

// Model m, a population, its arrival times and its service durations typed on one line each;
// the highlight ends on SERVICE RANDOM #'S.
std::string entries(char model, int population, const std::string& arrivals,
                    const std::string& durations) {
    return std::string("\r") + model + "{Down}\r" + std::to_string(population) + "\r{Down}\r" +
           arrivals + "\r{Down}\r" + durations + "\r";
}

}  // namespace

TEST(BadInputSweep, PopulationOutOfRangeIsRefusedUntilANumberFrom0To30) {
    run_flow({"population -1, 31, 99999, then letters",
              {
                  {"{Down}\r-1\r", 24, 25, POPULATION_REFUSED + after_action("")},
                  {"x", 24, 24, POPULATION_PROMPT},
                  {"31\r", 24, 24, POPULATION_REFUSED},
                  {"x", 24, 24, POPULATION_PROMPT},
                  {"99999\r", 24, 24, POPULATION_REFUSED},
                  {"x", 24, 24, POPULATION_PROMPT},
                  // Letters are asked again, their echo erased; the next number is taken.
                  {"abc\r", 24, 24, POPULATION_PROMPT},
                  {"7\r", 14, 14, setting_row("    # IN POPULATION", STATION_ROW_14, "    = 7")},
                  menu_waits(14, after_action("# in population")),
              }});
    run_flow(
        {"letters are asked again",
         {
             {"{Down}\rabc\r", 24, 24,
              std::string(POPULATION_PROMPT) + "       ► Highlight actions using the arrow keys ◄"},
             {"12\r", 14, 14, setting_row("    # IN POPULATION", STATION_ROW_14, "    = 12")},
             menu_waits(14, after_action("# in population")),
         }});
}

TEST(BadInputSweep, AnySpeedIsTakenShownWithAllItsDigitsAndTheDemonstrationRunsToItsEnd) {
    struct Case {
        const char* typed;
        const char* shown;  // a long value gives up leading blanks to stay within the row
    } cases[] = {
        {"-5", "    = -5"},
        {"0", "    = 0"},
        {"32767", "  = 32767"},
        {"-32768", " = -32768"},
    };
    for (const Case& c : cases) {
        run_flow({c.typed,
                  {
                      {downs(5) + "\r" + c.typed + "\r", 18, 18,
                       setting_row("SET ANIMATION SPEED", "", c.shown)},
                      {"{Down}\r", 24, 24, BLOCK_RULE},
                      {" "},
                      menu_waits(19, after_action("Simulate ")),
                  },
                  "-32768"});
    }
}

TEST(BadInputSweep, DurationsOfZeroAskForEnterAndDurationsThatPassTheClockAreRefused) {
    const std::string caution =
        "Caution - 3 service durations supplied equal zero. Press ENTER to continue.";
    run_flow({"durations 0: another key leaves, Enter runs",
              {
                  {entries('1', 3, "1 2 3", "0 0 0") + downs(3) + "\r", 24, 24, caution},
                  {"x", 24, 24, BLOCK_RULE},
                  {" "},
                  menu_waits(19, after_action("Simulate ")),
                  {"\r", 24, 24, caution},
                  {"\r", 24, 24, BLOCK_RULE},
                  {" "},
                  menu_waits(19, after_action("Simulate ")),
              }});
    struct Case {
        char model;
        const char* durations;
    } cases[] = {
        {'1', "32767 32767 32767"},       {'2', "5 5 5 32767 32767 32767"},
        {'2', "32767 5 5 5 5 5"},         {'3', "32767 32767 32767 32767 32767 32767"},
        {'3', "5 5 5 32767 32767 32767"},
    };
    for (const Case& c : cases) {
        run_flow(
            {c.durations,
             {
                 {entries(c.model, 3, "1 2 3", c.durations) + downs(3) + "\r", 24, 24, RUN_REFUSED},
                 {"x", 24, 24, BLOCK_RULE},
                 {" "},
                 menu_waits(19, after_action("Simulate ")),
                 // The refused run may still be reported: nothing in it is undefined.
                 {"{Down}\r" + WALK_REPORT},
                 menu_waits(13, TITLE_24_25),
             }});
    }
}

// Decreasing arrival times and negative durations gave runs of nonsense (a customer never
// released, a negative shortest service): BEGIN SIMULATION refuses them, naming the first
// customer at fault, and the refused run may still be reported. Equal and negative arrival
// times that do not decrease still run.
TEST(BadInputSweep, DecreasingArrivalsAndNegativeDurationsAreRefusedNamingTheFirstCustomer) {
    struct Case {
        char model;
        const char* arrivals;
        const char* durations;
        const char* refusal;  // nullptr: the run goes ahead
    } cases[] = {
        {'1', "1 2 3", "-5 -5 -5", "* service time of customer 1 at station 1 is negative (-5)"},
        {'2', "1 2 3", "-5 -5 -5 -5 -5 -5",
         "* service time of customer 1 at station 1 is negative (-5)"},
        {'2', "1 2 3", "5 5 5 5 -5 5",
         "* service time of customer 2 at station 2 is negative (-5)"},
        {'3', "1 2 3", "-5 -5 -5 -5 -5 -5", "* service time #1 of server 1 is negative (-5)"},
        {'3', "1 2 3", "5 5 5 5 5 -5", "* service time #3 of server 2 is negative (-5)"},
        {'1', "30 20 10", "5 5 5",
         "* arrival time of customer 2 (20) is before the one before it (30)"},
        {'2', "30 20 10", "5 5 5 5 5 5",
         "* arrival time of customer 2 (20) is before the one before it (30)"},
        {'3', "30 20 10", "5 5 5 5 5 5",
         "* arrival time of customer 2 (20) is before the one before it (30)"},
        {'3', "0 0 0", "5 5 5 5 5 5", nullptr},
        {'1', "-3 -2 -1", "1 2 3", "* arrival time of customer 1 is negative (-3)"},
        {'3', "5 -2 1", "1 2 3 4 5 6", "* arrival time of customer 2 is negative (-2)"},
        {'2', "1 2 3", "30000 -30000 30000 -30000 30000 -30000",
         "* service time of customer 1 at station 2 is negative (-30000)"},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps = {{entries(c.model, 3, c.arrivals, c.durations) + downs(3) + "\r",
                                    24, 24, c.refusal ? c.refusal : BLOCK_RULE}};
        if (c.refusal) steps.push_back({"x", 24, 24, BLOCK_RULE});
        for (const Step& step : {Step{" "}, menu_waits(19, after_action("Simulate ")),
                                 Step{"{Down}\r" + WALK_REPORT}, menu_waits(13, TITLE_24_25)})
            steps.push_back(step);
        run_flow({c.durations, steps, "-30000"});
    }
}

TEST(BadInputSweep, ArrivalTimesAllZeroAreTakenAsNotEnteredInModels1And2) {
    struct Case {
        char model;
        const char* durations;
    } cases[] = {{'1', "5 5 5"}, {'2', "5 5 5 5 5 5"}};
    for (const Case& c : cases) {
        run_flow({c.durations,
                  {
                      {entries(c.model, 3, "0 0 0", c.durations) + downs(3) + "\r", 24, 24,
                       "Enter arrival time for all 3 in population."},
                      {"x", 24, 24, BLOCK_RULE},
                      {" "},
                      menu_waits(19, after_action("Simulate ")),
                      {"{Down}\r" + WALK_REPORT},
                      menu_waits(13, TITLE_24_25),
                  }});
    }
}

TEST(BadInputSweep, PopulationZeroThenEveryMenuItem) {
    for (char model : {'1', '2', '3'}) {
        run_flow({"population 0",
                  {
                      {std::string("\r") + model + "{Down}\r0\r"},
                      {"{Down}\r", 24, 25, after_action("input arrival times   "), 15},
                      {"{Down}\r", 24, 25, after_action("input service times   "), 16},
                      {"{Down}{Down}\r0\r", 24, 25, after_action("Set animation speed "), 18},
                      {"{Down}\r", 24, 24, NO_POPULATION},
                      {"x", 24, 24, BLOCK_RULE},
                      {"x", 24, 25, after_action("Simulate "), 19},
                      {"{Down}\r" + WALK_REPORT, 24, 25, TITLE_24_25, 13},
                      {downs(4) + "\r   ", 24, 25, TITLE_24_25, 13},
                      {downs(8) + "\r", 24, 25, TITLE_24_25, 13},
                      {downs(9) + "\rabc\r0\r{Esc}", 24, 25, TITLE_24_25, 13},
                      {std::string("\r") + model, 24, 25, after_action("service model"), 13},
                  }});
    }
}

TEST(BadInputSweep, ExponentialTestOfDurationsFarBelowZeroShowsNoInfOrNan) {
    // The demonstration's 30 arrivals, durations of -10000 and 10000 typed ten to a line: the
    // first class lies where the distribution overflows.
    const std::string ten = "10000 -10000 10000 -10000 10000 -10000 10000 -10000 10000 -10000\r";
    run_flow(
        {"durations -10000 and 10000",
         {
             {"\r1" + downs(3) + "\r" + ten + ten + ten + downs(3) + "\r", 24, 24,
              "* service time of customer 2 at station 1 is negative (-10000)"},
             // The refused run is reported from its inputs.
             {"x", 24, 24, BLOCK_RULE},
             {" {Down}\rsn"},
             {" ", 5, 6, R"(
║-10000.00   1.║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺               ║0.5     ║0                      ║
║  1.00 10000.0║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺               ║0.5     ║27.145                 ║)"},
             {"", 22, 22,
              " Chi²   = 5.4339                              ║-10000  10000   -10000          ║"},
             {WALK_REPORT},
             menu_waits(13, TITLE_24_25),
         },
         "-10000"});
}

namespace {

const std::string SOLVE = downs(9) + "\r";
constexpr const char* SERVERS_REFUSED = R"(
        How many servers for this trial ? %s


        Please enter a value, of 1 through 77, for the number of servers.)";
constexpr const char* SERVERS_ASKED = R"(
        How many servers for this trial ?


)";
// The one-row bar that answers a key no bar offers.
constexpr const char* BANNER =
    " ░░░░▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓ Press the space bar to continue ▓▒░▓▒░░▓▒▒░░░▓▒▒▒▒▒░░░░";
constexpr const char* YES_NO_BAR =
    " ░░▒▒▓░░░░<Y>es░░░░▒▒▒▓░░░▒▒▓░░▒▓░▒▓ Options ▓▒░▓▒░░▓▒▒░░░▓▒▒▒░░░░<N>o░░░░▓▒▒░░";
constexpr const char* STEADY_STATE_HEADING = R"(

                          Steady State Server Statistics)";

std::string with(const char* format, const std::string& value) {
    std::string text = format;
    return text.replace(text.find("%s"), 2, value);
}

}  // namespace

TEST(BadInputSweep, SolverRefusesServersOutside1To77AndAsksAgain) {
    // Fractions are refused too: the echo shows a whole number of servers.
    for (const char* servers : {"-3", "0", "0.5", "77.5", "2.5", "1.000001", "1e308"}) {
        run_flow({servers,
                  {
                      {SOLVE + servers + "\r", 5, 8, with(SERVERS_REFUSED, servers)},
                      {"x", 25, 25, BANNER},
                      {"x", 25, 25, BANNER},
                      {" ", 5, 8, SERVERS_ASKED},
                      // 77 and 1 are accepted, and a whole number written with a point.
                      {"77\rA70\rB1\rZ", 8, 9, STEADY_STATE_HEADING},
                      {"{Esc}", 24, 25, TITLE_24_25, 13},
                      {SOLVE + "2.0\rA2\rB1.5\rZ", 8, 9, STEADY_STATE_HEADING},
                      {"{Esc}", 24, 25, TITLE_24_25, 13},
                      {SOLVE + "1\rA3\rB4\rZ", 8, 9, STEADY_STATE_HEADING},
                      {"{Esc}", 24, 25, TITLE_24_25, 13},
                  }});
    }
    // Text that is no number, and a number beyond a double's range, are asked again at once.
    for (const char* servers : {"abc", "nan", "2e308"}) {
        run_flow({servers,
                  {
                      {SOLVE + servers + "\r", 5, 8, SERVERS_ASKED},
                      {"2\rA2\rB1.5\rZ", 8, 9, STEADY_STATE_HEADING},
                      {"{Esc}", 24, 25, TITLE_24_25, 13},
                  }});
    }
}

TEST(BadInputSweep, SolverAnswersNegativeZeroHugeAndNonNumericValues) {
    const std::string zero_error = "    Error encountered - lambda, mu, or rho, was = 0";
    const std::string insufficient = R"(
Insufficient data to calculate lambda or mu. Please re-enter all variables.
                        Press the space bar to continue.)";
    const std::string unstable = R"(
Standard queueing formulas require the service rate to be higher than
the arrival rate. For better results, examine the simulation report.)";
    const std::string solve_another = "        Solve another?. . . . . . . . .";
    struct Case {
        const char* name;
        std::string keys;
        int first, last;
        std::string rows;
        std::string leave;  // keys from the answer back to the main menu
    } cases[] = {
        {"negative lambda", "1\rA-3\rB4\rC0.5\rZ", 10, 10, zero_error, "xx "},
        {"negative mu", "2\rA3\rB-4\rC0.5\rZ", 10, 10, zero_error, "xx "},
        {"negative rho", "2\rA3\rB4\rC-1\rZ", 10, 10, zero_error, " "},
        {"zero lambda and mu", "1\rA0\rB0\rZ", 8, 9, insufficient, "xx abc\r0\r{Esc}"},
        {"negatives only", "3\rA-3\rB-4\rC-1\rZ", 8, 9, insufficient, " abc\r0\r{Esc}"},
        {"letters for lambda: asked again", "1\rAabc\r0\rZ", 8, 9, insufficient, " abc\r0\r{Esc}"},
        {"huge lambda and mu", "1\rA1e308\rB1e308\rZ", 9, 10, unstable, " "},
        {"huge lambda", "3\rA1e308\rB1\rZ", 9, 10, unstable, " "},
        // Figures of 309 digits fill rows as "%4.6lf" writes them; only the search applies.
        {"huge mu", "1\rA1\rB1e308\rZ", 0, 0, "", "{Esc}"},
        {"huge rho", "2\rA2\rB1.5\rC1e308\rZ", 0, 0, "", "{Esc}"},
        // lambda * mu * rho falls below the smallest double: the zero check answers.
        {"tiny lambda, 77 servers", "77\rA1e-300\rB1\rZ", 10, 10, zero_error, " "},
        {"negative Po", "2\rA2\rB1.5\rL-1\rZ", 8, 9, STEADY_STATE_HEADING, "{Esc}"},
        // Figures that overflow a double get the error screen too.
        {"huge Po", "2\rA2\rB1.5\rL1e308\rZ", 10, 10, zero_error, " "},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps = {{SOLVE + c.keys, c.first, c.last, c.rows}};
        if (c.rows == unstable) {
            steps.push_back({" ", 6, 6, solve_another});
            steps.push_back({"x", 25, 25, BANNER});
            steps.push_back({"x", 25, 25, YES_NO_BAR});
            steps.push_back({"n"});
        } else {
            steps.push_back({c.leave});
        }
        steps.push_back(menu_waits(13, TITLE_24_25));
        run_flow({c.name, steps});
    }
}

TEST(BadInputSweep, NegativeCostsAreAskedAgainAndZeroCostsGiveOneServer) {
    run_flow({"costs",
              {
                  {SOLVE + "2\rA2\rB1.5\rZ yy-1\r", 3, 5, R"(
                please enter the "waiting cost". . .-1
entered CW =         -1.00
Positive number please.)"},
                  {"x1\r-1\r-2\r", 5, 12, R"(
                Please enter the "service cost". . .-1
entered CS =         -1.00

Positive number please.
                Please enter the "service cost". . .-2
entered CS =         -2.00

 2 Positive numbers please.)"},
                  {"x0\r0\r ", 22, 23, R"(
     (With 20 server(s), Ls = 1.33333)     (With 20 server(s), TC =     0)
     Optimal number of servers required, in a test of up to 20 servers, = 1.)"},
                  {"x", 6, 6, "        Solve another?. . . . . . . . ."},
                  {"n"},
                  menu_waits(13, TITLE_24_25),
              }});
}

TEST(BadInputSweep, KeysNoBarOffersBringTheBannerAndTheBarGoesOn) {
    const std::string type_1_bar = std::string(BANNER) + R"(
 ░░░░ <F1>, <H>elp, <S>kip next report, <PgUp> Previous report, <ESC> Back ░░░░)";
    const std::string type_3_bar = std::string(BANNER) + R"(
 ░░░░▒▒▒▒▓░░ <F1>info., <H>elp, <PgUp> Previous report, <ESC> Back ░░▓▒▒▒▒▒░░░░)";
    const std::string model_1_report = "\r1" + downs(5) + "\r0\r{Down}\r {Down}\r";
    run_flow({"report bars",
              {
                  {model_1_report + "x", 24, 25, type_1_bar},  // Transaction Report Options
                  {"x", 24, 25, type_1_bar},
                  {"sx", 25, 25, BANNER},  // the graphs question
                  {"x", 25, 25, YES_NO_BAR},
                  {"yx", 25, 25, BANNER},  // the printer advice
                  {"x", 25, 25, BANNER},
                  {"\r  x", 25, 25, BANNER},    // two test screens, then the Postsimulation Report
                  {"x x", 24, 25, type_3_bar},  // the statistics
                  {"xH", 1, 1, "                                In Context Help - M/M/1"},
                  {"x", 24, 25, type_3_bar},
                  {"x  "},
                  menu_waits(13, TITLE_24_25),
              }});
    run_flow(
        {"solver bars",
         {
             {SOLVE + "2\rA2\rB1.5\rZx", 24, 25, type_1_bar},  // the statistics
             {"x", 24, 25, type_1_bar},
             {" x", 25, 25, BANNER},  // the economic question
             {"x", 25, 25, YES_NO_BAR},
             {"n", 6, 6, "        Solve another?. . . . . . . . ."},
             {"x", 25, 25, BANNER},
             {"x", 25, 25, YES_NO_BAR},
             {"y1\r4", 22, 23, R"(
    The last entry was not the letter of a valid choice.
    Please re-enter.)"},  // the parameter menu
             {"x", 25, 25, BANNER},
             {"x", 25, 25, BANNER},
             {" ", 22, 23, " \n "},
             {"A-1\rB4\rC0.5\rZ", 10, 10, "    Error encountered - lambda, mu, or rho, was = 0"},
             {"x", 24, 24, BANNER},
             {"x", 24, 24, BANNER},
             {" "},
             menu_waits(13, TITLE_24_25),
         }});
    run_flow(
        {"model prompt",
         {
             {"\rx", 24, 24, " * Choose model 1, 2 or 3.   Press any key to continue . . ."},
             {"x", 24, 24, " * Enter the # of the service model :"},
             // An extended key: its scan code passes the pause at once.
             {"{F1}", 24, 24, " * Enter the # of the service model :"},
             {"3", 13, 13, setting_row(" PICK SERVICE MODEL", "                 ∩∩∩∩∩", "    = 3")},
             menu_waits(13, after_action("service model")),
         }});
}
