// The economic optimisation of the number of servers: the Ls and TC tables and the best number
// for textbook cases, the entry test, and the cost dialogue on the in-memory console.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "console/memory_console.h"
#include "solver/economic_service.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Checks the search for the cheapest number of servers, first as bare tables and then through the
// dialogue that asks for the two costs. Table values are compared as formatted text, so a case
// agrees when it looks the same as on the screen. Dialogue runs go through a closure that stores
// the returned number in a shared variable, which is set to -1 beforehand so that a call that
// never came back can be told from one that returned 0. The console must be started with a script
// before every such run.
std::string shown(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A nullptr in Ls leaves that figure unchecked. Cases with fewer than five rows have the remaining
// rows zero-initialised, so servers == 0 marks the end of the list.
struct Row {
    int servers;
    const char* Ls;  // as the table shows it, "%6.6g"
    const char* TC;  // "%5.5g"
};

// The expected totals follow TC = servers * CS + Ls * CW. For two servers at unit costs that is 2
// * 1 + 2.4 * 1 = 4.4.
struct CostCase {
    const char* name;
    double lambda, mu, CS, CW;
    Row rows[5];
    int16_t best;
};

// An Ls of 9999 stands for a queue whose servers cannot keep up, including the exact tie of 10
// servers at rate 1 against 10 arrivals. It enters the total like any other length: 1 + 5 * 9999 =
// 49996. Equal totals go to the fewest servers, so the case with zero costs gives 1. With 30
// arrivals all 20 counts get 9999, and one server wins as the cheapest.
const CostCase COST_CASES[] = {
    {"two servers for equal costs",
     2,
     1.5,
     1,
     1,
     {{1, "  9999", "10000"},
      {2, "   2.4", "  4.4"},
      {3, "1.47797", "4.478"},
      {4, "1.35922", "5.3592"},
      {5, "1.33792", "6.3379"}},
     2},
    {"fifteen servers when waiting costs five times more",
     10,
     1,
     1,
     5,
     {{1, "  9999", "49996"},
      {10, "  9999", "50005"},
      {13, nullptr, "67.755"},
      {14, nullptr, "66.177"},
      {15, nullptr, "66.02"}},
     15},
    {"three servers when waiting costs ten times more",
     3,
     4,
     1,
     10,
     {{1, "     3", "   31"},
      {2, nullptr, "10.727"},
      {3, nullptr, "10.647"},
      {4, nullptr, "11.518"},
      {16, nullptr, " 23.5"}},
     3},
    {"single-server example for equal costs", 3, 4, 1, 1, {{1, "     3", "    4"}}, 2},
    {"nothing costs anything", 2, 1.5, 0, 0, {{1, "  9999", "    0"}, {2, "   2.4", "    0"}}, 1},
    {"free waiting", 2, 1.5, 3, 0, {{1, "  9999", "    3"}, {20, nullptr, "   60"}}, 1},
    {"twenty servers cannot keep up",
     30,
     1,
     1,
     1,
     {{1, "  9999", "10000"}, {20, "  9999", "10019"}},
     1},
};

TEST(EconomicService, TablesAndBestNumberOfServers) {
    memory_console_begin("");
    for (const CostCase& c : COST_CASES) {
        SCOPED_TRACE(c.name);
        ServerCosts costs = server_costs(c.lambda, c.mu, c.CS, c.CW);
        for (const Row& row : c.rows) {
            // Must come before the lookups below, since a row with servers 0 would index the
            // tables at -1.
            if (row.servers == 0) break;
            if (row.Ls != nullptr) {
                EXPECT_EQ(row.Ls, shown("%6.6g", costs.Ls[row.servers - 1])) << row.servers;
            }
            EXPECT_EQ(row.TC, shown("%5.5g", costs.TC[row.servers - 1])) << row.servers;
        }
        EXPECT_EQ(c.best, cheapest_servers(costs));
    }
}

// Passes CS 5 and CW 0, which must be ignored. At unit costs two servers cost 4.4 and three cost
// 4.478, so the answer is 2.
TEST(EconomicService, SilentModeUsesUnitCostsAndShowsNothing) {
    memory_console_begin("");
    // Free waiting would make one server best; the silent mode takes both costs as 1.
    EXPECT_EQ(2, economic_service(CostParams{2, 1.5, 2, 5, 0, EconomicMode::silent}));
    EXPECT_EQ(blank_rows(25), screen_rows(1, 25));
}

int16_t economic_result;  // what the last run returned (-1: it never returned)
// The parameters are captured by value, so the closure stays valid after the caller's argument is
// gone.
std::function<void()> run_economic(CostParams params) {
    return [=] { economic_result = economic_service(params); };
}

// Two servers at rate 1 cannot handle 3 arrivals. The script is empty, so returning also proves
// that no mode pauses for a key on this path.
TEST(EconomicService, ServersThatCannotServeTheArrivalsEndTheCallInEveryMode) {
    for (EconomicMode mode : {EconomicMode::silent, EconomicMode::report, EconomicMode::solver}) {
        memory_console_begin("");
        economic_result = -1;
        EXPECT_EQ(RunEnd::returned,
                  run_on_memory_console(run_economic(CostParams{3, 1, 2, 1, 1, mode})).end)
            << static_cast<int>(mode);
        EXPECT_EQ(0, economic_result);
        EXPECT_EQ(blank_rows(25), screen_rows(1, 25));
    }
    // As many servers as arrivals pass the entry test.
    memory_console_begin("");
    // Here 2 * 1.5 equals 3, which passes the entry test although two servers still get an Ls of
    // 9999. Three servers cost 3 + 2.889 = 5.889 and four cost 6.174, so 3 is the best.
    EXPECT_EQ(3, economic_service(CostParams{3, 1.5, 2, 1, 1, EconomicMode::silent}));
}

// Starting the console first gives each run a clean screen and its own keys; the result is reset
// so that nothing is left over from an earlier run.
RunOutcome run_costs(const std::string& script, CostParams params) {
    memory_console_begin(script);
    economic_result = -1;
    return run_on_memory_console(run_economic(params));
}

// The same call is replayed with one more key each time, so that each script stops at the next
// pause and leaves that screen to be examined. This mode asks for no costs.
TEST(EconomicService, AfterASimulationRunTheUnitCostTableFollowsASpace) {
    const CostParams params{2, 1.5, 2, 1, 1, EconomicMode::report};
    EXPECT_EQ(RunEnd::script_ended, run_costs("", params).end);
    EXPECT_EQ(
        padded_rows("\n\nThe optimal number of servers, for this simulation run, = 2 servers."),
        screen_rows(1, 2));
    EXPECT_EQ(RunEnd::script_ended, run_costs(" ", params).end);
    const std::string first_rows = R"(
                           Economic Service Optimization
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
     (With 1 server(s), Ls =   9999)       (With 1 server(s), TC = 10000)
     (With 2 server(s), Ls =    2.4)       (With 2 server(s), TC =   4.4)
     (With 3 server(s), Ls = 1.47797)      (With 3 server(s), TC = 4.478))";
    // Only the head of the table is compared; screen_from takes the number of rows from the block.
    EXPECT_EQ(padded_rows(first_rows), screen_from(1, first_rows));
    EXPECT_EQ(
        padded_rows("     Optimal number of servers required, in a test of up to 20 servers, = 2."),
        screen_row(23));
    EXPECT_EQ(RunEnd::returned, run_costs(" x", params).end);
    EXPECT_EQ(2, economic_result);
}

