// Whole report sequences on the in-memory console: the figures of the demonstration runs, the
// transaction reports, the keys of each stage and the figures of runs that cannot be measured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "console/memory_console.h"
#include "menu/begin_simulation.h"
#include "menu/service_models.h"
#include "report/report_parallel.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "sim/run_check.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Keys that walk a report past its options (skipped), the graphs question (no) and the test
// screens, up to the Postsimulation Report.
std::string to_postsimulation(int tests) { return "sn" + std::string(tests, ' '); }

// The reports GRAPHS & REPORTS shows for the record's service_model.
void run_report(SimulationRecord& record, const std::string& script) {
    // The outcome of the run is dropped: a report that uses up its keys stops where it waits for
    // the next one, and the tests read the screen as it stands there.
    memory_console_begin(script);
    run_on_memory_console([&] { find_service_model(record.inputs.service_model)->report(record); });
}

// A line as the console lays it out: tabs stop at columns 9, 17, 25, ...
std::string laid_out(const std::string& text) {
    // A stop lies where column - 1 is a multiple of 8, and the do loop writes at least one space,
    // so a tab already at a stop moves on to the next. After the 7 characters of "Cust# 1" the
    // column is 8 and a tab gives one space; at the start of a line it gives eight.
    std::string out;
    int column = 1;
    for (char c : text) {
        if (c == '\n') {
            out += c;
            column = 1;
        } else if (c == '\t') {
            do {
                out += ' ';
                column++;
            } while ((column - 1) % 8 != 0);
        } else {
            out += c;
            column++;
        }
    }
    return out;
}

// Runs a report with the printer echo on from the first key, in a scratch directory, and
// returns what the printer received.
std::string echoed_report(SimulationRecord& record, const std::string& script) {
    // mkdtemp writes the unique name over the X's, so the path has to be a writable array. The
    // checks are EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
    char dir[] = "/tmp/waitline-report-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    char* back = getcwd(nullptr, 0);
    EXPECT_EQ(chdir(dir), 0);
    run_report(record, "{Ctrl-P}" + script);
    std::ifstream file("waitline-print.txt");
    std::stringstream text;
    text << file.rdbuf();
    // The print file was opened by a relative name, which is why the run needed the scratch
    // directory as its working directory. Going back comes before the removal, or the process
    // would be left in a deleted directory.
    EXPECT_EQ(chdir(back), 0);
    free(back);
    std::string command = std::string("rm -rf ") + dir;
    EXPECT_EQ(system(command.c_str()), 0);
    return text.str();
}

// The computation BEGIN SIMULATION runs for the model; Enter goes on past the caution about
// zero durations (and takes the pause of a refused run).
void run_model(SimulationRecord& record, int16_t model) {
    record.inputs.service_model = model;
    memory_console_begin("{Enter}");
    run_on_memory_console([&] { simulate_run(model_computation(model).model, record); });
}

TEST(ReportSingle, PostsimulationReportOfTheDemonstration) {
    SimulationRecord record = initial_record();
    // The model runs before its report because it also leaves service_model in the record for
    // run_report's lookup. This model has two test screens, the series model four and the parallel
    // model three; another count of spaces would stop the keys on another screen.
    run_model(record, 1);
    run_report(record, to_postsimulation(2));
    EXPECT_EQ(screen_rows(1, 16), shared_rows("model1_report.txt", 1, 16, "postsimulation report"));
}

TEST(ReportSingle, SteadyStateScreenFollowsWhenArrivalsAreSlowerThanService) {
    SimulationRecord record = initial_record();
    run_model(record, 1);
    run_report(record, to_postsimulation(2) + " ");
    EXPECT_NE(screen_rows(1, 25).find("To see the notes type H."), std::string::npos);
}

