/*
 * Runs the long-run simulation command in-process and compares status, standard output, standard
 * error and written charts with exact expected text. One group sends option strings through a
 * small helper that adds --steady and takes the finished output; two tests pass hooks instead, to
 * see the order in which notices and progress arrive. A last group drives the same command lines
 * by hand, in slices or in parts, and expects the bytes the one-go run gives. Runs whose bytes are
 * compared need the same seed on both sides, so the seed is either fixed in the options or read
 * back from the notice of an earlier run.
 */
#include "batch/steady_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Prepends --steady, splits the string into words and runs the command with empty hooks. With no
// notice hook set, lines such as the drawn seed or the chosen warm-up come back in err, which is
// where the tests below look for them.
CommandOutput steady(const std::string& options) {
    return run_command(words("--steady " + options), {});
}

// Each refusal: status 2, one line naming the option and its range, nothing on stdout.
TEST(SteadyForm, RefusalsNameTheOptionAndItsRange) {
    struct Case {
        // Split into words by the helper, so a single option value here cannot hold a space.
        const char* options;
        // The text between the "waitline: " prefix and the final newline, both of which the loop
        // adds.
        const char* message;
    };
    // The size limits are probed close to the edge. With no --warm-up, a tenth of the customers,
    // rounded down, is warm-up: 454545454547 gives 45454545454, together 500000000001, and two
    // replications make 1000000000002, just over the limit of 1000000000000. One customer fewer
    // would land on the limit exactly. The pair of 9223372036854775807 is the largest signed
    // 64-bit value twice, whose plain sum would overflow, so the refusal has to hold there too.
    // The seed 18446744073709551616 is one above the largest unsigned 64-bit value.
    const Case cases[] = {
        {"--model 1 --lambda 0 --mu 1",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"0\""},
        {"--model 1 --lambda 1 --mu -2",
         "--mu must be a number from 0.000001 to 1000000 (per unit of time), not \"-2\""},
        {"--model 2 --lambda 1 --mu 2 --mu-2 inf",
         "--mu-2 must be a number from 0.000001 to 1000000 (per unit of time), not \"inf\""},
        {"--model 1 --lambda nan --mu 1",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"nan\""},
        {"--model 1 --lambda 1e999 --mu 1",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"1e999\""},
        {"--model 1 --lambda 1e-310 --mu 1",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"1e-310\""},
        {"--model 1 --lambda 1 --mu 1e-300",
         "--mu must be a number from 0.000001 to 1000000 (per unit of time), not \"1e-300\""},
        {"--model 2 --lambda 1 --mu 1 --mu-2 1000001",
         "--mu-2 must be a number from 0.000001 to 1000000 (per unit of time), not \"1000001\""},
        {"--model 1 --lambda one --mu 1",
         "--lambda must be a number from 0.000001 to 1000000 (per unit of time), not \"one\""},
        {"--model 4 --lambda 1 --mu 2", "--model must be a whole number from 1 to 3, not \"4\""},
        {"--model 3 --lambda 1 --mu 2 --servers 0",
         "--servers must be a whole number from 1 to 1000, not \"0\""},
        {"--model 3 --lambda 1 --mu 2 --servers 1001",
         "--servers must be a whole number from 1 to 1000, not \"1001\""},
        {"--model 3 --lambda 1 --mu 2 --servers 2.5",
         "--servers must be a whole number from 1 to 1000, not \"2.5\""},
        {"--model 1 --lambda 1 --mu 2 --servers 2",
         "--servers goes with --model 3 (servers in parallel)"},
        {"--model 3 --lambda 1 --mu 2 --servers 4 --capacity 3",
         "--capacity must be a whole number from 4 to 100000, not \"3\""},
        {"--model 3 --lambda 1 --mu 2 --capacity 1",
         "--capacity must be a whole number from 2 to 100000, not \"1\""},
        {"--model 2 --lambda 1 --mu 2 --capacity 3",
         "--capacity goes with --model 1 or 3, not with two stations in series"},
        {"--model 1 --lambda 1 --mu 2 --mu-2 3",
         "--mu-2 goes with --model 2 (two stations in series)"},
        {"--model 1 --lambda 1 --mu 2 --replications 1",
         "--replications must be a whole number from 2 to 10000, not \"1\""},
        {"--model 1 --lambda 1 --mu 2 --customers 0",
         "--customers must be a whole number of 1 or more, not \"0\""},
        {"--model 1 --lambda 1 --mu 2 --customers 1e6",
         "--customers must be a whole number of 1 or more, not \"1e6\""},
        // The size of a run is one rule, the warm-ups counted, whatever the replications.
        {"--model 1 --lambda 1 --mu 2 --replications 1000 --customers 1000000000 --warm-up 1",
         "1000 replications of 1000000000 customers, each after a warm-up of 1: a run takes at "
         "most 1000000000000 customers in all, warm-ups included"},
        {"--model 1 --lambda 1 --mu 2 --customers 100000000000",
         "10 replications of 100000000000 customers, each after a warm-up of 10000000000: a run "
         "takes at most 1000000000000 customers in all, warm-ups included"},
        {"--model 1 --lambda 1 --mu 2 --replications 2 --customers 454545454547",
         "2 replications of 454545454547 customers, each after a warm-up of 45454545454: a run "
         "takes at most 1000000000000 customers in all, warm-ups included"},
        {"--model 1 --lambda 1 --mu 2 --replications 2 --customers 9223372036854775807 "
         "--warm-up 9223372036854775807",
         "2 replications of 9223372036854775807 customers, each after a warm-up of "
         "9223372036854775807: a run takes at most 1000000000000 customers in all, warm-ups "
         "included"},
        {"--model 1 --lambda 1 --mu 2 --warm-up -1",
         "--warm-up must be a whole number of 0 or more, or auto, not \"-1\""},
        {"--model 1 --lambda 1 --mu 2 --seed 18446744073709551616",
         "--seed must be a whole number from 0 to 18446744073709551615, not "
         "\"18446744073709551616\""},
        {"--model 1 --lambda 1 --mu 2 --threads 0",
         "--threads must be a whole number from 1 to 256, not \"0\""},
        {"--model 1 --lambda 1 --mu 2 --model 1", "--model is given more than once: give it once"},
        {"--model 1 --lambda 1 --mu 2 --service weibull:2",
         "--service must be exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, "
         "hyperexponential:CV or uniform:CV, not \"weibull:2\""},
        {"--model 3 --lambda 1 --mu 2 --arrivals erlang:0",
         "--arrivals erlang:K must have K a whole number from 1 to 1000, not \"0\""},
        {"--model 2 --lambda 1 --mu 2 --service-2 gamma:inf",
         "--service-2 gamma:CV must have CV a number above 0, not \"inf\""},
        {"--model 2 --lambda 0.8 --mu 2 --service gamma:184467440737095516162",
         "--service gamma:CV must have CV at most 100 where times are drawn, not "
         "\"184467440737095516162\""},
        {"--model 1 --lambda 1 --mu 2 --arrivals hyperexponential:1e10",
         "--arrivals hyperexponential:CV must have CV at most 100 where times are drawn, not "
         "\"1e10\""},
        {"--model 1 --lambda 1 --mu 2 --service-2 deterministic",
         "--service-2 goes with --model 2 (two stations in series)"},
        {"--model 1 --lambda 1 --mu 2 --customers 100 --seed 1 --svg /no/such/folder/run.svg",
         "/no/such/folder/run.svg: cannot be written: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandOutput output = steady(c.options);
        // The unwritable chart path gives the same status as a bad option value, so one
        // expectation serves the whole table.
        EXPECT_EQ(output.status, EXIT_BAD_INPUT);
        EXPECT_EQ(output.out, "");
        // The whole of err is compared, so a second line would fail the test. Cases without --seed
        // thereby show that a refused command says nothing of a drawn seed.
        EXPECT_EQ(output.err, std::string("waitline: ") + c.message + "\n");
    }
    // A missing option is checked on its first line alone, so text after that line is left open.
    // The cut at the first newline also works if there is just one line.
    const CommandOutput missing = steady("--model 1 --mu 2");
    EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')), "waitline: --steady needs --lambda");
}

TEST(SteadyForm, TheCsvHasItsHeaderAndOneRowPerMeasure) {
    struct Case {
        const char* options;
        // The first field of each row, in the order the rows are printed.
        std::vector<std::string> names;
        std::string formula;  // every row's last field
    };
    // The rows follow from the options: a capacity adds Pb, abandonment adds Pa, a finite
    // population adds lambda_eff, and stations in series carry the suffix 1 or 2 before the
    // figures of the whole system. Each priority class adds four rows after the seven common ones,
    // so two classes give 7 + 2 * 4 = 15 rows and three give 19.
    const Case cases[] = {
        {"--model 1 --lambda 1 --mu 2", {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw"}, "M/M/s"},
        {"--model 3 --servers 3 --capacity 4 --lambda 1 --mu 2",
         {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw", "Pb"},
         "M/M/s/K"},
        {"--model 2 --lambda 1 --mu 2 --mu-2 3",
         {"Ls1", "Lq1", "Ws1", "Wq1", "rho1", "Ls2", "Lq2", "Ws2", "Wq2", "rho2", "Ls", "Ws", "P0"},
         "tandem"},
        {"--model 1 --lambda 0.3,0.4 --mu 1 --priority nonpreemptive",
         {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw", "Wq_c1", "Ws_c1", "Lq_c1", "Ls_c1", "Wq_c2",
          "Ws_c2", "Lq_c2", "Ls_c2"},
         "Cobham"},
        {"--model 3 --servers 2 --lambda 0.3,0.4,0.2 --mu 1 --priority preemptive",
         {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw", "Wq_c1", "Ws_c1", "Lq_c1", "Ls_c1", "Wq_c2",
          "Ws_c2", "Lq_c2", "Ls_c2", "Wq_c3", "Ws_c3", "Lq_c3", "Ls_c3"},
         "preemptive priority"},
        {"--model 3 --servers 2 --capacity 5 --lambda 3 --mu 1 --abandonment 0.5",
         {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw", "Pb", "Pa"},
         "Erlang A"},
        {"--model 1 --lambda 0.1 --mu 1 --population 5",
         {"Ls", "Lq", "Ws", "Wq", "rho", "P0", "Pw", "lambda_eff"},
         "finite source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The seed is given so that err can be required to be empty: a drawn seed would be
        // announced there.
        const CommandOutput output =
            steady(std::string(c.options) + " --customers 2000 --seed 5 --csv");
        EXPECT_EQ(output.status, EXIT_DONE);
        EXPECT_EQ(output.err, "");
        const std::vector<std::string> lines = lines_of(output.out);
        // Must stop the test on a mismatch, since the loop below reads lines[i + 1] for each
        // expected name. The extra one is the header.
        ASSERT_EQ(lines.size(), c.names.size() + 1);
        // The split lines carry no newline while the header constant ends in one, hence the added
        // "\n".
        EXPECT_EQ(lines[0] + "\n", STEADY_CSV_HEADER);
        for (size_t i = 0; i < c.names.size(); i++) {
            const std::string& row = lines[i + 1];
            EXPECT_EQ(row.substr(0, row.find(',')), c.names[i]);
            // Four commas make five fields. The count holds even where a field is empty, so a
            // reader of the CSV can rely on column positions.
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), 4);
            EXPECT_EQ(row.substr(row.rfind(',') + 1), c.formula);
            // Drops the formula field, leaving the steady-state figure last. A row
            // "Ls,a,b,1,M/M/s" becomes "Ls,a,b,1" and ends in a digit; with an empty steady-state
            // column it would end in a comma.
            const std::string figure = row.substr(0, row.rfind(','));
            EXPECT_NE(figure.back(), ',') << "a steady state is known";
        }
    }
}

TEST(SteadyForm, WithoutASteadyStateTheRunGoesAheadAndTheColumnIsEmpty) {
    // Lambda equal to mu is the boundary case: rho is exactly 1, and the condition is "below", so
    // equality already means no steady state. The run is still carried out and counts as done.
    const CommandOutput text = steady("--model 1 --lambda 2 --mu 2 --customers 1000 --seed 1");
    EXPECT_EQ(text.status, EXIT_DONE);
    EXPECT_NE(text.out.find("\nno steady state: lambda 2 is not below servers * mu = 2\n"),
              std::string::npos)
        << text.out;
    // Here the first station alone would settle (2 against 3) and the second is at its boundary (2
    // against 2). One such station is enough to leave the last column empty on every row, the
    // first station's included.
    const CommandOutput csv =
        steady("--model 2 --lambda 2 --mu 3 --mu-2 2 --customers 1000 --seed 1 --csv");
    EXPECT_EQ(csv.status, EXIT_DONE);
    for (const std::string& row : lines_of(csv.out)) {
        // The header is the one line that ends in a name rather than a comma, so it is skipped.
        if (row == lines_of(STEADY_CSV_HEADER)[0]) continue;
        EXPECT_EQ(row.back(), ',') << row;
    }
}

// Near rho = 1 a short run's intervals miss the truth: the relaxation time says so, on standard
// error and in the table (not in the CSV), and the status stays 0.
TEST(SteadyForm, ARunTooShortToSettleIsSaid) {
    // The figures come from 1 / (mu (1 - sqrt(rho))^2). At rho 0.99 the root is about 0.994987, so
    // the time is 1 / 0.00501256^2, about 39800 units. Times lambda 0.99 that is 39402 arrivals,
    // which is the warm-up asked for, and ten times that, 394020, is the count asked for.
    const std::string line =
        "the run is too short to settle: at rho 0.99 the queue takes about 39800 time units "
        "(39402 customers) to forget how it started; count at least 394020 customers after a "
        "warm-up of 39402";
    // Both limits are missed here: 10000 customers against 394020, and the default warm-up of 1000
    // against 39402.
    const CommandOutput text =
        steady("--model 1 --lambda 0.99 --mu 1 --customers 10000 --replications 2 --seed 1");
    EXPECT_EQ(text.status, EXIT_DONE);
    EXPECT_EQ(text.err, "waitline: " + line + "\n");
    // Fixes the place of the warning in the table output: directly under the line describing the
    // run, then a blank line, then the column headings.
    EXPECT_NE(text.out.find("after a warm-up of 1000\n" + line + "\n\nmeasure"), std::string::npos)
        << text.out;
    // The same run as CSV: the warning stays on standard error, and standard output remains plain
    // rows for a program to read.
    const CommandOutput csv =
        steady("--model 1 --lambda 0.99 --mu 1 --customers 10000 --replications 2 --seed 1 --csv");
    EXPECT_EQ(csv.err, text.err);
    EXPECT_EQ(csv.out.find("settle"), std::string::npos);
    // A warm-up too short alone is said; at rho 0.5 (about 6 customers) the defaults settle;
    // without a steady state or with a capacity nothing is added.
    EXPECT_NE(
        steady("--model 1 --lambda 1 --mu 2 --customers 1000 --warm-up 3 --seed 1")
            .err.find("to forget how it started; count at least 60 customers after a warm-up of 6"),
        std::string::npos);
    // The first and last settle by the numbers: at rho 0.5 the need is 60 customers after 6, and
    // the default warm-up is 100; with two servers at rho 0.75 the time is about 28 units or 42
    // customers, so about 420 are needed and 100000 are given. The second has no steady state to
    // settle into, and the third has a capacity, so the advice is left out despite its rho of
    // 0.99.
    for (const char* settled :
         {"--model 1 --lambda 1 --mu 2 --customers 1000 --seed 1",
          "--model 1 --lambda 2 --mu 2 --customers 1000 --seed 1",
          "--model 1 --lambda 0.99 --mu 1 --capacity 50 --customers 1000 --seed 1",
          "--model 3 --lambda 1.5 --mu 1 --servers 2 --customers 100000 --seed 1"}) {
        SCOPED_TRACE(settled);
        const CommandOutput output = steady(settled);
        EXPECT_EQ(output.err, "");
        EXPECT_EQ(output.out.find("settle"), std::string::npos);
    }
    // Two stations: the slower one; two servers: 1 / (2 mu (1 - sqrt(rho))^2).
    EXPECT_NE(steady("--model 2 --lambda 0.9 --mu 2 --mu-2 1 --customers 1000 --seed 1")
                  .err.find("at rho 0.9 the queue takes about 380 time units (342 customers)"),
              std::string::npos);
    // Two servers at rho 0.9 halve the time of the single station above, from 380 to 190 units,
    // but arrivals come twice as fast, 1.8 instead of 0.9, so both cases need the same 342
    // customers.
    EXPECT_NE(steady("--model 3 --lambda 1.8 --mu 1 --servers 2 --customers 1000 --seed 1")
                  .err.find("at rho 0.9 the queue takes about 190 time units (342 customers)"),
              std::string::npos);
}

// --warm-up auto, --precision and --batches say what they chose, and their figures are those of
// the plain run they stand for.
TEST(SteadyForm, TheChosenWarmUpAndReplicationsGiveThePlainRunsFigures) {
    // A fixed seed and CSV output make the runs below comparable byte for byte: whichever way the
    // warm-up or the number of replications was found, the same numbers must follow.
    const std::string queue = "--model 1 --lambda 0.8 --mu 1 --customers 20000 --seed 9 --csv";
    const CommandOutput chosen = steady(queue + " --warm-up auto");
    ASSERT_EQ(chosen.status, EXIT_DONE);
    const std::string said = "waitline: warm-up ";
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // It has to hold before the digits are cut out by position.
    ASSERT_EQ(chosen.err.rfind(said, 0), 0u) << chosen.err;
    // Takes the digits between the prefix and the next space. They are passed on as text, so the
    // second run gets exactly the warm-up the first one reported.
    const std::string warm_up =
        chosen.err.substr(said.size(), chosen.err.find(' ', said.size()) - said.size());
    // The expected tail is 20 characters long, newline included, and the cut has the same length.
    EXPECT_EQ(chosen.err.substr(said.size() + warm_up.size(), 20), " customers (MSER-5)\n");
    EXPECT_EQ(chosen.out, steady(queue + " --warm-up " + warm_up).out);

    const CommandOutput precise = steady(queue + " --precision 0.03");
    ASSERT_EQ(precise.status, EXIT_DONE);
    const std::string reach = " replications reach the precision\n";
    ASSERT_EQ(precise.err.rfind("waitline: ", 0), 0u);
    ASSERT_GT(precise.err.size(), reach.size());
    ASSERT_EQ(precise.err.substr(precise.err.size() - reach.size()), reach) << precise.err;
    // The 10 is the length of "waitline: ". What lies between that prefix and the fixed ending is
    // the number of replications.
    const std::string count = precise.err.substr(10, precise.err.size() - reach.size() - 10);
    // The first round is 10 replications, so a larger count shows that the precision made the run
    // go on past it. The next check then repeats the run with that count given outright.
    EXPECT_GT(std::stoi(count), 10);
    EXPECT_EQ(precise.out, steady(queue + " --replications " + count).out);

    // Not reached within the customers allowed: said, status 1, the figures still written.
    const CommandOutput limited = steady(queue + " --precision 0.001 --max-customers 440000");
    EXPECT_EQ(limited.status, EXIT_RUN_REFUSED);
    EXPECT_EQ(limited.err, "waitline: the precision was not reached in 20 replications\n");
    EXPECT_EQ(limited.out, steady(queue + " --replications 20").out);

    // Batch means: one replication; too many batches for the queue are said to be correlated.
    const CommandOutput batches = steady("--model 1 --lambda 0.8 --mu 1 --customers 100000 "
                                         "--seed 9 --batches 10");
    // Falling short of a precision is a different status from this one: batch means that finish
    // without a doubt about independence end as done, with nothing on standard error.
    EXPECT_EQ(batches.status, EXIT_DONE);
    EXPECT_EQ(batches.err, "");
    EXPECT_NE(batches.out.find("\n1 replication of 100000 customers in 10 batches, after a "
                               "warm-up of 10000\n"),
              std::string::npos)
        << batches.out;
    // 20000 customers in 1000 batches leave 20 in each. At rho 0.95 the queue remembers its state
    // for far longer than 20 customers, so neighbouring batch means move together and the half
    // width would come out too small.
    EXPECT_EQ(
        steady("--model 1 --lambda 0.95 --mu 1 --customers 20000 --seed 3 --batches 1000").err,
        "waitline: the batches are too short to be independent: use fewer batches or more "
        "customers\n");
    struct Refusal {
        const char* options;
        const char* err;
    };
    // The last case sits one below the edge: 10 customers have a warm-up of 1, so the first round
    // of 10 replications costs 10 * 11 = 110, and 109 does not cover it. The batch cases likewise
    // sit one below their limits, 9 against 10 and 19 customers against 20 batches.
    const Refusal refusals[] = {
        {"--batches 10 --replications 5",
         "--batches makes one long replication: it goes without --replications and --precision"},
        {"--batches 10 --precision 0.1",
         "--batches makes one long replication: it goes without --replications and --precision"},
        {"--batches 9", "--batches must be a whole number from 10 to 1000, not \"9\""},
        {"--batches 20 --customers 19", "--batches 20 needs at least 20 customers, not 19"},
        {"--max-customers 100", "--max-customers goes with --precision"},
        {"--precision 0 --customers 10", "--precision must be a number above 0 and below 1 (a "
                                         "share of the mean), not \"0\""},
        {"--precision 0.1 --customers 10 --max-customers 109",
         "--max-customers 109 is fewer than 10 replications of 10 customers with their warm-ups "
         "of 1, the first round"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.options);
        // The common options come first and hold no --customers, --replications or --warm-up, so a
        // case can add any of these without tripping the rule against giving an option twice.
        const CommandOutput output =
            steady(std::string("--model 1 --lambda 0.5 --mu 1 --seed 1 ") + r.options);
        EXPECT_EQ(output.status, EXIT_BAD_INPUT);
        EXPECT_EQ(output.err, "waitline: " + std::string(r.err) + "\n");
    }
}

// With --warm-up auto the progress covers the waits from the start and then the run, rising
// throughout; the warm-up chosen is told between them, before the run.
TEST(SteadyForm, TheChosenWarmUpIsToldBetweenTheProgressOfItsWaitsAndOfTheRun) {
    // Notices and progress calls go into one list, because the test is about their order relative
    // to each other.
    std::vector<std::string> told;
    std::vector<double> shares;
    CommandHooks hooks;
    hooks.notice = [&](const std::string& line) { told.push_back(line); };
    // The second argument is not needed here. The shares are kept apart from the list so that they
    // can be checked for rising across both phases.
    hooks.progress = [&](double done, double) {
        shares.push_back(done);
        told.push_back("progress");
    };
    // One thread keeps the sequence simple: the hooks append to plain vectors that have no lock.
    const CommandOutput output = run_command(
        words("--steady --model 1 --lambda 0.5 --mu 1 --customers 300000 --replications 4 "
              "--seed 2 --threads 1 --warm-up auto"),
        hooks);
    ASSERT_EQ(output.status, EXIT_DONE);
    // A fresh count starting from 0 when the run follows the waits would show up here as a drop.
    // Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    ASSERT_FALSE(shares.empty());
    EXPECT_NEAR(shares.back(), 1.0, 1e-9);
    // Finds the first warm-up notice. If there is none the index ends at the size of the list,
    // which the assertion after the loop turns into a failure.
    size_t warm_up = 0;
    while (warm_up < told.size() && told[warm_up].rfind("waitline: warm-up ", 0) != 0) warm_up++;
    ASSERT_LT(warm_up, told.size());
    EXPECT_GT(warm_up, 0u) << "the waits' progress first";
    EXPECT_LT(warm_up + 1, told.size()) << "then the run's";
    EXPECT_EQ(output.err.find("(MSER-5)"), std::string::npos) << "told once, as a notice";
}

// Welch's plot: the waits from the start, smoothed, the warm-up used and the textbook Wq.
TEST(SteadyForm, WelchsPlotIsWrittenWithTheWarmUpUsed) {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/waitline-welch-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/welch.svg";
    const CommandOutput output = steady(
        "--model 1 --lambda 0.8 --mu 1 --customers 4000 --seed 9 --warm-up 300 --welch " + file);
    ASSERT_EQ(output.status, EXIT_DONE) << output.err;
    std::ifstream in(file);
    std::stringstream svg;
    svg << in.rdbuf();
    EXPECT_NE(svg.str().find("moving average of 41 customers</title>"), std::string::npos);
    // The 300 is the value given in the options, not the default of 400, a tenth of 4000, so the
    // chart must show the warm-up really used.
    EXPECT_NE(svg.str().find("<title>Warm-up used: 300 customers</title>"), std::string::npos);
    EXPECT_NE(svg.str().find("<title>textbook Wq</title>"), std::string::npos);
    // The file goes first, as rmdir removes a folder only when it is empty.
    std::remove(file.c_str());
    rmdir(folder);
}

TEST(SteadyForm, ADrawnSeedIsSaidOnStandardErrorAndMakesTheRunAgain) {
    const CommandOutput drawn = steady("--model 1 --lambda 1 --mu 2 --customers 500 --csv");
    ASSERT_EQ(drawn.err.rfind("waitline: seed ", 0), 0u);
    ASSERT_EQ(drawn.err.back(), '\n');
    // "waitline: seed " is 15 characters long; taking 16 off the size drops that prefix and the
    // closing newline, leaving the digits.
    const std::string seed = drawn.err.substr(15, drawn.err.size() - 16);
    EXPECT_EQ(drawn.out.find(seed), std::string::npos) << "the seed is not on stdout";
    // Three threads on purpose: the figures must depend on the seed and not on how the
    // replications are shared out. With the seed given, nothing is announced on standard error.
    const CommandOutput again =
        steady("--model 1 --lambda 1 --mu 2 --customers 500 --csv --threads 3 --seed " + seed);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, drawn.out);
}

// A caller that takes notices hears the drawn seed before the run starts (the first progress),
// not at its end, and the output's err no longer holds it.
TEST(SteadyForm, ADrawnSeedIsToldBeforeTheRunToACallerThatTakesNotices) {
    std::vector<std::string> told;
    CommandHooks hooks;
    hooks.notice = [&](const std::string& line) { told.push_back(line); };
    hooks.progress = [&](double, double) { told.push_back("progress"); };
    // No --seed, so one is drawn. The run is long enough to report progress, which the check on
    // told[1] needs.
    const CommandOutput output = run_command(
        words("--steady --model 1 --lambda 1 --mu 2 --customers 500000 --threads 1"), hooks);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[0].rfind("waitline: seed ", 0), 0u);
    EXPECT_EQ(told[0].back(), '\n');
    EXPECT_EQ(told[1], "progress");
    EXPECT_EQ(output.err, "");
    // The same hooks are used again, so the list goes on growing from the first run. A notice of
    // the given seed after the last progress call would be its last entry.
    const CommandOutput given = run_command(
        words("--steady --model 1 --lambda 1 --mu 2 --customers 500 --seed 3 --csv"), hooks);
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(told.back(), "progress") << "a given seed is not told";
}

// At the ends of the rates' range every figure is finite and every share within [0, 1].
TEST(SteadyForm, RatesAtTheEndsOfTheirRangeGiveFiniteFigures) {
    // Covers the variants whose formulas differ: unlimited and limited places, stations in series,
    // many servers, abandonment at both ends of the rates' range, and a large finite population.
    const char* models[] = {"--model 1",
                            "--model 1 --capacity 3",
                            "--model 2",
                            "--model 3 --servers 5",
                            "--model 3 --servers 1000 --capacity 100000",
                            "--model 3 --servers 5 --abandonment 0.000001",
                            "--model 1 --capacity 3 --abandonment 1000000",
                            "--model 3 --servers 2 --population 10000"};
    // The ratio lambda / mu runs from 1e-12 to 1e12, with the equal pairs at 1. Powers and sums
    // over states built from such ratios are where a plain double overflows to infinity or turns
    // into nan.
    const char* rates[] = {"--lambda 0.000001 --mu 1000000", "--lambda 1000000 --mu 0.000001",
                           "--lambda 0.000001 --mu 0.000001", "--lambda 1000000 --mu 1000000",
                           "--lambda 1 --mu 0.000001"};
    for (const char* model : models)
        for (const char* rates_given : rates) {
            const std::string options = std::string(model) + " " + rates_given +
                                        " --customers 2000 --replications 3 --seed 1 --csv";
            SCOPED_TRACE(options);
            const CommandOutput output = steady(options);
            ASSERT_EQ(output.status, EXIT_DONE) << output.err;
            const std::vector<std::string> lines = lines_of(output.out);
            for (size_t i = 1; i < lines.size(); i++) {
                std::istringstream row(lines[i]);
                std::string name, field;
                std::getline(row, name, ',');
                // Reads the three numeric columns after the name and leaves the formula alone.
                for (int column = 0; column < 3 && std::getline(row, field, ','); column++) {
                    // Empty is right where no steady state exists, for instance with lambda
                    // 1000000 and mu 0.000001 on a single unlimited server.
                    if (field.empty()) continue;
                    // stod accepts "inf" and "nan" as numbers, so such output reaches the
                    // finiteness check instead of throwing.
                    const double value = std::stod(field);
                    EXPECT_TRUE(std::isfinite(value)) << lines[i];
                    // The prefix test on rho also takes in rho1 and rho2 of the stations in
                    // series. The other shares are matched by their whole name.
                    const bool share = name.rfind("rho", 0) == 0 || name == "P0" || name == "Pw" ||
                                       name == "Pb" || name == "Pa";
                    if (share) {
                        EXPECT_TRUE(value >= 0 && value <= 1) << lines[i];
                    }
                }
            }
        }
}

TEST(SteadyForm, OneCustomerIsSaidInTheSingular) {
    const std::vector<std::string> lines =
        lines_of(steady("--model 1 --lambda 1 --mu 2 --customers 1 --replications 2 --seed 1").out);
    ASSERT_GE(lines.size(), 2u);
    // A tenth of one customer rounds down to a warm-up of 0. "replications" stays plural, as the
    // two counts are worded separately.
    EXPECT_EQ(lines[1], "2 replications of 1 customer each, after a warm-up of 0");
}

TEST(SteadyForm, TheTableShowsEachMeasureAsSimulatedPlusOrMinusItsHalfWidth) {
    const CommandOutput output =
        steady("--model 3 --servers 5 --capacity 5 --lambda 4 --mu 1 --customers 2000 --seed 8");
    const std::vector<std::string> lines = lines_of(output.out);
    // Four lines stand above the measures and two after them. With a capacity there are eight
    // measures, which puts Lq at index 5, Pb at 11 and the formula line at 13.
    ASSERT_EQ(lines.size(), 4u + 8u + 2u);
    EXPECT_EQ(lines[0], "Long run of M/M/5/5: lambda 4, mu 1");
    EXPECT_EQ(lines[1], "10 replications of 2000 customers each, after a warm-up of 200");
    EXPECT_EQ(lines[3], "measure         simulated ± half width   steady state");
    // The capacity equals the number of servers, so there are no places to wait and the queue is
    // exactly 0 in each replication, with no spread between them.
    EXPECT_EQ(lines[5], "Lq                               0 ± 0   0");
    EXPECT_EQ(lines[11].substr(0, 8), "Pb      ");
    EXPECT_NE(lines[11].find(" ± "), std::string::npos);
    // The last 11 characters are three spaces and the 8 of the figure. It is the Erlang loss
    // probability for 5 servers at load 4: from B = 1, repeating B = 4B / (n + 4B) for n = 1 to 5
    // gives 0.8, 0.6154, 0.4507, 0.3107 and 0.199067.
    EXPECT_EQ(lines[11].substr(lines[11].size() - 11), "   0.199067");
    EXPECT_EQ(lines[13], "steady state by the formula: M/M/s/K");
}

// Where the steady state comes from, in the CSV's last column and in the line under the table:
// Pollaczek-Khinchine for M/G/1 (P0 and Pw too), Allen-Cunneen for G/G/s (P0 and Pw empty, the
// formula on every row), none for a capacity, a tandem or no steady state with other times.
TEST(SteadyForm, TheFormulaColumnNamesWhereTheSteadyStateComesFrom) {
    struct Case {
        const char* options;
        // Empty where no formula applies; the table must then have no formula line either.
        const char* formula;
        const char* P0;  // the steady-state column of P0 (of the system, in series)
        const char* name;
    };
    // The choice goes by the number of servers and not by the model: --model 3 with one server
    // gets the exact single-server formula. The long 0.19999999999999996 is 1 - 0.8 in double
    // arithmetic, which shows that the CSV prints figures in full and does not round them.
    const Case cases[] = {
        {"--model 1 --lambda 0.8 --mu 1 --service deterministic", "Pollaczek-Khinchine",
         "0.19999999999999996",  // 1 - 0.8
         "M/D/1: lambda 0.8, mu 1; arrivals exponential, service deterministic"},
        {"--model 3 --servers 1 --lambda 0.5 --mu 1 --service erlang:3", "Pollaczek-Khinchine",
         "0.5", "M/E3/1: lambda 0.5, mu 1; arrivals exponential, service erlang:3"},
        {"--model 3 --servers 2 --lambda 1.5 --mu 1 --arrivals erlang:2 --service lognormal:2",
         "Allen-Cunneen approximation", "",
         "E2/G/2: lambda 1.5, mu 1; arrivals erlang:2, service lognormal:2"},
        {"--model 1 --lambda 0.5 --mu 1 --arrivals uniform:0.5", "Allen-Cunneen approximation", "",
         "G/M/1: lambda 0.5, mu 1; arrivals uniform:0.5, service exponential"},
        {"--model 1 --capacity 4 --lambda 0.5 --mu 1 --service deterministic", "", "",
         "M/D/1/4: lambda 0.5, mu 1; arrivals exponential, service deterministic"},
        {"--model 2 --lambda 0.5 --mu 1 --service-2 hyperexponential:2", "", "",
         "two stations in series: lambda 0.5, mu 1 and 1; arrivals exponential, services "
         "exponential and hyperexponential:2"},
        {"--model 1 --lambda 1 --mu 1 --service deterministic", "", "",
         "M/D/1: lambda 1, mu 1; arrivals exponential, service deterministic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandOutput csv =
            steady(std::string(c.options) + " --customers 1000 --seed 2 --csv");
        ASSERT_EQ(csv.status, EXIT_DONE) << csv.err;
        for (const std::string& row : lines_of(csv.out)) {
            if (row + "\n" == STEADY_CSV_HEADER) continue;
            EXPECT_EQ(row.substr(row.rfind(',') + 1), c.formula) << row;
            // The comma in the pattern makes it match the whole name. The steady-state figure is
            // again the last field once the formula is cut off.
            if (row.rfind("P0,", 0) == 0) {
                const std::string rest = row.substr(0, row.rfind(','));
                EXPECT_EQ(rest.substr(rest.rfind(',') + 1), c.P0) << row;
            }
        }
        const std::vector<std::string> text =
            lines_of(steady(std::string(c.options) + " --customers 1000 --seed 2").out);
        EXPECT_EQ(text[0], std::string("Long run of ") + c.name);
        // Tests the first character, so an empty formula takes the other branch, where the closing
        // line must not mention one.
        if (*c.formula)
            EXPECT_EQ(text.back(), std::string("steady state by the formula: ") + c.formula);
        else
            EXPECT_EQ(text.back().find("formula"), std::string::npos) << text.back();
    }
}

TEST(SteadyForm, TheChartHasEachTracedReplicationTheTextbookWqAndTheWarmUp) {
    char name[] = "/tmp/waitline-steady-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::string file = folder + "/run.svg";
    // M/M/1 at rho 0.5: the textbook Wq is rho / (mu - lambda) = 0.5 / 1.
    const CommandOutput output = steady("--model 1 --lambda 1 --mu 2 --customers 2000 "
                                        "--replications 12 --seed 7 --threads 1 --svg " +
                                        file);
    ASSERT_EQ(output.status, EXIT_DONE) << output.err;
    EXPECT_NE(output.out, "") << "the table is printed too";
    std::ifstream in(file, std::ios::binary);
    // Braces rather than parentheses, which could be read as declaring a function. The empty pair
    // stands for the end-of-stream iterator.
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(svg.find("<title>Running mean of Wq: M/M/1: lambda 1, mu 2</title>"),
              std::string::npos);
    EXPECT_NE(svg.find("<title>Replication 10</title></path>"), std::string::npos);
    EXPECT_EQ(svg.find("Replication 11"), std::string::npos) << "ten replications are traced";
    EXPECT_NE(svg.find("<title>Textbook Wq = 0.5</title></path>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Warm-up (200 customers, not counted)</title></rect>"),
              std::string::npos);

    // Without a steady state there is no textbook line, and the description says why.
    ASSERT_EQ(
        steady("--model 1 --lambda 3 --mu 2 --customers 500 --seed 7 --force --svg " + file).status,
        EXIT_DONE);
    // Opened after the second command has finished, so a new stream reads the replaced chart. The
    // earlier one has already been read to its end.
    std::ifstream unsteady(file, std::ios::binary);
    const std::string growing{std::istreambuf_iterator<char>(unsteady), {}};
    EXPECT_EQ(growing.find("Textbook"), std::string::npos);
    EXPECT_NE(
        growing.find("The queue has no steady state: lambda 3 is not below servers * mu = 2."),
        std::string::npos);
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace

// In slices, on one thread, a run prints what the form prints, whatever the slices' size (here
// not a divisor of a replication's arrivals, so that slices straddle two replications).
TEST(SteadySlices, GiveTheFormsOutputSliceBySlice) {
    // The finished runs all have a seed, as each command line is run twice and a drawn seed would
    // differ. The last two are refused, one for a model out of range and one for a missing --mu,
    // and must give the same refusal both ways.
    for (const char* options :
         {"--model 1 --lambda 0.9 --mu 1 --customers 3000 --replications 3 --seed 1",
          "--model 2 --lambda 1 --mu 2 --mu-2 1.5 --customers 2000 --seed 4 --csv",
          "--model 3 --servers 3 --capacity 5 --lambda 4 --mu 1 --customers 1000 --seed 8",
          "--model 1 --lambda 2 --mu 1 --customers 500 --seed 2 --replications 2",
          "--model 7 --lambda 1 --mu 2", "--model 1 --lambda 1"}) {
        SteadySlices run(words(std::string("--steady ") + options));
        double share = 0;
        int slices = 0;
        while (!run.done()) {
            // In the first case a replication has 3000 customers and a warm-up of 300, so 3300
            // arrivals. Three slices reach 2991, and the fourth crosses into the second
            // replication.
            const double now = run.advance(997);
            EXPECT_GE(now, share) << options;
            share = now;
            ++slices;
        }
        // A refused run does not enter the loop, so its share stays at the initial 0. Otherwise
        // the last slice must return exactly 1, not a value close to it.
        EXPECT_EQ(share, slices == 0 ? 0.0 : 1.0) << options << ": a refusal is done at once";
        const CommandOutput sliced = run.output();
        const CommandOutput whole = steady(options);
        EXPECT_EQ(sliced.status, whole.status) << options;
        EXPECT_EQ(sliced.out, whole.out) << options;
        EXPECT_EQ(sliced.err, whole.err) << options;
    }
}

// The page shows the chart of a run in slices: the very chart --svg FILE writes.
TEST(SteadySlices, TheChartIsWhatSvgWrites) {
    char name[] = "/tmp/waitline-steady-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::string file = folder + "/run.svg";
    const std::string options = "--model 2 --lambda 1 --mu 2 --customers 1500 --seed 3";
    ASSERT_EQ(steady(options + " --svg " + file).status, EXIT_DONE);
    std::ifstream written(file, std::ios::binary);
    SteadySlices run(words("--steady " + options));
    while (!run.done()) run.advance(1000);
    // The whole file is compared as bytes, so the chart built in memory must match the one written
    // in titles, numbers and line ends alike.
    EXPECT_EQ(run.chart(), std::string(std::istreambuf_iterator<char>(written), {}));
    EXPECT_EQ(SteadySlices(words("--steady --model 1")).chart(), "") << "a refusal has no chart";
    std::system(("rm -rf '" + folder + "'").c_str());
}

// A run cut into parts, each a share of the replications run on its own, and their results put
// together in their order: the whole run's output and chart, as in one part.
TEST(SteadySlices, PartsPutTogetherGiveTheWholeRun) {
    const std::string options =
        "--steady --model 1 --lambda 0.9 --mu 1 --customers 2000 --replications 12 --seed 5";
    // Neighbouring cuts bound one part: 0, 5, 12 gives replications 0 to 4 and 5 to 11. The second
    // list has parts of a single replication, the smallest that still does work.
    for (const std::vector<int>& cuts : {std::vector<int>{0, 5, 12}, {0, 1, 2, 7, 12}}) {
        std::vector<ReplicationResult> results;
        for (size_t k = 0; k + 1 < cuts.size(); k++) {
            // The arguments after the words are the first replication and how many to run. The
            // part is given the full command line, so it knows the seed and the size of the whole
            // run.
            SteadySlices part(words(options), cuts[k], cuts[k + 1] - cuts[k]);
            while (!part.done()) part.advance(777);
            ASSERT_EQ(part.results().size(), static_cast<size_t>(cuts[k + 1] - cuts[k]));
            // Appended in the order of the parts, which is the order of the replications; the
            // comparison with the whole run relies on it.
            results.insert(results.end(), part.results().begin(), part.results().end());
        }
        SteadySlices whole(words(options));
        while (!whole.done()) whole.advance(5000);
        // A run of no replications knows the command line but has no results of its own, so the
        // figures it prints come entirely from those added to it.
        SteadySlices together(words(options), 0, 0);
        EXPECT_TRUE(together.done()) << "a run of no replications is done at once";
        together.add_results(results);
        EXPECT_EQ(together.output().out, whole.output().out) << cuts.size() - 1 << " parts";
        EXPECT_EQ(together.chart(), whole.chart()) << cuts.size() - 1 << " parts";
    }
}

// A run goes in as many parts as it has replications, at most the threads; in one where the
// seed is drawn (each part would draw another) or the command line is refused.
TEST(SteadySlices, PartsAreTheReplicationsAtMostTheThreads) {
    // The first two cases are min(10, 4) = 4 and min(3, 8) = 3. The third has no seed, and the
    // fourth is refused because at least 2 replications are required; both give 1 in spite of 8
    // threads.
    const struct {
        const char* options;
        int threads, parts;
    } cases[] = {
        {"--model 1 --lambda 0.9 --mu 1 --replications 10 --seed 1", 4, 4},
        {"--model 1 --lambda 0.9 --mu 1 --replications 3 --seed 1", 8, 3},
        {"--model 1 --lambda 0.9 --mu 1 --replications 10", 8, 1},
        {"--model 1 --lambda 0.9 --mu 1 --replications 1 --seed 1", 8, 1},
    };
    // Built with no replications, so that asking for the number of parts costs no simulation.
    for (const auto& c : cases)
        EXPECT_EQ(SteadySlices(words(std::string("--steady ") + c.options), 0, 0).parts(c.threads),
                  c.parts)
            << c.options;
}
