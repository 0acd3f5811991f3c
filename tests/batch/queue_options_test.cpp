// The options of priority classes, impatient customers and a finite population in --steady and
// --solve: what each refuses, with status 2 and one line that names the option as written.
#include "batch/queue_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "batch/solve.h"
#include "batch/steady_form.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Runs one command line given as a single string and picks the form by its first word. A --solve
// line goes through the whole command, so its table or its error comes back. Any other line is
// parsed as --steady and gives back just the refusal the parser holds, so no simulation is run.
// The line must have at least one word, as front() reads the first without a check.
CommandOutput run_form(const std::string& line) {
    const CommandArgs args = words(line);
    if (args.front() == "--solve") return solve_command(args);
    return steady_parse(args).refusal;
}

}  // namespace

TEST(QueueOptions, RefusalsNameTheOptionsThatDoNotGoTogether) {
    // Both prefixes end in a space because the cases append their options directly. The steady one
    // already carries a model, a number of customers and a seed, so a case adds just the options
    // it is about.
    const std::string steady = "--steady --model 1 --customers 100 --seed 1 ";
    const std::string solve = "--solve ";
    struct Case {
        std::string line;
        const char* message;
    };
    // The two forms have limits of their own: a zero arrival rate is refused with 0.000001 to
    // 1000000 by --steady, and a zero service rate with 1e-100 to 1e100 by --solve. A bad number
    // inside a list is quoted alone ("0"), while a fault of the list as a whole quotes the full
    // list. Eleven rates of 1 against mu 20 load the server to 0.55, so that line is refused for
    // its count of classes and not for its load.
    const Case cases[] = {
        {steady + "--lambda 0.3,0.4 --mu 1",
         "--lambda 0.3,0.4: a list of rates is of priority classes, and needs --priority "
         "nonpreemptive or preemptive"},
        {solve + "--lambda 0.3 --mu 1 --priority preemptive",
         "--priority goes with a list of arrival rates, one per class: --lambda A1,A2,... "
         "(class 1 first)"},
        {steady + "--lambda 0.3,0.4 --mu 1,2,3 --priority preemptive",
         "--mu 1,2,3: 3 rates for 2 classes: give one rate for every class, or one per class"},
        {solve + "--lambda 0.3 --mu 1,2",
         "--mu 1,2: a list of service rates goes with a list of --lambda, one rate per class"},
        {steady + "--lambda 0.3,0 --mu 1 --priority nonpreemptive",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"0\""},
        {solve + "--lambda 0.3,0.4 --mu 0,1 --priority nonpreemptive",
         "--mu must be a number from 1e-100 to 1e100 (the service rate of one server), not \"0\""},
        {steady + "--lambda 1,1,1,1,1,1,1,1,1,1,1 --mu 20 --priority preemptive",
         "--lambda 1,1,1,1,1,1,1,1,1,1,1: more than 10 classes (11 rates)"},
        {solve + "--lambda 0.3,0.4 --mu 1 --priority first",
         "--priority must be nonpreemptive or preemptive, not \"first\""},
        {steady + "--lambda 0.3,0.4 --mu 1 --priority preemptive --capacity 3",
         "--priority does not go with --capacity"},
        {solve + "--lambda 0.3,0.4 --mu 1 --priority preemptive --abandonment 1",
         "--priority does not go with --abandonment"},
        {solve + "--lambda 0.1:0.3:0.1,0.4 --mu 1 --priority preemptive",
         "--lambda 0.1:0.3:0.1,0.4: a list of rates takes no range FROM:TO:STEP"},
        {steady + "--lambda 1 --mu 1 --abandonment 0",
         "--abandonment must be a number from 0.000001 to 1000000 (per unit of time), not \"0\""},
        {solve + "--lambda 1 --mu 1 --abandonment inf",
         "--abandonment must be a number above 0 (the rate at which each waiting customer "
         "leaves), not \"inf\""},
        {steady + "--lambda 1 --mu 1 --abandonment nan",
         "--abandonment must be a number from 0.000001 to 1000000 (per unit of time), not "
         "\"nan\""},
        {solve + "--lambda 1 --mu 1 --population 0",
         "--population must be a whole number from 1 to 10000, not \"0\""},
        {steady + "--lambda 1 --mu 1 --population 4 --capacity 2",
         "--population does not go with --capacity"},
        {solve + "--lambda 1 --mu 1 --population 4 --abandonment 2",
         "--population does not go with --abandonment"},
        {solve + "--lambda 1,2 --mu 1 --priority preemptive --population 4",
         "--population does not go with priority classes (a list of --lambda)"},
        {solve + "--lambda 1 --mu 2 --abandonment 1 --wait-over 1",
         "--wait-over does not go with --abandonment"},
        {solve + "--lambda 1 --Wq 2 --population 4",
         "--population needs --lambda and --mu as the two known figures: working backwards is "
         "for an M/M/s queue"},
        {"--steady --model 2 --lambda 1 --mu 2 --abandonment 1",
         "--abandonment goes with --model 1 or 3, not with two stations in series"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandOutput output = run_form(c.line);
        EXPECT_EQ(output.status, EXIT_BAD_INPUT);
        // The whole of stderr is compared, so a usage text or a second line after the message
        // would fail the case. The table holds the messages without the program's name and the
        // newline, which are added here.
        EXPECT_EQ(output.err, std::string("waitline: ") + c.message + "\n");
    }
}

// With priority classes the CSV has a row per class and one of all customers, `class` after
// `servers`; Pa and lambda_eff come at the end with their options; every row names its formula.
// M/M/1 at 0.3 and 0.4, mu 1: Wq 1 and 10/3 by Cobham, (0.3 + 0.4 * 10/3) / 0.7 for all.
TEST(QueueOptions, TheSolversCsvColumnsOfEachModel) {
    struct Case {
        const char* options;
        const char* header;
        std::vector<std::string> classes;  // the class field of each row
        std::vector<double> wq;
        std::string formula;
    };
    // The last two waits follow from the balance of states 0, 1 and 2. With abandonment 1 and
    // capacity 2 the weights are 1, 1 and 1/2, so Lq is 0.2, the rate let in is 0.8, and Wq is 0.2
    // / 0.8 = 0.25. With a population of 2 they are 1, 2 and 2, so Lq is 0.4, lambda_eff is 2 -
    // 1.2 = 0.8, and Wq is 0.5.
    const Case cases[] = {
        {"--lambda 0.3,0.4 --mu 1 --priority nonpreemptive",
         "lambda,mu,servers,class,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,Pwait_over_t,total_cost,"
         "cheapest,formula",
         {"1", "2", ""},
         {1, 10.0 / 3, (0.3 + 0.4 * 10.0 / 3) / 0.7},
         "Cobham"},
        {"--lambda 1 --mu 1 --abandonment 1 --capacity 2",
         "lambda,mu,servers,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,Pwait_over_t,total_cost,cheapest,"
         "formula,Pa",
         {},
         {0.25},
         "Erlang A"},
        {"--lambda 1 --mu 1 --population 2",
         "lambda,mu,servers,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,Pwait_over_t,total_cost,cheapest,"
         "formula,lambda_eff",
         {},
         {0.5},
         "finite source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandOutput output = run_form(std::string("--solve --csv ") + c.options);
        ASSERT_EQ(output.status, EXIT_DONE) << output.err;
        std::istringstream lines(output.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, c.header);
        // The class column stands before Wq and the formula, so it moves both one place to the
        // right: 9 to 10 here, and 15 to 16 below. Pa and lambda_eff come after the formula and
        // move neither.
        const size_t wq_column = c.classes.empty() ? 9 : 10;
        for (size_t r = 0; r < c.wq.size(); r++) {
            ASSERT_TRUE(std::getline(lines, line));
            std::vector<std::string> fields;
            // The added comma closes the last field. Without it getline would drop a last field
            // that is empty, and the row would look one field short.
            std::istringstream row(line + ",");
            for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
            if (!c.classes.empty()) {
                EXPECT_EQ(fields[3], c.classes[r]);
            }
            EXPECT_NEAR(std::stod(fields[wq_column]), c.wq[r], 1e-12);
            const size_t formula_column = c.classes.empty() ? 15 : 16;
            EXPECT_EQ(fields[formula_column], c.formula);
        }
        EXPECT_FALSE(std::getline(lines, line)) << "no more rows";
    }
}

// Impatient customers always settle, but where the line settles near 10^12 the chain is not
// summed: no figures and no formula, and never "no steady state".
TEST(QueueOptions, AChainTooLongToSumGivesNoFiguresAndSaysWhy) {
    // With mu equal to the abandonment rate, n customers leave at n * 0.000001 in total, which
    // balances 1000000 arrivals at n = 10^12.
    const CommandOutput text =
        run_form("--solve --lambda 1000000 --mu 0.000001 --abandonment 0.000001");
    ASSERT_EQ(text.status, EXIT_DONE) << text.err;
    EXPECT_NE(text.out.find("\n-: more than 1000000 states to sum"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("no steady state"), std::string::npos) << text.out;
    const std::string csv =
        run_form("--solve --csv --lambda 1000000 --mu 0.000001 --abandonment 0.000001").out;
    // Everything after the header is compared, so this is also the sole row. It keeps the three
    // inputs and leaves the other fields empty, the formula and Pa among them.
    EXPECT_EQ(csv.substr(csv.find('\n') + 1), "1000000,9.9999999999999995e-07,1,,,,,,,,,,,,,,\n");
}