// The times follow from the first two durations, 3 and 12: customer 1 holds the server from 10 to
// 13, customer 2 from 13 to 25, and customer 3 arrives at 30.
TEST(ReportSingle, TransactionReportListsTheEventsOfEachTickInOrder) {
    SimulationRecord record = initial_record();
    record.inputs.population = 3;
    record.inputs.arrival_time[1] = 10;  // two arrivals at one tick: only the first is listed there
    run_model(record, 1);
    std::string printed = echoed_report(record, "  n");
    size_t start = printed.find("Waitline Transaction Report");
    ASSERT_NE(start, std::string::npos);
    // The lines are searched as one block, so an extra line in between, such as an arrival of
    // customer 2 at time 10, fails the test as much as a missing one. Starting at the heading
    // keeps earlier screens out.
    EXPECT_NE(printed.find(laid_out(R"(Cust# 1	Arrival generated at time = 10.
Cust# 1	Service duration generated = 3.
Cust# 1	Queue size is reset(+) at time = 10 to size = 0.
Cust# 1	Server captured at time = 10.
Cust# 1	Server is released at time = 13.
Cust# 1	Queue size is reset(-) at time = 13 to size = 1.
Cust# 2	Server captured at time = 13.
Cust# 2	Server is released at time = 25.
Cust# 2	Queue size is reset(-) at time = 25 to size = 0.
Cust# 3	Arrival generated at time = 30.
)"),
                           start),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Waitline Transaction Report completed"), std::string::npos);
}

TEST(ReportSingle, OptionKeysRedrawSkipOrList) {
    struct Case {
        const char* script;
        const char* title_row_2;  // what row 2 shows when the script runs out
    };
    const Case cases[] = {
        {"{F1}",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
        {"H{Esc}",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
        {"{PgUp}",
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"},
        {"{Esc}", ""},
        {"s", ""},
    };
    // Each script ends while the report still waits for a key, so row 2 tells where the key led:
    // the rule of tildes belongs to the options screen, and a blank row means that screen has been
    // left.
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        run_model(record, 1);
        run_report(record, c.script);
        EXPECT_EQ(screen_row(2), padded_rows(c.title_row_2)) << c.script;
    }
    // Skipped: the graphs question stands alone on the screen.
    SimulationRecord record = initial_record();
    run_model(record, 1);
    run_report(record, "s");
    EXPECT_EQ(screen_rows(1, 5), padded_rows(R"(



        Will you be printing the graphs? . . .
        Type y for yes or n for no . . . . . .)"));
}

TEST(ReportSingle, GraphsQuestionYesAsksForIbmEmulationBelowTheClearedBar) {
    SimulationRecord record = initial_record();
    run_model(record, 1);
    // In the test above the question stands on rows 4 and 5. Here it is expected on rows 2 and 3,
    // because the two lines of advice, which end up on rows 24 and 25, push everything up by two.
    run_report(record, "sy");
    // The Yes/No bar is cleared on row 25, so the advice that follows scrolls the screen.
    EXPECT_EQ(screen_rows(1, 25), padded_rows(R"(

        Will you be printing the graphs? . . .
        Type y for yes or n for no . . . . . .




















For best results set the printer to IBM emulation
and press the "print screen" key when the graph is displayed.)"));
}

TEST(ReportSeries, PostsimulationReportOfTheDemonstration) {
    SimulationRecord record = initial_record();
    run_model(record, 2);
    run_report(record, to_postsimulation(4));
    // Station 1 has 30 arrivals in 300 time units, 1800 / 300 = 6 per 60, and 299 units of
    // service, 1800 / 299 = 6.020067. Station 2 is measured over 321 units with 320 of service:
    // 1800 / 321 = 5.607477, 1800 / 320 = 5.625, and a load of 320 / 321 = 0.996885, the higher
    // one and so the backlog.
    EXPECT_EQ(screen_rows(1, 21), padded_rows(R"(
                                  Postsimulation Report
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
 Server utilization server 1.....................= 99.666669 % 
 Server utilization server 2.....................= 99.688475 % 
 Arrival rate to server 1........................= 6.000000 per 60 time units
 Service rate for server 1.......................= 6.020067 per 60 time units
 Longest service time server 1...................= 43
 Shortest service time server 1..................= 3
 Arrival rate to server 2........................= 5.607477 per 60 time units
 Service rate for server 2.......................= 5.625000 per 60 time units
 Longest service time server 2...................= 32
 Shortest service time server 2..................= 4
 Average Service rate for servers 1 and 2..(mu)..= 5.822533 per 60 time units
 Average server utilization servers 1 and 2......= 99.677572 % 
 Server causing backlog is ......................= server 2 (RHO = 0.996885)
 System is in balance within .05 ................= server 1 (RHO = 0.996667)
 ................................................= server 2 (RHO = 0.996885)
 Maximum size of first server's queue............= 5
 Maximum size of second server's queue...........= 4
 Interarrival time sample standard deviation.....= 0.000000
 Interarrival time sample variance...............= 0.000000)"));
}

// Station 1 serves from 10 to 14 and from 20 to 26, which is 10 units of service against a last
// arrival at 20. Station 2 has 13 against 26. Both loads are exactly 0.5, so neither station is
// the busier one.
TEST(ReportSeries, EqualLoadsWriteBalanceLinesButNoBacklog) {
    SimulationRecord record = initial_record();
    record.inputs.population = 2;
    record.inputs.arrival_time[0] = 10;
    record.inputs.arrival_time[1] = 20;
    record.inputs.service_svr1[0] = 4;  // station 1 releases the last customer at 26
    record.inputs.service_svr1[1] = 6;
    record.inputs.service_svr2[0] = 6;  // so 13 time units of service at station 2 load it as much
    record.inputs.service_svr2[1] = 7;
    run_model(record, 2);
    run_report(record, to_postsimulation(4));
    // Without the backlog line everything below it moves up: the first queue's maximum is on row
    // 17 here and on row 18 in the demonstration. The average service rate is (12 + 9.230769) / 2
    // = 10.615385.
    EXPECT_EQ(screen_rows(3, 17),
              padded_rows(R"( Server utilization server 1.....................= 50.000000 % 
 Server utilization server 2.....................= 50.000000 % 
 Arrival rate to server 1........................= 6.000000 per 60 time units
 Service rate for server 1.......................= 12.000000 per 60 time units
 Longest service time server 1...................= 6
 Shortest service time server 1..................= 4
 Arrival rate to server 2........................= 4.615385 per 60 time units
 Service rate for server 2.......................= 9.230769 per 60 time units
 Longest service time server 2...................= 7
 Shortest service time server 2..................= 6
 Average Service rate for servers 1 and 2..(mu)..= 10.615385 per 60 time units
 Average server utilization servers 1 and 2......= 50.000000 % 
 System is in balance within .05 ................= server 1 (RHO = 0.500000)
 ................................................= server 2 (RHO = 0.500000)
 Maximum size of first server's queue............= 0)"));
}

TEST(ReportSeries, ReleaseFromStationOneIsListedBeforeAnArrivalOfTheSameTick) {
    SimulationRecord record = initial_record();
    record.inputs.population = 2;
    record.inputs.arrival_time[0] = 10;
    record.inputs.arrival_time[1] = 13;  // customer 1 leaves station 1 at 13
    run_model(record, 2);
    std::string printed = echoed_report(record, "  n");
    // The block fixes the order within tick 13: the release, the queue, customer 1's entry to
    // station 2 with its duration, and only then customer 2's arrival. Station 2's lines begin
    // with a tab.
    EXPECT_NE(printed.find(laid_out(R"(Cust# 1	Server is released at time = 13.
Cust# 1	Queue size is reset(-) at time = 13 to size = 1.
	Cust# 1	Arrival at station 2 generated at time = 13.
	Cust# 1	Service duration generated at station 2 = 4.
Cust# 2	Arrival generated at time = 13.
)")),
              std::string::npos)
        << printed;
}

TEST(ReportParallel, PostsimulationReportOfTheDemonstration) {
    SimulationRecord record = initial_record();
    run_model(record, 3);
    run_report(record, to_postsimulation(3));
    EXPECT_EQ(screen_rows(1, 20), shared_rows("model3_postsimulation.txt", 1, 20));
}

TEST(ReportParallel, SamePostsimulationReportWhetherTheTransactionReportWasViewed) {
    SimulationRecord record = initial_record();
    run_model(record, 3);
    run_report(record, to_postsimulation(3));
    std::string skipped = screen_rows(1, 25);
    record = initial_record();
    run_model(record, 3);
    // Spaces in place of s pass the options, so the transaction report is listed and takes one
    // more key before the graphs question. From n on the keys are those of to_postsimulation(3).
    run_report(record, "  " + std::string(" ") + "n   ");
    EXPECT_EQ(screen_rows(1, 25), skipped);
}

TEST(ReportParallel, TickNinetyTwoTellsTheReleaseTheLineAndTheCaptureOnce) {
    SimulationRecord record = initial_record();
    run_model(record, 3);
    std::string printed = echoed_report(record, "  ");
    size_t at = printed.find(laid_out("Server# 2's Cust# 2\treleased at time = 92.\n"));
    ASSERT_NE(at, std::string::npos) << printed;
    // The slice runs up to the first mention of 93, and the cut at the last newline drops the
    // started line of that tick. Comparing the whole slice, rather than searching in it, shows
    // that nothing is told twice. The size falls to 2 because the customers of 70, 80 and 90 were
    // waiting.
    std::string tick = printed.substr(at, printed.find("= 93", at) - at);
    EXPECT_EQ(tick.substr(0, tick.rfind('\n') + 1),
              laid_out("Server# 2's Cust# 2\treleased at time = 92.\n"
                       "   Queue size is reset(-) at time = 92 to size = 2 as queued cust# 1 "
                       "departs.\n"
                       "Server# 2 \t\tCustomer Arrives from queue at time = 92.\n"));
}

// The report starts five ticks before a late first arrival, so an earlier event of a later
// customer (arrival times that decrease) is listed only when the first arrival is early.
TEST(ReportParallel, FirstTickDependsOnTheFirstArrival) {
    struct Case {
        int16_t first_arrival;
        const char* first_line;
    };
    // With a first arrival at 30 the listing starts at 25, past the arrival at 5, so customer 1's
    // own arrival comes first. First arrivals at 10 and 20 still start it early enough to show
    // tick 5.
    const Case cases[] = {
        {10, "Server# 2's Cust# 1\tArrival generated at time = 5.\n"},
        {20, "Server# 2's Cust# 1\tArrival generated at time = 5.\n"},
        {30, "Server# 1's Cust# 1\tArrival generated at time = 30.\n"},
    };
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        record.inputs.population = 2;
        record.inputs.arrival_time[0] = c.first_arrival;
        record.inputs.arrival_time[1] = 5;
        // Server 1 is taken for 50 time units from the first arrival, so the customer of tick 5
        // goes to server 2 and is listed there as that server's customer 1.
        record.inputs.service_svr1[0] = 50;
        // BEGIN SIMULATION refuses arrivals that decrease; the report still shows such a
        // timetable from its first tick.
        record.inputs.service_model = 3;
        compute_parallel(record);
        std::string printed = echoed_report(record, "  ");
        // The inner search finds the heading, the outer one the end of the first rule after it. A
        // missing heading makes both give npos, and the ASSERT then stops before substr. Adding 2
        // skips the tilde and its newline; the wanted text starts with the blank line below.
        size_t rule = printed.find("~\n", printed.find("Waitline Transaction Report"));
        ASSERT_NE(rule, std::string::npos) << printed;
        std::string want = laid_out(std::string("\n") + c.first_line);
        EXPECT_EQ(printed.substr(rule + 2, want.size()), want) << printed;
    }
}

TEST(ReportParallel, ServerTwoNeverUsedMeasuresNothingForIt) {
    SimulationRecord record = initial_record();
    record.inputs.population = 3;
    for (int i = 0; i < 3; i++) {
        record.inputs.arrival_time[i] = static_cast<int16_t>(100 * (i + 1));
        record.inputs.service_svr1[i] = 10;
    }
    run_model(record, 3);
    run_report(record, to_postsimulation(3));
    // Customers come 100 apart and take 10 each, so server 1 serves all three at 180 / 30 = 6 per
    // 60. Server 2 still has durations in the inputs, but none was given out, so its figures are
    // 0.
    EXPECT_EQ(
        screen_rows(4, 10),
        padded_rows(R"( Service rate for server 1.......................= 6.000000 per 60 time units
 Longest service time server 1...................= 10
 Shortest service time server 1..................= 10
 Longest service time server 2...................= 0
 Shortest service time server 2..................= 0
 Service rate for server 2.......................= 0.000000 per 60 time units
 Combined Service rate for servers 1 and 2.......= 6.000000 per 60 time units)"));
    EXPECT_EQ(screen_row(13),
              padded_rows(" Server utilization server 2.....................= 0.000000 % "));
}

TEST(ReportParallel, NoServiceEndStopsAtTheTransactionReportHeading) {
    SimulationRecord record = initial_record();
    record.inputs.population = 0;  // nobody served: no last service end
    // Two keys are all the report gets. Ending as returned, and not as script_ended, shows that it
    // finishes by itself after the heading instead of waiting for a third key.
    memory_console_begin("  ");
    RunOutcome outcome = run_on_memory_console([&] { report_parallel(record); });
    EXPECT_EQ(outcome.end, RunEnd::returned);
}

// Runs that cannot be measured (refused, or changed after the run) still report, with 0 for
// what cannot be worked out, and never anything that is not a number.
TEST(Reports, UnmeasurableRunsShowZeroes) {
    struct Case {
        int16_t model;
        int16_t population;
        bool zero_durations;
        int tests;
    };
    const Case cases[] = {{1, 0, false, 2}, {2, 0, false, 4}, {3, 0, false, 3},
                          {1, 5, true, 2},  {2, 5, true, 4},  {3, 5, true, 3}};
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        record.inputs.population = c.population;
        if (c.zero_durations)
            for (int i = 0; i < MAX_POPULATION; i++)
                record.inputs.service_svr1[i] = record.inputs.service_svr2[i] = 0;
        run_model(record, c.model);
        // The arrivals are zeroed only after the run, in the inputs and in the parallel model's
        // copy, so the report finds a last arrival at time 0. An arrival rate divided by that time
        // would print as nan or inf.
        for (int i = 0; i < MAX_POPULATION; i++)
            record.inputs.arrival_time[i] = record.parallel.arrival_mom[i] = 0;
        run_report(record, to_postsimulation(c.tests) + "     ");
        std::string screen = screen_rows(1, 25);
        EXPECT_EQ(screen.find("nan"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("inf"), std::string::npos) << screen;
    }
}

// Figures of the single-server Postsimulation Report that the demonstration cannot show: its
// arrivals are evenly spaced (every variance 0) and every service ends after time 0.
TEST(ReportSingle, PostsimulationFiguresOfUnevenRuns) {
    struct Case {
        const char* name;
        int16_t arrivals[3];
        int16_t durations[3];
        const char* rows_3_to_11;
    };
    // In the first case the last arrival is at 40 and the durations add up to 18, so lambda is 180
    // / 40 = 4.5, mu 180 / 18 = 10 and rho 0.45. The first interval counts from time 0. The
    // squared deviations from the mean of 13.33 add up to 66.67, and half of that is 33.33. The
    // optimal rate equals lambda plus its square root, 4.5 + 2.121320. Customer 3 waits from 40 to
    // 42, hence the queue of 1.
    const Case cases[] = {
        {"intervals of 10, 20 and 10: the sample variance divides by count - 1",
         {10, 30, 40},
         {3, 12, 3},
         R"( Arrival rate..........................(lambda)..= 4.500000 per 60 time units
 Service rate for server 1.................(mu)..= 10.000000 per 60 time units
 Longest service time server 1...................= 12
 Shortest service time server 1..................= 3
 Server utilization server 1..............(rho)..= 45.000000 % 
 Maximum size of queue...........................= 1
 Interarrival time sample variance...............= 33.333333
 Interarrival time sample standard deviation.....= 5.773503
 Optimal service rate............................= 6.621320)"},
        {"a service that ends at time 0 or before is not measured",
         {-10, -3, 10},
         {5, 3, 8},
         R"( Arrival rate..........................(lambda)..= 18.000000 per 60 time units
 Service rate for server 1.................(mu)..= 11.250000 per 60 time units
 Longest service time server 1...................= 8
 Shortest service time server 1..................= 5
 Server utilization server 1..............(rho)..= 160.000000 % 
 Maximum size of queue...........................= 0
 Interarrival time sample variance...............= 142.333333
 Interarrival time sample standard deviation.....= 11.930353
 Optimal service rate............................= 22.242641)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        record.inputs.population = 3;
        for (int i = 0; i < 3; i++) {
            record.inputs.arrival_time[i] = c.arrivals[i];
            record.inputs.service_svr1[i] = c.durations[i];
        }
        record.inputs.service_model = 1;
        compute_timetables(Model::single, record);  // the report of any timetable, checked or not
        run_report(record, to_postsimulation(2));
        // In the second case customer 2 is served from -3 to 0, and its 3 does not become the
        // shortest time. The totals still take in all three durations: 16 gives mu 180 / 16 =
        // 11.25 and, against the last arrival at 10, a utilization of 160 %. The intervals are
        // -10, 7 and 13.
        EXPECT_EQ(screen_rows(3, 11), padded_rows(c.rows_3_to_11));
    }
}

}  // namespace