// The leading y accepts the offer to enter costs. The waiting cost is asked first, and a negative
// one stops the dialogue before the service cost is reached.
TEST(EconomicService, NegativeCostsAreRefused) {
    const CostParams params{3, 4, 1, 1, 1, EconomicMode::solver};
    EXPECT_EQ(RunEnd::script_ended, run_costs("y-1\r", params).end);
    EXPECT_EQ(padded_rows(R"(
                please enter the "waiting cost". . .-1
entered CW =         -1.00
Positive number please.)"),
              screen_rows(3, 5));
    // Any key asks for both costs anew.
    EXPECT_EQ(RunEnd::script_ended, run_costs("y-1\rx", params).end);
    EXPECT_EQ(padded_rows("                please enter the \"waiting cost\". . ."), screen_row(3));
    // A negative service cost is asked once more, then both are asked anew.
    EXPECT_EQ(RunEnd::script_ended, run_costs("y10\r-1\r-2\r", params).end);
    EXPECT_EQ(padded_rows(R"(
                Please enter the "service cost". . .-1
entered CS =         -1.00

Positive number please.
                Please enter the "service cost". . .-2
entered CS =         -2.00

 2 Positive numbers please.)"),
              screen_rows(5, 12));
    // The rejected service cost takes up four rows, from its prompt to the message, so this
    // question appears on row 11 instead of row 7.
    EXPECT_EQ(RunEnd::script_ended, run_costs("y10\r-1\r1\r", params).end);
    EXPECT_EQ(padded_rows("Any changes to these input values?"), screen_row(11));
    // Zero costs are accepted; y asks again, and the last costs count.
    EXPECT_EQ(RunEnd::returned, run_costs("y0\r0\ry10\r1\r  ", params).end);
    // Costs of 10 and 1 make three servers best, at 10.647 against 10.727 for two. Had the zero
    // costs been kept, every total would be 0 and the answer 1.
    EXPECT_EQ(3, economic_result);
}

// The cost 1e308 itself fits in a double, but one server has an Ls of 3, and 3e308 does not. The
// first space accepts the entered costs and the second leaves the error screen, after which the
// call returns 0.
TEST(EconomicService, CostsBeyondADoubleShowTheErrorScreen) {
    const CostParams params{3, 4, 1, 1, 1, EconomicMode::solver};
    EXPECT_EQ(RunEnd::script_ended, run_costs("y1e308\r1\r ", params).end);
    EXPECT_EQ(padded_rows("    Error encountered - lambda, mu, or rho, was = 0"), screen_row(10));
    EXPECT_EQ(RunEnd::returned, run_costs("y1e308\r1\r  ", params).end);
    EXPECT_EQ(0, economic_result);
}

}  // namespace
