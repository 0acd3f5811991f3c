// The equation solver as the user meets it: whole flows typed on the in-memory console, with
// the screens compared row by row.
#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "solver/solve_queue.h"
#include "solver/solver_dialogue.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Carries what a run gave back, out to the checks: -1.0 means the call never came back, 0.0 that
// the dialogue returned, and the SolveQueueReports tests store solve_queue's own result here. It
// is a global because the functions handed to run_on_memory_console capture nothing, so inputs and
// results pass through variables that outlive the call. Each flow sets it to -1.0, begins a
// script, runs, and then reads the screen; the next script replaces that screen, so the checks
// belong between two runs.
double dialogue_result = -1.0;
// The assignment after the call is reached only when the dialogue returns by itself. A run that
// stops because the script has no more keys skips it and leaves -1.0.
void run_solver() {
    solver_dialogue();
    dialogue_result = 0.0;  // it returned
}

// The reset to -1.0 comes first, or the 0.0 of an earlier script could pass for this one's return.
RunOutcome solve(const std::string& script) {
    dialogue_result = -1.0;
    memory_console_begin(script);
    return run_on_memory_console(run_solver);
}

// For scripts that must end the dialogue. Both checks are needed to tie the outcome to the
// function under test: the console reports a return, and run_solver got past its call.
void expect_left(const std::string& script) {
    RunOutcome outcome = solve(script);
    EXPECT_EQ(RunEnd::returned, outcome.end) << script;
    EXPECT_EQ(0.0, dialogue_result) << script;
}

// For scripts that must stop at a prompt or a message: the keys run out while the program still
// wants one. The screen stays as it was at that moment, so the row checks that follow a call read
// the place where the flow is waiting.
void expect_waiting(const std::string& script) {
    EXPECT_EQ(RunEnd::script_ended, solve(script).end) << script;
}

// ---- the screens --------------------------------------------------------------------------

// One server, LAMBDA 3 and MU 4: the echo of the values entered, and the statistics below it
// (rows 9 to 24 of the screen; each block starts with the new line of a raw literal).
const std::string ECHO_3_4_1 = "\n" + shared_rows("solver_mm1.txt", 1, 7);
// The first new line is the one a raw literal opens with, the second gives a blank row. Joined to
// the echo, they end row 7 and leave row 8 empty, so the statistics begin on row 9. Code that cuts
// this block counts on exactly two new lines here.
const std::string STATISTICS_3_4_1 = "\n\n" + shared_rows("solver_mm1.txt", 9, 24);

// The new line right after the opening bracket is no row, so four blank rows follow and the prompt
// stands on row 5. That is why the tests expect rows 6 to 25 to be blank.
const std::string SERVERS_PROMPT = R"(




        How many servers for this trial ? )";

// The twelve choices stand on rows 10 to 21. The blank rows below them matter too: the message for
// a wrong key appears on rows 22 and 23, and a redrawn menu must show them empty again.
const std::string PARAMETER_MENU = R"(




        Type the letter of the parameter that you know the value of.

        Type a capital Z when finished entering all parameter values.


        Type A if you know LAMBDA
        Type B if you know MU
        Type C if you know RHO
        Type D if you know Ls
        Type E if you know Lq
        Type F if you know Lb
        Type G if you know Ws
        Type H if you know Wq
        Type I if you know Wb
        Type J if you know Vls
        Type K if you know Vws
        Type L if you know Po



)";

const std::string SOLVE_ANOTHER = R"(
                          Steady State System Evaluation
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~



        Solve another?. . . . . . . . .

        Type y for yes or n for no  . .
)";

const std::string ECONOMIC_QUESTION = R"(
                         Economic Service optimization
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~



        Economic Optimization?  . . . .

        Type y for yes or n for no  . .
)";

// ---- statistics ---------------------------------------------------------------------------

TEST(SolverDialogue, SingleServerExampleFillsTheScreenWithEchoAndStatistics) {
    // One server, a sets LAMBDA to 3, b sets MU to 4, and Z ends the entry. No key follows, so the
    // run stops with the statistics still on the screen.
    expect_waiting("1\ra3\rb4\rZ");
    EXPECT_EQ(padded_rows(ECHO_3_4_1 + STATISTICS_3_4_1),
              screen_from(1, ECHO_3_4_1 + STATISTICS_3_4_1));
    EXPECT_TRUE(rows_are_normal(1, 25));
}

