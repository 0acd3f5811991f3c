// The form --solve as a call: its CSV and text for whole tables, the textbook examples through
// the command line (what-if range, cheapest servers, working backwards), and every refusal.
#include "batch/solve.h"

#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/run_command.h"

using namespace waitline;

namespace {

// Runs --solve with the given options as the command line would, and returns its status, stdout
// and stderr together. The options are split by words(), so a test writes them as one string.
CommandOutput solve(const std::string& line) { return solve_command(words("--solve " + line)); }

// The row whose `cheapest` field is 1: its number of servers, or 0.
int cheapest_servers_of(const std::string& csv) {
    // Zero means that no row is marked. The header needs no skipping, as its field 14 is the word
    // "cheapest" and not "1", and the size check keeps shorter rows from being read past their
    // end. If several rows were marked, the last would win.
    int cheapest = 0;
    for (const auto& row : csv_rows(csv))
        if (row.size() > 14 && row[14] == "1") cheapest = std::stoi(row[2]);
    return cheapest;
}

// Reads three tables by column position: a plain M/M/s queue, one with every option that fills a
// column, and one without a steady state. The other tests here rely on the same positions, such as
// 7 for Lq, 13 for total_cost and 15 for the formula.
TEST(Solve, CsvHasTheFixedHeaderAndEmptyFieldsWhereAFigureDoesNotApply) {
    const CommandOutput o = solve("--lambda 2 --mu 1.5 --servers 2 --csv");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const auto rows = csv_rows(o.out);
    ASSERT_EQ(rows.size(), 2u);
    // The output is checked against the constant and the constant against its literal text, so
    // renaming or moving a column fails here even when the code and the constant change together.
    EXPECT_EQ(o.out.substr(0, o.out.find('\n')), SOLVE_CSV_HEADER);
    EXPECT_EQ(std::string(SOLVE_CSV_HEADER), "lambda,mu,servers,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,"
                                             "Pwait_over_t,total_cost,cheapest,formula");
    // Worked by hand: rho 2/3, P0 1/5, Pw 8/15, Lq 16/15, Ls 12/5, Wq 8/15, Ws 6/5.
    const double figures[] = {2.0 / 3, 0.2, 8.0 / 15, 16.0 / 15, 2.4, 8.0 / 15, 1.2};
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[1][1], "1.5");
    EXPECT_EQ(rows[1][2], "2");
    EXPECT_EQ(rows[1][3], "");  // no capacity
    // The seven figures sit side by side from column 4 (rho) to column 10 (Ws), in the order of
    // the array.
    for (int i = 0; i < 7; ++i) {
        EXPECT_GE(rows[1][4 + i].size(), 13u) << "at least 12 significant digits";
        EXPECT_NEAR(std::stod(rows[1][4 + i]), figures[i], 1e-15) << i;
    }
    // Pb, Pwait_over_t, total_cost and cheapest belong to options that were not given, so they
    // stay empty, and the formula alone is filled at the end of the row.
    EXPECT_EQ(std::vector<std::string>(rows[1].begin() + 11, rows[1].end()),
              (std::vector<std::string>{"", "", "", "", "M/M/s"}));
    // With a capacity, a wait and costs, every field applies; without a steady state none does.
    const CommandOutput full = solve("--lambda 2 --mu 1.5 --capacity 5 --wait-over 0.5 "
                                     "--server-cost 1 --waiting-cost 2 --csv");
    ASSERT_EQ(full.status, 0) << full.err;
    const auto limited = csv_rows(full.out);
    ASSERT_EQ(limited.size(), 6u);  // the header, 1 to 5 servers (the capacity)
    for (const auto& row : limited) EXPECT_EQ(row.size(), 16u);
    // Row 0 is the header and the sweep starts at one server, so the index of a row is also its
    // number of servers.
    EXPECT_EQ(limited[2][2], "2");
    EXPECT_EQ(limited[2][3], "5");
    // Two servers cost about 2 + 2 * 1.741 = 5.48 and three about 3 + 2 * 1.392 = 5.78. Without
    // the capacity the same costs favour three servers, because the capacity turns customers away
    // and so lowers Ls most where servers are few.
    EXPECT_EQ(limited[2][14], "1");
    EXPECT_EQ(limited[2][15], "M/M/s/K");
    // The first fourteen fields just have to be filled. The last two, the mark of the cheapest and
    // the formula, are compared by value above.
    for (size_t i = 0; i < 14; ++i) EXPECT_FALSE(limited[2][i].empty()) << i;
    // Arrivals at 3 exceed the 2 * 1 that two servers can serve. The row is still written, with
    // its inputs and with the full sixteen fields, so a reader of the CSV finds the same columns
    // in each row.
    const auto unsteady = csv_rows(solve("--lambda 3 --mu 1 --servers 2 --csv").out);
    ASSERT_EQ(unsteady.size(), 2u);
    EXPECT_EQ(unsteady[1], (std::vector<std::string>{"3", "1", "2", "", "", "", "", "", "", "", "",
                                                     "", "", "", "", ""}));
}

