// The forms --figures, --fit and --chart as calls: the data sets of the runs worked out by
// hand give those timetables and their figures; bad command lines, files and runs are refused
// with one line and their status.
#include "batch/figures_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "dataset/data_set.h"
#include "figures/exponential_fit.h"
#include "figures/hand_timetables.h"
#include "menu/session.h"
#include "sim/record.h"
#include "support/files.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// The file `name` of the folder, written with `text`.
std::string written(const TempFolder& folder, const std::string& name, const std::string& text) {
    const std::string at = folder.file(name);
    write_whole_file(at, text);
    return at;
}

// A data set as text and the timetable its run must give. The pointer refers to a timetable from
// figures/hand_timetables.h and owns nothing.
struct HandRun {
    const char* data_set;
    const Timetable* timetable;
};

// One data set for each of the three models, in order, so HAND_RUNS[0] is the model 1 set that
// other tests use as a file that runs.
const HandRun HAND_RUNS[] = {
    {"model = 1\npopulation = 4\narrivals = [1, 2, 6, 7]\nservice1 = [3, 2, 1, 4]\n",
     &HAND_MODEL_1},
    {"model = 2\npopulation = 3\narrivals = [0, 1, 2]\nservice1 = [2, 2, 1]\n"
     "service2 = [1, 3, 1]\n",
     &HAND_MODEL_2},
    {"model = 3\npopulation = 4\narrivals = [0, 0, 1, 3]\nservice1 = [4, 2, 0, 0]\n"
     "service2 = [3, 5, 0, 0]\n",
     &HAND_MODEL_3},
};

// Takes each data set along three ways that must agree: the run of the loaded record against the
// hand timetable, the commands on the file, and the calls on the session's own record.
TEST(FiguresForms, TheRunOfEachDataSetIsItsTimetableWorkedOutByHand) {
    TempFolder folder;
    for (const HandRun& run : HAND_RUNS) {
        SCOPED_TRACE(run.data_set);
        // The session is shared by the whole program, so whatever an earlier case or test loaded
        // is cleared first.
        reset_session();
        const std::string file = written(folder, "set.toml", run.data_set);
        // Loads into the session's record rather than a local one, because figures_of_record,
        // fit_of_record and chart_of_record below are given no file and work on this record.
        ASSERT_EQ(data_set_load(file, &program_session().record.inputs, nullptr),
                  LoadResult::loaded);
        const RunResult computed = run_timetable_of(program_session().record);
        ASSERT_TRUE(computed.ran());
        EXPECT_EQ(computed.timetable.model, run.timetable->model);
        EXPECT_EQ(computed.timetable.visits, run.timetable->visits);

        for (const bool csv : {false, true}) {
            CommandArgs args{"--figures", file};
            if (csv) args.push_back("--csv");
            const CommandOutput figures = figures_command(args, {});
            EXPECT_EQ(figures.status, EXIT_DONE);
            EXPECT_EQ(figures.err, "");
            EXPECT_EQ(figures.out, figures_table(*run.timetable, csv));
            // --csv stands before --fit here and after it in other calls: the order of the options
            // must not matter.
            const CommandOutput fit = fit_command({"--csv", "--fit", file}, {});
            EXPECT_EQ(fit.out, fit_table(*run.timetable, true));
            // The page's calls on the data set as it stands give the very same text.
            CommandArgs own{"--figures"};
            if (csv) own.push_back("--csv");
            EXPECT_EQ(figures_of_record(own).out, figures.out);
            EXPECT_EQ(fit_of_record({"--fit", "--csv"}).out, fit.out);
            EXPECT_EQ(chart_of_record().out, run_chart(*run.timetable));
        }
    }
}

TEST(FiguresForms, TheChartOfARunHasItsSeriesAndItsMeasuredLsAndWq) {
    TempFolder folder;
    const std::string file = written(folder, "set.toml", HAND_RUNS[0].data_set);
    const CommandOutput chart = chart_command({"--chart", file}, {});
    ASSERT_EQ(chart.status, EXIT_DONE);
    EXPECT_EQ(chart.out, run_chart(HAND_MODEL_1));
    EXPECT_NE(chart.out.find("<title>Customers at station 1</title></path>"), std::string::npos);
    // By hand for HAND_RUNS[0]: the customers arrive at 1, 2, 6 and 7, start at 1, 4, 6 and 7 and
    // leave at 4, 6, 7 and 11. Only the second waits, for 2 units, so Wq = 2 / 4 = 0.5. The times
    // in the system add up to 3 + 4 + 1 + 4 = 12 over 11 time units, so Ls = 12 / 11 = 1.090909.
    EXPECT_NE(chart.out.find("Ls = 1.090909 customers, Wq = 0.500000 time units.</desc>"),
              std::string::npos);
    EXPECT_EQ(chart.out.find(folder.path), std::string::npos) << "no file name in the chart";

    // In model 3 both servers share one line, so the series are the line and the busy servers, not
    // the customers at a station.
    const std::string parallel = run_chart(HAND_MODEL_3);
    EXPECT_NE(parallel.find("<title>Customers in the line</title></path>"), std::string::npos);
    EXPECT_NE(parallel.find("<title>Busy servers</title></path>"), std::string::npos);
}