TEST(SolveQueueReports, StatisticsBlockFromTheTopReturnsWithoutAKey) {
    // Silent mode is left out, as it shows no block to compare.
    for (SolveMode mode : {SolveMode::single_report, SolveMode::parallel_report}) {
        memory_console_begin("");
        // Static, so that the lambda can read it without a capture. The value is assigned on a
        // line of its own because a static's initialiser would run only for the first mode.
        static SolveMode report_mode;
        report_mode = mode;
        dialogue_result = -1.0;
        RunOutcome outcome = run_on_memory_console([] {
            dialogue_result = solve_queue(QueueParams{3.0, 4.0, 1.0, report_mode});
        });
        // The script is empty, so a request for a key would have ended the run as script_ended; a
        // return shows that none was made.
        EXPECT_EQ(RunEnd::returned, outcome.end);
        EXPECT_EQ(0.0, dialogue_result);
        // Dropping one of the two leading new lines and putting a row of 80 blanks in front leaves
        // row 1 blank and the 16 statistics rows on rows 2 to 17. The check below then finds rows
        // 18 to 25 untouched.
        std::string expected = "\n" + std::string(80, ' ') + STATISTICS_3_4_1.substr(1);
        EXPECT_EQ(padded_rows(expected), screen_from(1, expected));
        EXPECT_EQ(blank_rows(8), screen_rows(18, 25));
    }
}

// Calls that break the callers' contract end at once, showing no statistics.
TEST(SolveQueueReports, ProblemsWithoutASteadyStateEndTheCallAtOnce) {
    struct Case {
        double lambda, mu, servers;
    };
    // In order: more arrivals than two servers can take (5 against 2 * 2 = 4), arrivals exactly
    // equal to the service rate, no arrivals, negative arrivals, and no service. The equal pair
    // guards the boundary, where a load of exactly 1 has no steady state either.
    static constexpr Case cases[] = {{5, 2, 2}, {4, 4, 1}, {0, 4, 1}, {-3, 4, 1}, {3, 0, 1}};
    static Case current;
    static SolveMode current_mode;
    for (SolveMode mode :
         {SolveMode::single_report, SolveMode::parallel_report, SolveMode::silent}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " lambda "
                                            << c.lambda << " mu " << c.mu << " s " << c.servers);
            // The lambda below captures nothing, so the case and the mode reach it through the
            // statics, which must be set before the run.
            current = c;
            current_mode = mode;
            memory_console_begin("");
            dialogue_result = -1.0;
            RunOutcome outcome = run_on_memory_console([] {
                dialogue_result = solve_queue(
                    QueueParams{current.lambda, current.mu, current.servers, current_mode});
            });
            EXPECT_EQ(RunEnd::returned, outcome.end);
            EXPECT_EQ(0.0, dialogue_result);
            EXPECT_EQ(blank_rows(25), screen_rows(1, 25));
        }
    }
}

// Rates too small or too large for a double to carry their products are an error in every
// mode: the error screen, then one key, then the call ends.
TEST(SolveQueueReports, ProductsBeyondADoubleShowTheErrorScreenAndWaitForAKey) {
    struct Case {
        double lambda, mu;
        SolveMode mode;
    };
    // Each pair has a load of 0.5, so only the size of the numbers is at fault: 1e-200 * 2e-200 =
    // 2e-400 falls to 0 in a double, and 1e200 * 2e200 = 2e400 exceeds the largest one, about
    // 1.8e308.
    static constexpr Case cases[] = {
        {1e-200, 2e-200, SolveMode::single_report}, {1e-200, 2e-200, SolveMode::parallel_report},
        {1e-200, 2e-200, SolveMode::silent},        {1e200, 2e200, SolveMode::single_report},
        {1e200, 2e200, SolveMode::parallel_report},
    };
    static Case current;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " lambda " << c.lambda);
        current = c;
        // The empty script must stop at the error screen, leaving the result at -1.0; the single
        // space answers it, and the call then returns 0.0. Both runs must leave the same rows
        // behind.
        for (const char* script : {"", " "}) {
            memory_console_begin(script);
            dialogue_result = -1.0;
            RunOutcome outcome = run_on_memory_console([] {
                dialogue_result =
                    solve_queue(QueueParams{current.lambda, current.mu, 1.0, current.mode});
            });
            EXPECT_EQ(script[0] == '\0' ? RunEnd::script_ended : RunEnd::returned, outcome.end);
            EXPECT_EQ(script[0] == '\0' ? -1.0 : 0.0, dialogue_result);
            EXPECT_EQ(blank_rows(9), screen_rows(1, 9));
            EXPECT_EQ(padded_rows("    Error encountered - lambda, mu, or rho, was = 0"),
                      screen_row(10));
            EXPECT_EQ(blank_rows(15), screen_rows(11, 25));
        }
    }
}