TEST(Solve, TextIsAnAlignedTableWithTheUnitOfTime) {
    // The second lambda is chosen on the border: 3 equals 2 * 1.5, and equality already counts as
    // no steady state.
    const CommandOutput o = solve("--lambda 2:3:1 --mu 1.5 --servers 2");
    ASSERT_EQ(o.status, 0) << o.err;
    // The whole text is compared, spaces included, so a change of column width or wording shows up
    // here. Columns that do not apply, such as capacity, Pb and the costs, are left out of the
    // table, while a figure missing for want of a steady state is a dash.
    EXPECT_EQ(o.out, R"(M/M/s queue.
Rates are per unit of time of λ; Wq and Ws are in that unit.

lambda      mu  servers     rho      P0      Pw      Lq      Ls      Wq      Ws
2.0000  1.5000        2  0.6667  0.2000  0.5333  1.0667  2.4000  0.5333  1.2000
3.0000  1.5000        2       -       -       -       -       -       -       -

-: no steady state (lambda is not below servers * mu).
)");
}

// Every cell of the text is the CSV's figure to its digits: a small figure in significant
// digits, never 0 where it is not (P0 of 15 servers at lambda 10 and mu 1 is 4.448e-05, from
// the textbook sum), rates as small as the range allows among them.
TEST(Solve, TheTextShowsEveryFigureInItsDigitsNoneAsZeroThatIsNot) {
    // Four decimals would print this figure as 0.0000, so a small one moves to an exponent with
    // four significant digits. A true zero keeps the plain 0.0000, and a very large figure takes
    // the exponent too.
    EXPECT_EQ(solve_cell(4.447939592879826e-05), "4.448e-05");
    EXPECT_EQ(solve_cell(0), "0.0000");
    EXPECT_EQ(solve_cell(0.5), "0.5000");
    EXPECT_EQ(solve_cell(2e12), "2.0000e+12");
    // Each line strains another figure: P0 with many servers, rates near 0.00001, rates and a wait
    // at the ends of their range, and the tiny Pb and P(Wq > t) of a long capacity and a long
    // wait.
    for (const char* line :
         {"--lambda 10 --mu 1 --servers 11:20:1", "--lambda 0.00001:0.00003:0.00001 --mu 0.00004",
          "--lambda 1e-100 --mu 3e-100 --servers 1:3:1 --wait-over 1e100",
          "--lambda 2 --mu 1 --servers 3 --capacity 40 --wait-over 30"}) {
        SCOPED_TRACE(line);
        const CommandOutput text = solve(line);
        const auto csv = csv_rows(solve(std::string(line) + " --csv").out);
        ASSERT_EQ(text.status, 0) << text.err;
        std::vector<std::vector<std::string>> cells;
        // The table starts after the first blank line, which ends the sentences above it. Reading
        // stops at the next blank line or at the end, so a note under the table is not taken for a
        // row.
        std::istringstream lines(text.out.substr(text.out.find("\n\n") + 2));
        for (std::string l; std::getline(lines, l) && !l.empty();) {
            std::istringstream words(l);
            cells.emplace_back();
            for (std::string w; words >> w;) cells.back().push_back(w);
        }
        // Both sides still hold their header line here, which is why the counts agree and why the
        // comparison below starts at row 1.
        ASSERT_EQ(cells.size(), csv.size());
        for (size_t r = 1; r < csv.size(); r++) {
            // the text's columns are the CSV's that apply, in order
            size_t t = 0;
            // The CSV's last field is the formula, a text that std::stod could not read, so the
            // loop stops before it. An empty field has no column in the text: c moves on alone,
            // and t moves when a figure is compared.
            for (size_t c = 0; c < csv[r].size() - 1 && t < cells[r].size(); c++) {
                if (csv[r][c].empty()) continue;
                const double want = std::stod(csv[r][c]), shown = std::stod(cells[r][t++]);
                EXPECT_EQ(shown == 0, want == 0) << cells[r][t - 1] << " for " << csv[r][c];
                // The first bound is half a unit of the fourth decimal, for cells like 0.6667. The
                // second is a relative bound, half a unit of the fourth significant digit at
                // worst, for cells with an exponent or large values.
                EXPECT_NEAR(shown, want, std::max(5e-5, 5e-4 * std::fabs(want))) << csv[r][c];
            }
            // Each cell of the row must have met its CSV field, so a column that the text shows
            // and the CSV leaves empty fails here.
            EXPECT_EQ(t, cells[r].size());
        }
    }
}

