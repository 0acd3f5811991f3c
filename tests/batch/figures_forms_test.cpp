// The forms --figures, --fit and --chart as calls: the data sets of the runs worked out by
// hand give those timetables and their figures; bad command lines, files and runs are refused
// with one line and their status.
#include "batch/figures_forms.h"

#include <gtest/gtest.h>

#include <string>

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

struct HandRun {
    const char* data_set;
    const Timetable* timetable;
};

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

TEST(FiguresForms, TheRunOfEachDataSetIsItsTimetableWorkedOutByHand) {
    TempFolder folder;
    for (const HandRun& run : HAND_RUNS) {
        SCOPED_TRACE(run.data_set);
        reset_session();
        const std::string file = written(folder, "set.toml", run.data_set);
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
    EXPECT_NE(chart.out.find("Ls = 1.090909 customers, Wq = 0.500000 time units.</desc>"),
              std::string::npos);
    EXPECT_EQ(chart.out.find(folder.path), std::string::npos) << "no file name in the chart";

    const std::string parallel = run_chart(HAND_MODEL_3);
    EXPECT_NE(parallel.find("<title>Customers in the line</title></path>"), std::string::npos);
    EXPECT_NE(parallel.find("<title>Busy servers</title></path>"), std::string::npos);
}

TEST(FiguresForms, RefusalsAreOneLineWithTheirStatus) {
    TempFolder folder;
    const std::string good = written(folder, "good.toml", HAND_RUNS[0].data_set);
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

TEST(FiguresForms, AChartFileIsWrittenWholeOrNotAtAll) {
    TempFolder folder;
    const std::string svg = run_chart(HAND_MODEL_1);
    const std::string file = folder.file("chart.svg");
    EXPECT_EQ(write_svg_file(file, svg), "");
    EXPECT_EQ(read_whole_file(file), svg);

    const std::string nowhere = folder.path + "/no/such/folder/chart.svg";
    EXPECT_EQ(write_svg_file(nowhere, svg),
              "waitline: " + nowhere + ": cannot be written: No such file or directory\n");
    EXPECT_EQ(write_svg_file(folder.path, svg),
              "waitline: " + folder.path + ": is not a regular file: not written\n");
}

}  // namespace