TEST(SolveQueueReports, SilentModeReturnsTheLengthInTheSystem) {
    struct Case {
        double lambda, mu, servers, Ls;
    };
    // The first value follows from LAMBDA / (MU - LAMBDA) = 3 / (4 - 3) = 3. The second has a load
    // of 2 / (2 * 1.5) = 2/3 and gives 2 * (2/3) / (1 - 4/9) = 2.4. An Ls of -1 is no expected
    // length but a mark that only the sign of the result is checked.
    static constexpr Case cases[] = {{3, 4, 1, 3.0},
                                     {2, 1.5, 2, 2.4},
                                     {2, 1.5, 3, 1.477966},
                                     {10, 1, 12, 12.246941},
                                     {1, 0.5, 2.5, -1}};
    memory_console_begin("");
    for (const Case& c : cases) {
        double Ls = solve_queue(QueueParams{c.lambda, c.mu, c.servers, SolveMode::silent});
        if (c.Ls < 0) {
            EXPECT_GT(Ls, 0.0);  // fractional servers are solved too
        } else {
            // Half a unit of the sixth decimal, the precision to which the longer expected values
            // are written.
            EXPECT_NEAR(c.Ls, Ls, 5e-7) << c.lambda << " " << c.mu << " " << c.servers;
        }
    }
}

TEST(SolverDialogue, HelpAndPreviousReportPrintTheStatisticsAgain) {
    expect_waiting("1\ra3\rb4\rZ{PgUp}");
    // Printed again from the bottom row: the screen scrolls and the block ends on row 24.
    std::string block = STATISTICS_3_4_1.substr(2);
    // The block has 16 rows, so it starts at 25 - 16 = 9 and ends on row 24.
    EXPECT_EQ(padded_rows(block), screen_from(25 - row_count(block), block));
}

// ---- number of servers --------------------------------------------------------------------

TEST(SolverDialogue, NumberOfServersOutsideOneTo77IsRefused) {
    // 78 and 77.5 lie above the range, 0.5, 0 and -3 below it. 2.5 lies inside and is refused for
    // its fraction, although solve_queue itself takes such a number.
    for (const char* entry : {"78", "77.5", "0.5", "0", "-3", "2.5"}) {
        SCOPED_TRACE(entry);
        expect_waiting(std::string(entry) + "\r");
        EXPECT_EQ(padded_rows("        Please enter a value, of 1 through 77, for the number of "
                              "servers."),
                  screen_row(8));
        // A space at the message brings back the prompt, with neither the message nor the refused
        // entry left on the screen.
        expect_waiting(std::string(entry) + "\r ");
        EXPECT_EQ(padded_rows(SERVERS_PROMPT), screen_from(1, SERVERS_PROMPT));
        EXPECT_EQ(blank_rows(20), screen_rows(6, 25));
        expect_left(std::string(entry) + "\r{Esc}");
    }
    // Both ends of the range are accepted, and so is 2.0: a decimal point does no harm when the
    // value is whole.
    for (const char* entry : {"77", "1", "2.0"}) {
        SCOPED_TRACE(entry);
        expect_waiting(std::string(entry) + "\r");
        EXPECT_EQ(padded_rows(PARAMETER_MENU), screen_from(1, PARAMETER_MENU));
    }
    // Letters are no number: the bell, and the same prompt waits with its echo erased.
    expect_waiting("x\r");
    EXPECT_EQ(bell_count(), 1);
    EXPECT_EQ(padded_rows(SERVERS_PROMPT), screen_from(1, SERVERS_PROMPT));
    EXPECT_EQ(blank_rows(20), screen_rows(6, 25));
    // The refused letter must not linger in the entry: the 3 typed after it is read as a number by
    // itself.
    expect_waiting("x\r3\r");
    EXPECT_EQ(padded_rows(PARAMETER_MENU), screen_from(1, PARAMETER_MENU));
}