// The text with costs says what it does with --servers N (the costs sweep the servers instead)
// and that no row is the cheapest when none has a steady state.
TEST(Solve, CostsSayWhatTheyComparedAndWhenNoneIsTheCheapest) {
    // A line of text and whether it must appear, so that the same sentence can be tested both
    // where it is due and where it would be wrong.
    struct Case {
        const char* options;
        const char* line;  // a line of the text
        bool holds;
    };
    // The sweep goes from 1 to 20 servers, or up to the capacity when that is given, here 5. At
    // lambda 50 and mu 1 even 20 servers serve just 20 per unit of time, so no row is steady. At
    // lambda 2 and mu 1.5 two servers are enough, and the sentence must be absent.
    const Case cases[] = {
        {"--lambda 2 --mu 1.5 --servers 3 --server-cost 1 --waiting-cost 1",
         "--servers 3 is not used: the costs compare 1 to 20 servers (give --servers FROM:TO:STEP "
         "to choose them).",
         true},
        {"--lambda 2 --mu 1.5 --servers 3 --capacity 5 --server-cost 1 --waiting-cost 1",
         "--servers 3 is not used: the costs compare 1 to 5 servers (give --servers FROM:TO:STEP "
         "to choose them).",
         true},
        {"--lambda 50 --mu 1 --server-cost 1 --waiting-cost 1",
         "No row has a steady state, so none is the cheapest.", true},
        {"--lambda 2 --mu 1.5 --server-cost 1 --waiting-cost 1",
         "No row has a steady state, so none is the cheapest.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandOutput o = solve(c.options);
        ASSERT_EQ(o.status, 0) << o.err;
        // The newlines on both sides make this a match of a whole line, so the sentence inside a
        // longer line would not count.
        EXPECT_EQ(o.out.find("\n" + std::string(c.line) + "\n") != std::string::npos, c.holds)
            << o.out;
    }
    // Without --servers there is nothing that the sweep sets aside, so the note must not appear.
    EXPECT_EQ(solve("--lambda 2 --mu 1.5 --server-cost 1 --waiting-cost 1").out.find("is not used"),
              std::string::npos);
}

// From 0.5 to 2.9 by 0.1 there are 24 steps, so 25 values and a header. Neither 0.1 nor 2.9 is
// exact in binary, and adding the step again and again can drift by a last digit or miss the end,
// which is why the values are compared as written to 17 digits.
TEST(Solve, ARangeOfLambdaGivesOneRowPerValueWithToIncluded) {
    const auto rows = csv_rows(solve("--lambda 0.5:2.9:0.1 --mu 1.5 --servers 2 --csv").out);
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[1][0], "0.5");
    EXPECT_EQ(rows[4][0], "0.80000000000000004");  // the double nearest 0.8, as %.17g writes it
    EXPECT_EQ(rows[25][0], "2.8999999999999999");  // and 2.9
    // The values are 1, 4 and 7, where the last step lands exactly on TO.
    const auto servers = csv_rows(solve("--lambda 2 --mu 1.5 --servers 1:7:3 --csv").out);
    ASSERT_EQ(servers.size(), 4u);
    EXPECT_EQ(servers[3][2], "7");
}

