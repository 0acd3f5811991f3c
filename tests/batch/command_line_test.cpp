/*
 * Runs the command line in-process: arguments go in as a list, and a CommandOutput comes back with
 * the status and the text of both streams, which the tests compare with what is expected. Messages
 * are compared whole or by their beginning, and what follows them must be the usage text or
 * nothing. The later tests walk the table from command_forms(), so a form added there is checked
 * against the usage, its call and its options without a new case. interactive_start is a separate
 * way in, and its refusals are held to the same wording.
 */
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include <string>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/data_set_forms.h"
#include "support/files.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Splits at single spaces with no quoting: two spaces in a row give an empty argument, and one at
// the end adds nothing. Arguments that hold a space must be given as a CommandArgs list instead.
CommandArgs words(std::string_view line) {
    CommandArgs args;
    while (!line.empty()) {
        const size_t end = line.find(' ');
        args.emplace_back(line.substr(0, end));
        // Must come before remove_prefix: end is npos for the last word, npos + 1 wraps to 0, and
        // the loop would take the same word for ever.
        if (end == std::string_view::npos) break;
        line.remove_prefix(end + 1);
    }
    return args;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, RefusalsNameWhatIsWrongWithStatus2AndNothingOnStandardOutput) {
    struct Case {
        const char* line;
        const char* message;  // the first line on standard error begins so
        bool usage;           // the usage follows it
    };
    // The usage follows when the shape of the command is wrong, such as an unknown option, a
    // missing FILE or two forms at once. It is left out when an option is repeated or its value is
    // not accepted.
    const Case cases[] = {
        {"--report --frobnicate a.toml", "waitline: unknown option \"--frobnicate\"", true},
        {"--report a.toml b.toml", "waitline: one FILE only, not also \"b.toml\"", true},
        {"--report", "waitline: FILE is missing", true},
        {"--timetable --", "waitline: FILE is missing", true},
        {"--report=x a.toml", "waitline: --report takes no value", true},
        {"--report --ascii=yes a.toml", "waitline: --ascii takes no value", true},
        {"--generate x.toml --model", "waitline: --model needs a value", true},
        {"--help a.toml", "waitline: unknown argument \"a.toml\"", true},
        {"--help --version", "waitline: one of --report, --timetable, --figures, --fit, --chart, ",
         true},
        {"--timetable --ascii a.toml", "waitline: --ascii goes with --report", true},
        {"--report --force a.toml",
         "waitline: --force is one of the options that go with --generate", true},
        {"--report --seed 1 a.toml",
         "waitline: --seed is one of the options that go with --generate or --steady", true},
        {"--report --ascii --ascii a.toml",
         "waitline: --ascii is given more than once: give it once", false},
        {"--generate x.toml --model 1 --model 2 --population 3 --arrival-rate 6 --service-rate 7",
         "waitline: --model is given more than once: give it once", false},
        {"--report -h a.toml",
         "waitline: one of --report, --timetable, --figures, --fit, --chart, ", true},
        {"--generate x.toml --model 1 --population 3 --arrival-rate 6",
         "waitline: --generate needs --service-rate", true},
        {"--generate x.toml --model 1 --population 3 --arrival-rate nan --service-rate 7",
         "waitline: --arrival-rate must be a number above 0 (per 60 time units, with a decimal "
         "point), not \"nan\"",
         false},
        {"--generate x.toml --model 1 --population 3 --arrival-rate 6 --service-rate 7 "
         "--service gamma:1000",
         "waitline: --service gamma:CV must have CV at most 100 where times are drawn, not \"1000\"",
         false},
        {"--generate x.toml --model 0x1 --population 3 --arrival-rate 6 --service-rate 7",
         "waitline: --model must be a whole number from 1 to 3, not \"0x1\"", false},
        {"--generate x.toml --model 1 --population 3 --arrival-rate 6 --service-rate 7 --seed -1",
         "waitline: --seed must be a whole number from 0 to 18446744073709551615, not \"-1\"",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandOutput output = run_command(words(c.line), {});
        EXPECT_EQ(output.status, EXIT_BAD_INPUT);
        EXPECT_EQ(output.out, "");
        EXPECT_EQ(first_line(output.err).rfind(c.message, 0), 0u) << output.err;
        // Takes the text after the first line. Without a new line find gives npos and npos + 1 is
        // 0, so the whole message would be compared and the check would fail.
        const std::string usage = output.err.substr(output.err.find('\n') + 1);
        EXPECT_EQ(usage, c.usage ? usage_text() : "");
    }
}

TEST(CommandLine, ANewLineInANameOrAnArgumentStaysInItsOneLineOfMessage) {
    TempFolder folder;
    // This file must exist, so that --generate gets as far as refusing to write over it.
    const std::string existing = folder.file("e\nnl.toml");
    write_whole_file(existing, "");
    struct Case {
        CommandArgs args;
        std::string first_line;  // the whole first line on standard error
    };
    const Case cases[] = {
        {{"--report", "e\nnl.toml"}, "waitline: e\\x0Anl.toml: no such file"},
        {{"--figures", "e\nnl.toml"}, "waitline: e\\x0Anl.toml: no such file"},
        {{"--generate", existing, "--model", "1", "--population", "3", "--arrival-rate", "6",
          "--service-rate", "7"},
         "waitline: " + folder.path +
             "/e\\x0Anl.toml: exists already: give --force to write "
             "over it"},
        {{"--report", "--bogus\nx", "a.toml"}, "waitline: unknown option \"--bogus\\x0Ax\""},
        {{"--solve", "--lambda", "1\n2"},
         "waitline: --lambda must be a number from 1e-100 to 1e100 (the arrival rate), not "
         "\"1\\x0A2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        const std::string err = run_command(c.args, {}).err;
        EXPECT_EQ(first_line(err), c.first_line);
        // The 1 is the new line that ends the message. After it comes nothing, or exactly the
        // usage; a part of the name that spilled onto a second line would fail both.
        EXPECT_TRUE(err.size() == c.first_line.size() + 1 ||
                    err.substr(c.first_line.size() + 1) == usage_text())
            << "nothing but the usage follows: " << err;
    }
    // The full-screen program's arguments take another way in, so the escaping is checked there as
    // well.
    EXPECT_EQ(interactive_start({"--bogus\nx"}).refusal.err,
              "waitline: unknown option \"--bogus\\x0Ax\"\n" + usage_text());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char* line : {"--help", "-h"}) {
        const CommandOutput output = run_command(words(line), {});
        EXPECT_EQ(output.status, EXIT_DONE);
        EXPECT_EQ(output.out, usage_text() + help_text());
        EXPECT_EQ(output.err, "");
    }
    const CommandOutput version = run_command({"--version"}, {});
    EXPECT_EQ(version.out, std::string("waitline ") + WAITLINE_VERSION + "\nMIT licence\n");
}

// --help fits a terminal of 80 columns and says what a reader needs: what - means as FILE, what
// --svg writes, the exit status of output that could not be written, the limits of a long run.
TEST(CommandLine, HelpFitsEightyColumnsAndSaysWhatFileAndTheStatusesMean) {
    const std::string help = usage_text() + help_text();
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
    // The help as one line, for phrases that its wrapping breaks.
    std::string flat;
    for (char c : help) {
        if (c == '\n') c = ' ';
        // Drops a space that follows a space, so a phrase wrapped and indented on the next line is
        // searched with one space between its words.
        if (!(c == ' ' && !flat.empty() && flat.back() == ' ')) flat += c;
    }
    for (const char* said :
         {"A FILE of - is standard input for the forms that read a data set (standard output for "
          "--generate)",
          "a FILE of - writes the data set to standard output",
          "2 a bad command line, file or value, or output that could not be written.",
          "--svg FILE: also writes to FILE an SVG chart of Lq and Wq against the swept value",
          "--svg FILE: also writes to FILE an SVG chart of the running mean of Wq",
          "rates from 0.000001 to 1000000", "R replications (2 to 10000, by default 10)",
          "at most 1000000000000 customers in all", "T threads (1 to 256, every core by default)",
          "ends its lines in LF, that of --timetable in CRLF"})
        EXPECT_NE(flat.find(said), std::string::npos) << said;
}

TEST(CommandLine, TheUsageHasALineForEveryForm) {
    const std::string usage = usage_text();
    EXPECT_EQ(usage.rfind("Usage: waitline [FILE]\n", 0), 0u);
    for (const CommandForm& form : command_forms()) {
        // Each line of the form's usage, one that starts a form after "waitline ".
        const std::string lines = form_usage(form);
        // end gets its value in the body before the step reads it. Each usage line, the last too,
        // must end in a new line: otherwise find gives npos, npos + 1 wraps to 0 and the loop
        // starts over.
        for (size_t at = 0, end; at < lines.size(); at = end + 1) {
            end = lines.find('\n', at);
            // Keeps the new line, so a match must reach the end of a line and not stop in the
            // middle of a longer one.
            const std::string line = lines.substr(at, end - at + 1);
            // A line that begins with a space carries on the one before it and stands in the usage
            // as it is.
            const std::string shown = line[0] == ' ' ? line : "waitline " + line;
            EXPECT_NE(usage.find(shown), std::string::npos) << form.option << ": " << line;
        }
    }
}

// Every form but the interactive one has its call, kept apart from the table the parser reads.
TEST(CommandLine, EveryFormButTheInteractiveOneHasItsCall) {
    for (const CommandForm& form : command_forms()) {
        SCOPED_TRACE(form.option);
        // An empty option marks the interactive form, which must have no call; a form with an
        // option and no call fails here.
        EXPECT_EQ(form_call(form) != nullptr, *form.option != '\0');
    }
}

// A form's row names the options its parser takes: each is neither unknown to the form nor
// said to go with another.
TEST(CommandLine, EveryFormTakesTheOptionsItsRowNames) {
    for (const CommandForm& form : command_forms()) {
        if (!form_call(form)) continue;
        for (const OptionRow& row : form.options) {
            // A row of this kind stands for the FILE argument, not for an option that can be given
            // by name.
            if (row.kind == OptionKind::file) continue;
            const std::string option = row.name;
            SCOPED_TRACE(std::string(form.option) + " " + option);
            // The 1 serves as the option's value, or as one more argument when the option takes
            // none. The command may well fail for another reason, so only the two messages in
            // question are looked for.
            const std::string err = run_command({form.option, option, "1"}, {}).err;
            EXPECT_EQ(err.find("unknown option"), std::string::npos) << err;
            // " go" is found both in "goes with" and in "options that go with".
            EXPECT_EQ(err.find(" go"), std::string::npos) << err;
        }
    }
}

TEST(CommandLine, TheFullScreenProgramRefusesStandardInputAsItsFile) {
    const InteractiveStart start = interactive_start({"-"});
    EXPECT_EQ(start.refusal.status, EXIT_BAD_INPUT);
    EXPECT_EQ(start.refusal.err,
              "waitline: \"-\" is standard input, which the full-screen program reads keys from: "
              "name a data-set file\n");
    // With no arguments there is nothing to refuse, and the status stays EXIT_DONE.
    EXPECT_EQ(interactive_start({}).refusal.status, EXIT_DONE);
    EXPECT_EQ(first_line(interactive_start({"--seed", "1"}).refusal.err),
              "waitline: --seed is one of the options that go with --generate or --steady");
}

}  // namespace