// ---- parameter menu -----------------------------------------------------------------------

TEST(SolverDialogue, LowerCaseZRedrawsTheMenuAndCapitalZEndsIt) {
    expect_waiting("1\ra3\rz");
    EXPECT_EQ(padded_rows(PARAMETER_MENU), screen_from(1, PARAMETER_MENU));
    // Two redraws between the entries keep LAMBDA at 3, and capital A and B choose the same
    // parameters as the small letters. Only Z tells the cases apart.
    expect_waiting("1\rA3\rzzB4\rZ");
    EXPECT_EQ(padded_rows(ECHO_3_4_1 + STATISTICS_3_4_1),
              screen_from(1, ECHO_3_4_1 + STATISTICS_3_4_1));
}

TEST(SolverDialogue, LastValueEnteredCountsAndZeroMakesAValueUnknown) {
    // The 9 is replaced by 3, and the 0 takes back the RHO of 0.5, which would contradict 3 / 4 =
    // 0.75. The screen must equal the one where only LAMBDA and MU were typed.
    expect_waiting("1\ra9\rb4\rc0.5\ra3\rc0\rZ");
    EXPECT_EQ(padded_rows(ECHO_3_4_1 + STATISTICS_3_4_1),
              screen_from(1, ECHO_3_4_1 + STATISTICS_3_4_1));
}

TEST(SolverDialogue, KeyThatIsNoParameterLetterAsksAgain) {
    // M is the first letter past the last choice, L. Alt-A must not pass for the letter A.
    for (const char* key : {"q", "M", "1", "{F5}", "{Alt-A}"}) {
        SCOPED_TRACE(key);
        expect_waiting(std::string("1\r") + key);
        EXPECT_EQ(padded_rows(R"(
    The last entry was not the letter of a valid choice.
    Please re-enter.)"),
                  screen_rows(22, 23));
        expect_waiting(std::string("1\r") + key + " ");
        EXPECT_EQ(padded_rows(PARAMETER_MENU), screen_from(1, PARAMETER_MENU));
        expect_left(std::string("1\r") + key + "{Esc}");
    }
}

// ---- what the evaluation can find ---------------------------------------------------------

TEST(SolverDialogue, InsufficientDataStartsOverOrLeaves) {
    // LAMBDA alone says nothing about MU, so the evaluation cannot start. The message stands right
    // below the seven rows of the echo.
    expect_waiting("1\ra3\rZ");
    EXPECT_EQ(padded_rows(R"(
Insufficient data to calculate lambda or mu. Please re-enter all variables.
                        Press the space bar to continue.)"),
              screen_rows(8, 9));
    // The space leads back to the number of servers, not to the parameter menu, so the whole
    // problem is entered anew.
    expect_waiting("1\ra3\rZ ");
    EXPECT_EQ(padded_rows(SERVERS_PROMPT), screen_from(1, SERVERS_PROMPT));
    expect_left("1\ra3\rZ{Esc}");
}

TEST(SolverDialogue, ArrivalsFasterThanServiceWarnAndLeadToSolveAnother) {
    // Two servers at a rate of 2 serve 4 at most, fewer than the 5 that arrive.
    expect_waiting("2\ra5\rb2\rZ");
    EXPECT_EQ(padded_rows(R"(

Standard queueing formulas require the service rate to be higher than
the arrival rate. For better results, examine the simulation report.)"),
              screen_rows(8, 10));
    // With no statistics there is nothing to optimise, so the economic question is passed over.
    expect_waiting("2\ra5\rb2\rZ ");
    EXPECT_EQ(padded_rows(SOLVE_ANOTHER), screen_from(1, SOLVE_ANOTHER));
    expect_left("2\ra5\rb2\rZ{Esc}");
}