TEST(Solve, CheapestServersOfTheTextbookCostExamples) {
    struct Case {
        const char* line;
        int cheapest;
    };
    // Cost is servers times the server cost plus Ls times the waiting cost. In the first case two
    // servers cost 2 + 2.4 = 4.4 and three about 4.48. In the third, two cost about 10.73, three
    // 10.65, and four at least 4 + 7.5 = 11.5. With 12:18:2 the best of the full sweep, 15, is not
    // among the rows, so 14 wins. With a range of lambda the single server stays and the cheapest
    // row is a lambda, so the helper returns 1.
    const Case cases[] = {
        {"--lambda 2 --mu 1.5 --server-cost 1 --waiting-cost 1 --csv", 2},
        {"--lambda 10 --mu 1 --server-cost 1 --waiting-cost 5 --csv", 15},
        {"--lambda 3 --mu 4 --server-cost 1 --waiting-cost 10 --csv", 3},
        // a range of servers is the table, and a range of lambda keeps the given servers
        {"--lambda 10 --mu 1 --servers 12:18:2 --server-cost 1 --waiting-cost 5 --csv", 14},
        {"--lambda 1:3:1 --mu 4 --server-cost 1 --waiting-cost 10 --csv", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandOutput o = solve(c.line);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(cheapest_servers_of(o.out), c.cheapest);
    }
    // The header and 20 rows. One server at mu 1.5 cannot keep up with lambda 2, so its total_cost
    // stays empty and it cannot be picked as the cheapest.
    const auto sweep = csv_rows(solve(cases[0].line).out);
    EXPECT_EQ(sweep.size(), 21u);  // 1 to 20 servers
    EXPECT_EQ(sweep[1][13], "");   // one server: no steady state, no cost
}

// Both calls start from figures of the queue with lambda 2, mu 1.5 and two servers, and must find
// the rates again. In the second, mu is 1 / (Ws - Wq) = 1 / (1.2 - 0.5333) = 1.5, and lambda is
// then the rate that gives that wait. Results are compared within 1e-12, as they are worked out
// and not typed.
TEST(Solve, WorkingBackwardsPrintsTheWholeRow) {
    const auto rows = csv_rows(solve("--lambda 2 --Ls 2.4 --servers 2 --csv").out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_NEAR(std::stod(rows[1][1]), 1.5, 1e-12);
    EXPECT_NEAR(std::stod(rows[1][7]), 16.0 / 15, 1e-12);  // Lq
    const auto from_times =
        csv_rows(solve("--Wq 0.5333333333333333 --Ws 1.2 --servers 2 --csv").out);
    ASSERT_EQ(from_times.size(), 2u);
    EXPECT_NEAR(std::stod(from_times[1][0]), 2, 1e-12);
}

// Each line must end with status 2, an empty stdout and its message first on stderr. The messages
// are compared in full, so they also fix the ranges and the wording that users see.
TEST(Solve, RefusalsNameTheOptionAndItsRangeWithNothingOnStdout) {
    struct Case {
        const char* line;
        const char* message;  // the line on stderr after "waitline: "
    };
    // Several cases sit on a border. With one server and rho 0.5, Wq equals 1/mu, so a Wq of 1e200
    // gives mu 1e-200 and lambda 5e-201, outside the range though both inputs were accepted. The
    // capacity is held against the largest number of servers in a range, 4 for 1:4:1. The range
    // 0.001:100:0.001 would make 100000 rows. A Ws of 0.66666666666666667 with mu 1.5 is the bare
    // service time, which leaves no wait even with 50 servers.
    const Case cases[] = {
        {"--lambda 0 --mu 1",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not \"0\""},
        {"--lambda 1 --mu 0",
         "--mu must be a number from 1e-100 to 1e100 (the service rate of one server), "
         "not \"0\""},
        {"--lambda -1 --mu 1",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not \"-1\""},
        {"--lambda nan --mu 1",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not \"nan\""},
        {"--lambda 1 --mu inf",
         "--mu must be a number from 1e-100 to 1e100 (the service rate of one server), "
         "not \"inf\""},
        {"--lambda 1e999 --mu 1",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not "
         "\"1e999\""},
        {"--lambda two --mu 1",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not \"two\""},
        // Rates and costs whose figures would pass a double's range, typed or worked out.
        {"--lambda 1e-320 --mu 1e-320 --servers 2",
         "--lambda must be a number from 1e-100 to 1e100 (the arrival rate), not \"1e-320\""},
        {"--lambda 1 --mu 1e101", "--mu must be a number from 1e-100 to 1e100 (the service rate "
                                  "of one server), not \"1e101\""},
        {"--lambda 1e-200:1:0.5 --mu 2", "--lambda must be a number from 1e-100 to 1e100 (the "
                                         "arrival rate), not \"1e-200\""},
        {"--lambda 1 --mu 2 --server-cost 1e300 --waiting-cost 1",
         "--server-cost must be a number from 0 to 1e100 (the cost of one server), not "
         "\"1e300\""},
        {"--Wq 1e200 --rho 0.5",
         "--rho 0.5 with --Wq 1e200: they give lambda 5e-201 and mu 1e-200, and the figures are "
         "worked out for rates from 1e-100 to 1e100"},
        {"--lambda 1 --mu 2 --servers 0",
         "--servers must be a whole number from 1 to 10000, not \"0\""},
        {"--lambda 1 --mu 2 --servers 10001",
         "--servers must be a whole number from 1 to 10000, not \"10001\""},
        {"--lambda 1 --mu 2 --servers 2.5",
         "--servers must be a whole number from 1 to 10000, not \"2.5\""},
        {"--lambda 1 --mu 2 --servers 3 --capacity 2",
         "--capacity must be a whole number from the servers (3) to 100000, not \"2\""},
        {"--lambda 1 --mu 2 --capacity 100001",
         "--capacity must be a whole number from the servers (1) to 100000, not \"100001\""},
        {"--lambda 1 --mu 2 --servers 1:4:1 --capacity 3",
         "--capacity must be a whole number from the servers (4) to 100000, not \"3\""},
        {"--lambda 3:1:1 --mu 2", "--lambda 3:1:1: FROM is above TO"},
        {"--lambda 1:3:0 --mu 2", "--lambda 1:3:0: STEP must be a number above 0, not \"0\""},
        {"--lambda 1:3:-1 --mu 2", "--lambda 1:3:-1: STEP must be a number above 0, not \"-1\""},
        {"--mu 1:3:x --lambda 2", "--mu 1:3:x: STEP must be a number above 0, not \"x\""},
        {"--lambda 0.001:100:0.001 --mu 2", "--lambda 0.001:100:0.001: more than 10000 rows"},
        {"--lambda 1:2 --mu 2", "--lambda takes a number or a range FROM:TO:STEP, not \"1:2\""},
        {"--lambda 1:2:1 --mu 1:2:1",
         "a range on one of --lambda, --mu and --servers only, not on two"},
        {"--lambda 1:2:1 --mu 2 --servers 1:2:1",
         "a range on one of --lambda, --mu and --servers only, not on two"},
        {"--lambda 1 --mu 2 --servers 1:4:0.5", "--servers 1:4:0.5: STEP must be a whole number"},
        {"--rho 0.1:0.5:0.1 --mu 2",
         "--rho takes no range: a range goes on one of --lambda, --mu and --servers"},
        {"--lambda 1 --mu 2 --server-cost 1",
         "--server-cost needs --waiting-cost: give both costs"},
        {"--lambda 1 --mu 2 --waiting-cost 1",
         "--waiting-cost needs --server-cost: give both costs"},
        {"--lambda 1 --mu 2 --server-cost -1 --waiting-cost 1",
         "--server-cost must be a number from 0 to 1e100 (the cost of one server), not \"-1\""},
        {"--lambda 1 --mu 2 --server-cost 1 --waiting-cost nan",
         "--waiting-cost must be a number from 0 to 1e100 (the cost of one customer in the system), "
         "not \"nan\""},
        {"--lambda 1 --mu 2 --wait-over -1",
         "--wait-over must be a number of 0 or more (a time in the unit of lambda), not \"-1\""},
        {"--lambda 1 --mu 2 --lambda 3", "--lambda is given more than once: give it once"},
        {"--lambda 1 --mu 2 --csv --csv", "--csv is given more than once: give it once"},
        {"",
         "--solve needs exactly two of --lambda, --mu, --rho, --Lq, --Ls, --Wq and --Ws, not 0"},
        {"--Lq 2", "--solve needs exactly two of --lambda, --mu, --rho, --Lq, --Ls, --Wq and --Ws, "
                   "not 1 (--Lq)"},
        {"--lambda 2 --mu 1.5 --Ls 2.4",
         "--solve needs exactly two of --lambda, --mu, --rho, --Lq, --Ls, --Wq and --Ws, not 3 "
         "(--lambda, --mu, --Ls)"},
        {"--Wq 5 --Ws 4 --servers 2",
         "--Wq 5 with --Ws 4: no M/M/s queue has them, as Ws is always above Wq (Ws = Wq + 1/mu)"},
        {"--Wq 1 --Ws 1",
         "--Wq 1 with --Ws 1: no M/M/s queue has them, as Ws is always above Wq (Ws = Wq + 1/mu)"},
        {"--mu 1.5 --Ws 0.66666666666666667 --servers 50",
         "--mu 1.5 with --Ws 0.66666666666666667: no M/M/s queue has them, as Ws is always above "
         "1/mu, the mean service time"},
        {"--mu 2 --Ws 0.5",
         "--mu 2 with --Ws 0.5: no M/M/s queue has them, as Ws is always above 1/mu, the mean "
         "service time"},
        {"--rho 0.5 --Lq 1 --servers 2",
         "--rho 0.5 with --Lq 1: figures without a unit of time fix only lambda/mu; give a rate or "
         "a time (--lambda, --mu, --Wq or --Ws) as one of the two"},
        {"--Lq 1 --Ls 2", "--Lq 1 with --Ls 2: figures without a unit of time fix only lambda/mu; "
                          "give a rate or a time (--lambda, --mu, --Wq or --Ws) as one of the two"},
        {"--lambda 2 --rho 1",
         "--rho must be a number above 0 and below 1 (the busy share of a server), not \"1\""},
        {"--lambda 2 --Lq 0", "--Lq must be a number above 0 (the mean number waiting), not \"0\""},
        {"--lambda 2 --Lq 1e300", "--lambda 2 with --Lq 1e300: no rates within the range of a "
                                  "double give them"},
        {"--lambda 1:2:0.5 --Ls 3", "a range needs --lambda and --mu as the two known figures: "
                                    "working backwards solves one queue"},
        {"--lambda 2 --Ls 2.4 --servers 2 --capacity 4",
         "--capacity needs --lambda and --mu as the two known figures: working backwards is for "
         "a queue without a capacity"},
        {"--lambda 1 --mu 2 --svg", "--svg needs a value"},
        {"--lambda 1 --mu 2 --svg chart.svg",
         "--svg chart.svg: one queue makes no chart; give a range (--lambda, --mu or --servers "
         "FROM:TO:STEP) or both costs"},
        {"--lambda 1:2:0.5 --mu 2 --svg /no/such/folder/chart.svg",
         "/no/such/folder/chart.svg: cannot be written: No such file or directory"},
        {"--lambda 1 --mu 2 --bogus", "unknown option \"--bogus\""},
        // A list goes on the rates of priority classes only (found by fuzz_command_line).
        {"--Lq ,,,, --Ws 3",
         "--Lq takes one number: a list of rates goes on --lambda or --mu, one per priority "
         "class"},
        {"--rho 0.5,0.6 --lambda 1",
         "--rho takes one number: a list of rates goes on --lambda or --mu, one per priority "
         "class"},
        {"--lambda 1 --mu 2 --capacity 3 --service deterministic",
         "--capacity goes with exponential times only: no textbook formula gives the figures of "
         "a capacity with --service deterministic"},
        {"--lambda 1 --mu 2 --servers 2 --capacity 3 --arrivals erlang:2",
         "--capacity goes with exponential times only: no textbook formula gives the figures of "
         "a capacity with --arrivals erlang:2"},
        {"--Lq 1 --Wq 2 --service gamma:2",
         "--arrivals and --service other than exponential need --lambda and --mu as the two "
         "known figures: working backwards uses the M/M/s formulas"},
        {"--lambda 1 --rho 0.5 --arrivals uniform:0.5",
         "--arrivals and --service other than exponential need --lambda and --mu as the two "
         "known figures: working backwards uses the M/M/s formulas"},
        {"--lambda 1 --mu 2 --service normal",
         "--service must be exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, "
         "hyperexponential:CV or uniform:CV, not \"normal\""},
        {"--lambda 1 --mu 2 --arrivals hyperexponential:0.5",
         "--arrivals hyperexponential:CV must have CV a number of 1 or more, not \"0.5\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandOutput o = solve(c.line);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        const std::string line = "waitline: " + std::string(c.message) + "\n";
        // A refusal of the command line's shape is followed by the usage.
        EXPECT_EQ(o.err.substr(0, line.size()), line);
        // The start is held to the length of stderr because substr throws when it starts past the
        // end. A message that came out too short then fails as a comparison, and the loop goes on
        // to the next case.
        const std::string rest = o.err.substr(std::min(line.size(), o.err.size()));
        // After the message there is either nothing or the complete usage text, and other output
        // counts as an error.
        EXPECT_TRUE(rest.empty() || rest == usage_text()) << rest;
    }
}

// Other times: the Pollaczek-Khinchine figures worked by hand (M/D/1 at rho 0.8: Lq 1.6; M/E2/1
// at rho 0.5: Lq 0.25 * 1.5 / 1 = 0.375; M/G/1 of CV 2 at rho 0.5: Lq 0.25 * 5 / 1 = 1.25),
// Pwait_over_t empty; Allen-Cunneen from M/M/2 at lambda 1.5, mu 1 (Wq 9/7) with P0, Pw and
// Pwait_over_t empty; the formula in the last column; a range and the servers' sweep work.
TEST(Solve, OtherTimesTakeTheirFormulaAndLeaveEmptyWhatItDoesNotGive) {
    struct Case {
        const char* line;
        double Lq;
        const char* P0;  // as written, or empty
        const char* formula;
    };
    // Allen-Cunneen multiplies the M/M/s figure by half the sum of the squared CVs of arrivals and
    // service. M/M/2 here has Lq 1.5 * 9/7. Fixed service gives (1 + 0) / 2 = 0.5, and erlang:2
    // arrivals with lognormal:2 service give (0.5 + 4) / 2 = 2.25. Arrivals of erlang:1 are
    // exponential in fact, yet naming them still selects the approximation, whose Lq of 0.5 then
    // equals that of M/M/1. P0 is compared as text: 1 - 0.8 in doubles is 0.19999999999999996.
    const Case cases[] = {
        {"--lambda 0.8 --mu 1 --service deterministic", 1.6, "0.19999999999999996",
         "Pollaczek-Khinchine"},
        {"--lambda 0.5 --mu 1 --service erlang:2", 0.375, "0.5", "Pollaczek-Khinchine"},
        {"--lambda 0.5 --mu 1 --service lognormal:2", 1.25, "0.5", "Pollaczek-Khinchine"},
        // a CV no run can draw is still the formula's (rho^2 (1 + CV^2) / (2 (1 - rho)))
        {"--lambda 0.5 --mu 1 --service gamma:1000", 250000.25, "0.5", "Pollaczek-Khinchine"},
        {"--lambda 1.5 --mu 1 --servers 2 --service deterministic", 1.5 * 9 / 7 * 0.5, "",
         "Allen-Cunneen approximation"},
        {"--lambda 1.5 --mu 1 --servers 2 --arrivals erlang:2 --service lognormal:2",
         1.5 * 9 / 7 * 2.25, "", "Allen-Cunneen approximation"},
        {"--lambda 0.5 --mu 1 --arrivals erlang:1", 0.5, "", "Allen-Cunneen approximation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The wait is asked for in each case, so an empty Pwait_over_t below comes from the
        // formula in use and not from a missing option.
        const CommandOutput o = solve(std::string(c.line) + " --wait-over 1 --csv");
        ASSERT_EQ(o.status, 0) << o.err;
        const auto rows = csv_rows(o.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NEAR(std::stod(rows[1][7]), c.Lq, 1e-12);
        EXPECT_EQ(rows[1][5], c.P0);
        EXPECT_EQ(rows[1][12], "") << "no P(Wq > t) but by the M/M/s formulas";
        EXPECT_EQ(rows[1][15], c.formula);
    }
    // the servers' sweep of costs: one server by Pollaczek-Khinchine, two and more by
    // Allen-Cunneen, and no formula where the servers cannot keep up
    const auto swept = csv_rows(
        solve("--lambda 1.5 --mu 1 --service deterministic --server-cost 1 --waiting-cost 1 --csv")
            .out);
    ASSERT_EQ(swept.size(), 21u);
    // One server at mu 1 is below lambda 1.5, so the row has no figures and names no formula,
    // although the service times are those of Pollaczek-Khinchine.
    EXPECT_EQ(swept[1][15], "");
    EXPECT_EQ(swept[2][15], "Allen-Cunneen approximation");
    // The rows are for lambda 0.2, 0.5 and 0.8. The last repeats the first case above, Lq 1.6,
    // which shows that a range takes the same formula as a single queue.
    const auto range =
        csv_rows(solve("--lambda 0.2:0.8:0.3 --mu 1 --service deterministic --csv").out);
    ASSERT_EQ(range.size(), 4u);
    EXPECT_NEAR(std::stod(range[3][7]), 1.6, 1e-12);
    EXPECT_EQ(range[3][15], "Pollaczek-Khinchine");
}

// Calls the parser directly and looks at the rows as numbers, not as printed text, since
// solve_chart draws from this same table.
TEST(Solve, TheRowsAreThereForAChart) {
    const SolveParse parse = solve_table(
        {"--solve", "--lambda", "0.5:2.9:0.1", "--mu", "1.5", "--servers", "2", "--svg", "lq.svg"});
    ASSERT_EQ(parse.status, 0) << parse.err;
    EXPECT_EQ(parse.table.svg_file, "lq.svg");
    ASSERT_EQ(parse.table.rows.size(), 25u);
    // An exact comparison on purpose: the last row must hold TO as typed, not a sum that comes
    // close to it. At 2.9 the queue is still steady, as two servers serve 3.
    EXPECT_EQ(parse.table.rows.back().problem.lambda, 2.9);
    EXPECT_TRUE(parse.table.rows.back().figures.steady);
}

TEST(Solve, TheChartOfARangeIsLqAndWqAndOfCostsTheCheapestServers) {
    // A writable array is needed because mkdtemp replaces the six X's in place, and a string
    // literal may not be changed.
    char name[] = "/tmp/waitline-solve-XXXXXX";
    const std::string folder = mkdtemp(name);
    // Runs the line with a chart added and returns the bytes of the file. Both calls write the
    // same chart.svg, so --force lets the second replace the first. The table must still be on
    // stdout, as the chart comes in addition to it.
    auto chart = [&](const std::string& line) {
        const CommandOutput o = solve(line + " --svg " + folder + "/chart.svg --force");
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out, "") << "the table is written too";
        std::ifstream in(folder + "/chart.svg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // lambda from 0.5 to 3.5 with two servers at 1.5: no steady state from lambda 3 on.
    const std::string what_if = chart("--lambda 0.5:3.5:0.5 --mu 1.5 --servers 2");
    // The file must be byte for byte what solve_chart draws from the same rows, and naming an
    // output file must not change the drawing.
    EXPECT_EQ(what_if, solve_chart(solve_table({"--solve", "--lambda", "0.5:3.5:0.5", "--mu", "1.5",
                                                "--servers", "2"})
                                       .table));
    // The two escaped bytes are the letter λ in UTF-8, written so that the test does not depend on
    // the encoding of the source.
    EXPECT_NE(what_if.find("<title>What if: Lq and Wq of M/M/2 against \xce\xbb</title>"),
              std::string::npos);
    // The closing path tag right after the title ties each title to its drawn line, so both the Lq
    // and the Wq curve must exist and not just their names.
    EXPECT_NE(what_if.find("<title>Lq, the mean number waiting</title></path>"), std::string::npos);
    EXPECT_NE(what_if.find("<title>Wq, the mean wait</title></path>"), std::string::npos);
    EXPECT_NE(what_if.find("<title>No steady state"), std::string::npos);

    // lambda 2, mu 1.5: 3 servers cost least (3 + 2 Ls with Ls = 1.4786 against 2 + 2 * 2.4).
    const std::string costs = chart("--lambda 2 --mu 1.5 --server-cost 1 --waiting-cost 2");
    EXPECT_NE(costs.find("<title>Total cost: servers and waiting</title></path>"),
              std::string::npos);
    // The searched text stops after 5.95, so further digits of the cost are left open. Two servers
    // would cost 6.8, and four at least 4 + 2 * 4/3 = 6.67.
    EXPECT_NE(costs.find("<title>Cheapest: 3 servers, total cost 5.95"), std::string::npos);
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