TEST(FiguresForms, RefusalsAreOneLineWithTheirStatus) {
    TempFolder folder;
    const std::string good = written(folder, "good.toml", HAND_RUNS[0].data_set);
    // This set loads but cannot be run, as its population is 0, which gives EXIT_RUN_REFUSED;
    // bad.toml fails while it is read, which gives EXIT_BAD_INPUT.
    const std::string unrun = written(folder, "unrun.toml", "model = 1\npopulation = 0\n");
    const std::string bad = written(folder, "bad.toml", "model = 7\n");
    const struct {
        CommandArgs args;
        int status;
        std::string err;  // its first line
        bool usage;       // the usage follows it
    } cases[] = {
        {{"--figures"}, EXIT_BAD_INPUT, "waitline: FILE is missing\n", true},
        {{"--chart", good, "--ascii"},
         EXIT_BAD_INPUT,
         "waitline: --ascii goes with --report\n",
         true},
        {{"--chart", good, "--title"},
         EXIT_BAD_INPUT,
         "waitline: unknown option \"--title\"\n",
         true},
        {{"--fit", good, good},
         EXIT_BAD_INPUT,
         "waitline: one FILE only, not also \"" + good + "\"\n",
         true},
        {{"--fit", folder.path + "/none.toml"},
         EXIT_BAD_INPUT,
         "waitline: " + folder.path + "/none.toml: no such file\n",
         false},
        {{"--figures", bad},
         EXIT_BAD_INPUT,
         "waitline: " + bad + ":1:9: model must be 1, 2 or 3, not 7\n",
         false},
        {{"--chart", unrun},
         EXIT_RUN_REFUSED,
         "waitline: " + unrun + ": Population is 0: enter a population of 1 to 30.\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        reset_session();
        const CommandOutput output = run_command(c.args, {});
        EXPECT_EQ(output.status, c.status);
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(output.err, c.err + (c.usage ? usage_text() : ""));
    }
}

TEST(FiguresForms, TheUsageAndTheHelpNameTheForms) {
    const std::string usage = usage_text();
    EXPECT_NE(usage.find("       waitline --figures FILE [--csv] [--json]\n"
                         "       waitline --fit FILE [--csv] [--json]\n"
                         "       waitline --chart FILE\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(help_text().find("  --chart FILE         writes an SVG chart"), std::string::npos);
}

// write_svg_file gives back an empty string on success, or the complete message with its new line
// on failure.
TEST(FiguresForms, AChartFileIsWrittenWholeOrNotAtAll) {
    TempFolder folder;
    const std::string svg = run_chart(HAND_MODEL_1);
    const std::string file = folder.file("chart.svg");
    EXPECT_EQ(write_svg_file(file, svg), "");
    EXPECT_EQ(read_whole_file(file), svg);

    // A folder that does not exist brings the system's own reason, whereas an existing folder
    // given as the file itself is refused for not being a regular file.
    const std::string nowhere = folder.path + "/no/such/folder/chart.svg";
    EXPECT_EQ(write_svg_file(nowhere, svg),
              "waitline: " + nowhere + ": cannot be written: No such file or directory\n");
    EXPECT_EQ(write_svg_file(folder.path, svg),
              "waitline: " + folder.path + ": is not a regular file: not written\n");
}

}  // namespace

namespace {

// Thirty customers who all arrive at 10: 29 gaps of 0 have no rate to test, and --fit says so
// (not "too few values", as 29 values are enough), with status 0.
TEST(FiguresForms, FitSaysWhenAllTheValuesAreZero) {
    TempFolder folder;
    std::string arrivals, durations;
    // Only the gaps are to be without a rate: the durations go through 1 to 7 in turn, so none of
    // them is 0.
    for (int i = 0; i < 30; i++) {
        arrivals += std::string(i ? ", " : "") + "10";
        durations += std::string(i ? ", " : "") + std::to_string(1 + i % 7);
    }
    const std::string file = written(folder, "same.toml",
                                     "model = 1\npopulation = 30\narrivals = [" + arrivals +
                                         "]\nservice1 = [" + durations + "]\n");
    const CommandOutput csv = fit_command({"--fit", file, "--csv"}, {});
    ASSERT_EQ(csv.status, EXIT_DONE) << csv.err;
    // The cells between the count and the note are empty: with nothing tested there are no results
    // to put there.
    EXPECT_NE(csv.out.find("\ngaps,29,,,,,,,all values are 0: no rate to test\n"),
              std::string::npos)
        << csv.out;
    const CommandOutput text = fit_command({"--fit", file}, {});
    EXPECT_EQ(text.status, EXIT_DONE);
    EXPECT_NE(text.out.find("all values are 0: no rate to test"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("too few values"), std::string::npos) << text.out;
}

}  // namespace

namespace {

// --svg FILE of --solve and --steady: an existing FILE only with --force, a data set never,
// and "-" is standard output (the table then on standard error); a refusal comes before the
// run and leaves FILE as it was.
TEST(FiguresForms, AChartReplacesAFileOnlyWithForceAndNeverADataSet) {
    TempFolder folder;
    const std::string notes = written(folder, "notes.svg", "my notes\n");
    const std::string lab =
        written(folder, "lab.toml",
                read_whole_file(std::string(WAITLINE_SOURCE_DIR) + "/docs/example.toml"));
    // Its model is not valid, so it cannot be loaded, yet it must still be known for a data set
    // and kept, even with --force.
    const std::string broken = written(folder, "broken.toml", "# Waitline data set\nmodel = 9\n");
    // --steady is given a fixed seed, so that two runs draw the same times and their charts can be
    // compared byte for byte below.
    const std::vector<std::string> forms[] = {
        {"--solve", "--lambda", "0.5:0.9:0.1", "--mu", "1"},
        {"--steady", "--model", "1", "--lambda", "1", "--mu", "2", "--customers", "100", "--seed",
         "1"},
    };
    for (const std::vector<std::string>& form : forms) {
        SCOPED_TRACE(form[0]);
        // Each call copies form before it adds to it, so the options of one run do not reach the
        // next.
        auto run = [&](std::vector<std::string> more) {
            CommandArgs args = form;
            args.insert(args.end(), more.begin(), more.end());
            return run_command(args, {});
        };
        // notes.svg is refused only without --force and is replaced further down; lab.toml is
        // refused both with and without it.
        const struct {
            std::string file;
            bool force;
            std::string refusal;
        } refused[] = {
            {notes, false, notes + ": exists already: give --force to write over it"},
            {lab, false,
             lab + ": holds a data set, which a chart never replaces: name another file"},
            {lab, true,
             lab + ": holds a data set, which a chart never replaces: name another file"},
            {broken, true,
             broken + ": holds a data set, which a chart never replaces: name another file"},
        };
        for (const auto& r : refused) {
            const std::string before = read_whole_file(r.file);
            std::vector<std::string> more = {"--svg", r.file};
            if (r.force) more.push_back("--force");
            const CommandOutput o = run(more);
            EXPECT_EQ(o.status, EXIT_BAD_INPUT);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "waitline: " + r.refusal + "\n");
            EXPECT_EQ(read_whole_file(r.file), before);
        }
        const CommandOutput forced = run({"--svg", notes, "--force"});
        EXPECT_EQ(forced.status, EXIT_DONE) << forced.err;
        EXPECT_EQ(read_whole_file(notes).rfind("<?xml", 0), 0u);
        // Puts the first text back, because the chart has replaced it and the second form needs
        // the file as the first one found it.
        write_whole_file(notes, "my notes\n");

        // The name is relative to the working folder, where a file called - might be already. Its
        // presence is noted here and must be the same after the run.
        const bool dash_before = access("-", F_OK) == 0;
        const CommandOutput to_output = run({"--svg", "-"});
        EXPECT_EQ(to_output.status, EXIT_DONE) << to_output.err;
        EXPECT_EQ(to_output.out.rfind("<?xml", 0), 0u);
        // substr(2) drops the dashes, which gives solve.svg and steady.svg. Each form has a name
        // of its own, so the file does not exist yet and no --force is needed.
        const std::string chart_file = folder.file(form[0].substr(2) + ".svg");
        const CommandOutput to_file = run({"--svg", chart_file});
        EXPECT_EQ(to_output.out, read_whole_file(chart_file)) << "the same chart";
        // With the chart in a file the table goes to standard output; with the chart on standard
        // output it moves to standard error. Both must be the same text.
        EXPECT_EQ(to_output.err, to_file.out) << "the table on standard error";
        EXPECT_NE(to_output.err.find(form[0] == "--solve" ? "M/M/s queue." : "Long run of"),
                  std::string::npos)
            << to_output.err;
        EXPECT_EQ(access("-", F_OK) == 0, dash_before) << "no file named -";
        // --force with no file to replace is refused. The two texts differ because --steady also
        // takes --welch FILE.
        EXPECT_EQ(run({"--force"}).err,
                  form[0] == "--solve"
                      ? "waitline: --force goes with --svg FILE: it lets the chart replace an "
                        "existing FILE\n"
                      : "waitline: --force goes with --svg FILE or --welch FILE: it lets the "
                        "chart replace an existing FILE\n");
    }
}

}  // namespace