TEST(SolverDialogue, NegativeOrOverflowingValuesShowTheErrorScreenAndLeave) {
    // The first two scripts hold negative rates, the third the product 2e400 that no double can
    // hold. In the last, Ws and Wq are both 0.5, which leaves a service time Ws - Wq of 0 and so
    // no finite service rate.
    for (const char* entries : {"1\ra3\rb-4\rc0.5\r", "3\ra-3\rb4\rc-0.5\rg1.2\rh0.5\r",
                                "1\ra1e200\rb2e200\r", "2\ra2\re1\rg0.5\rh0.5\r"}) {
        SCOPED_TRACE(entries);
        std::string script = std::string(entries) + "Z";
        expect_waiting(script);
        EXPECT_EQ(blank_rows(9), screen_rows(1, 9));
        EXPECT_EQ(padded_rows("    Error encountered - lambda, mu, or rho, was = 0"),
                  screen_row(10));
        // A key at this screen ends the dialogue, where the message for insufficient data would
        // start it over.
        expect_left(script + " ");
    }
}

// ---- after the statistics -----------------------------------------------------------------

TEST(SolverDialogue, StatisticsKeysLeadToTheEconomicQuestionOrSolveAnother) {
    struct Case {
        const char* keys;
        const std::string* screen;  // nullptr: back at the main menu
    };
    // At the statistics, S in either case goes straight to the next problem, while space and Enter
    // go to the economic question first. There n and PgUp both decline. Esc leaves from either
    // screen, and n or Esc leaves from Solve another.
    const Case cases[] = {
        {"S", &SOLVE_ANOTHER},      {"s", &SOLVE_ANOTHER},  {" ", &ECONOMIC_QUESTION},
        {"\r", &ECONOMIC_QUESTION}, {" n", &SOLVE_ANOTHER}, {" {PgUp}", &SOLVE_ANOTHER},
        {"{Esc}", nullptr},         {" {Esc}", nullptr},    {"Sn", nullptr},
        {"S{Esc}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string script = std::string("1\ra3\rb4\rZ") + c.keys;
        if (c.screen == nullptr) {
            expect_left(script);
        } else {
            expect_waiting(script);
            EXPECT_EQ(padded_rows(*c.screen), screen_from(1, *c.screen));
        }
    }
}

TEST(SolverDialogue, EconomicOptimisationWithEnteredCosts) {
    // The space passes from the statistics to the economic question, and y accepts it.
    const std::string start = "1\ra3\rb4\rZ y";
    expect_waiting(start);
    // With equal costs the total is servers plus Ls: 1 + 3 = 4, 2 + 0.872727 = 2.87 and 3 +
    // 0.764706 = 3.76, so two servers are cheapest.
    EXPECT_EQ(padded_rows(R"(

The optimal number of servers, based on current input, = 2 servers.

This result assumes that the cost of waiting in line for service
is equal to the cost of providing the service.

Do you want to modify this assumption by entering 2 costs?

                Type y for yes. . . . . . . . . . . . .
                or press the space bar to continue. . .)"),
              screen_rows(1, 10));
    // The first y asks to change the costs; 10 is the waiting cost and 1 the service cost. Each is
    // echoed as typed and again with two decimals.
    expect_waiting(start + "y10\r1\r");
    EXPECT_EQ(padded_rows(R"(
                           Economic Service Optimization
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
                please enter the "waiting cost". . .10
entered CW =         10.00
                Please enter the "service cost". . .1
entered CS =          1.00
Any changes to these input values?
                Type y for yes. . . . . . . . . . . . .
                or press the space bar to continue. . .)"),
              screen_rows(1, 9));
    expect_waiting(start + "y10\r1\r ");
    // TC is 10 * Ls + 1 * servers: 30 + 1 = 31 for one, 8.727 + 2 = 10.727 for two, 7.647 + 3 =
    // 10.647 for three and 11.518 for four, so waiting at ten times the cost moves the optimum
    // from 2 to 3. Ls settles at 3 / 4 = 0.75, the mean number in service, after which each
    // further server adds just its own cost of 1.
    const std::string table = R"(
                           Economic Service Optimization
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
     (With 1 server(s), Ls =      3)       (With 1 server(s), TC =    31)
     (With 2 server(s), Ls = 0.872727)     (With 2 server(s), TC = 10.727)
     (With 3 server(s), Ls = 0.764706)     (With 3 server(s), TC = 10.647)
     (With 4 server(s), Ls = 0.751768)     (With 4 server(s), TC = 11.518)
     (With 5 server(s), Ls = 0.750194)     (With 5 server(s), TC = 12.502)
     (With 6 server(s), Ls = 0.750019)     (With 6 server(s), TC =  13.5)
     (With 7 server(s), Ls = 0.750002)     (With 7 server(s), TC =  14.5)
     (With 8 server(s), Ls =   0.75)       (With 8 server(s), TC =  15.5)
     (With 9 server(s), Ls =   0.75)       (With 9 server(s), TC =  16.5)
     (With 10 server(s), Ls =   0.75)      (With 10 server(s), TC =  17.5)
     (With 11 server(s), Ls =   0.75)      (With 11 server(s), TC =  18.5)
     (With 12 server(s), Ls =   0.75)      (With 12 server(s), TC =  19.5)
     (With 13 server(s), Ls =   0.75)      (With 13 server(s), TC =  20.5)
     (With 14 server(s), Ls =   0.75)      (With 14 server(s), TC =  21.5)
     (With 15 server(s), Ls =   0.75)      (With 15 server(s), TC =  22.5)
     (With 16 server(s), Ls =   0.75)      (With 16 server(s), TC =  23.5)
     (With 17 server(s), Ls =   0.75)      (With 17 server(s), TC =  24.5)
     (With 18 server(s), Ls =   0.75)      (With 18 server(s), TC =  25.5)
     (With 19 server(s), Ls =   0.75)      (With 19 server(s), TC =  26.5)
     (With 20 server(s), Ls =   0.75)      (With 20 server(s), TC =  27.5)
     Optimal number of servers required, in a test of up to 20 servers, = 3.
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~)";
    EXPECT_EQ(padded_rows(table), screen_from(1, table));
    EXPECT_TRUE(rows_are_normal(1, 25));
    // The space accepts the costs and shows the table; the x shows that a key with no meaning of
    // its own is enough to leave it.
    expect_waiting(start + "y10\r1\r x");
    EXPECT_EQ(padded_rows(SOLVE_ANOTHER), screen_from(1, SOLVE_ANOTHER));
    expect_left(start + "y10\r1\r xn");
}

TEST(SolverDialogue, SolveAnotherStartsFromNothingKnown) {
    expect_waiting("1\ra3\rb4\rc0.5\rZSy");
    EXPECT_EQ(padded_rows(SERVERS_PROMPT), screen_from(1, SERVERS_PROMPT));
    // The second problem enters only its number of servers. Any value kept from the first would
    // show in the echo or let the evaluation go ahead.
    expect_waiting("1\ra3\rb4\rc0.5\rZSy2\rZ");
    const std::string nothing_known = R"(
                           Paramameter Values Entered
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
         2 Server(s) in this trial              Ls is given as 0.000000
         LAMBDA is given as 0.000000            Lq is given as 0.000000
             MU is given as 0.000000            Ws is given as 0.000000
            RHO is given as 0.000000            Wq is given as 0.000000
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
Insufficient data to calculate lambda or mu. Please re-enter all variables.)";
    EXPECT_EQ(padded_rows(nothing_known), screen_from(1, nothing_known));
}

}  // namespace

namespace {

// Esc at any prompt of the dialogue leaves it: at the number of servers (before or after typing),
// at the parameter menu, at a parameter's value, and at the optimisation's costs (the waiting
// cost, the service cost, and the service cost asked again after a negative one).
TEST(SolverDialogue, EscAtEveryPromptLeaves) {
    // The fifth script reaches a value prompt on a second round, after insufficient data. The
    // sixth has keys after Esc, which must not keep the dialogue going. In the later ones the
    // first y accepts the optimisation and the second asks for the costs; the last script answers
    // y to changing them and leaves when they are asked again.
    for (const char* script :
         {"{Esc}", "2{Esc}", "2\r{Esc}", "2\rA3{Esc}", "1\rZ 2\rB{Esc}", "2\rA3\rb{Esc}4\r",
          "1\ra3\rb4\rZ yy{Esc}", "1\ra3\rb4\rZ yy2{Esc}", "1\ra3\rb4\rZ yy2\r{Esc}",
          "1\ra3\rb4\rZ yy2\r-1\r{Esc}", "1\ra3\rb4\rZ yy2\r1\ry{Esc}"}) {
        SCOPED_TRACE(script);
        expect_left(script);
    }
}

}  // namespace
