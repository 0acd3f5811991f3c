/*
 * Holds the option tables to the places that repeat what they say: refusals, each form's help, the
 * limits of the computations, the usage text and the manual page. The two refusal tests build a
 * command line that is sound but for one option, run it, and compare the error with the text made
 * from that option's row. The other tests run no command: they compare constants and texts
 * directly. A range changed in a table therefore has to agree with the computation's limit and the
 * manual page before these tests pass.
 */
#include "batch/option_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "batch/command_line.h"
#include "batch/generate_form.h"
#include "batch/solve.h"
#include "batch/steady_form.h"
#include "longrun/long_run.h"
#include "queueing/mms.h"
#include "sim/models.h"
#include "sim/record.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Without a newline, find gives npos and the whole text is returned.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// A command line of the form that it runs (or would run), with `name` given `value` in place
// of what it had, or after it.
CommandArgs line_with(const CommandForm& form, const std::string& name, const std::string& value) {
    // The options each form needs, and those that make every other option count.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> BASE = {
        {"--generate",
         {{"FILE", "/no/such/folder/x.toml"},
          {"--model", "1"},
          {"--population", "5"},
          {"--arrival-rate", "1"},
          {"--service-rate", "1"}}},
        {"--solve",
         {{"--lambda", "1"}, {"--mu", "2"}, {"--server-cost", "1"}, {"--waiting-cost", "1"}}},
        {"--steady",
         {{"--model", name == "--mu-2" ? "2" : "3"},
          {"--lambda", "1"},
          {"--mu", "2"},
          {"--customers", "100"}}},
    };
    // A form that is missing from BASE makes at() throw, so a new form with an option that reads a
    // number needs an entry there. The model in the --steady entry depends on the option under
    // test: 2 for --mu-2, 3 for the others.
    CommandArgs args = {form.option};
    bool placed = false;
    for (const auto& [option, typed] : BASE.at(form.option)) {
        // FILE is a bare argument: its value is passed on without a name before it.
        if (option != "FILE") args.push_back(option);
        args.push_back(option == name ? value : typed);
        placed = placed || option == name;
    }
    // An option that the base line already has gets its value replaced where it stands, so it is
    // never given twice. For --generate, --model x takes the place of --model 1, while --seed x,
    // which is not in the base, goes at the end.
    if (!placed) args.insert(args.end(), {name, value});
    return args;
}

// Tells a bound that is a number, or empty for no bound, from one given in words. The number must
// take up the whole text: for "0.5" strtod stops at the terminator, while for "2 up" it stops at
// the space and the bound counts as words.
bool numeric(const char* bound) {
    char* end = nullptr;
    std::strtod(bound, &end);
    return !*bound || *end == '\0';
}

// The numbers a refusal names are the numbers of its form's paragraph of --help: both come from
// the option's row, for every option of every form that reads a number.
TEST(OptionTables, EveryRangeARefusalNamesIsTheRangeTheFormsHelpStates) {
    // Counts the options that were really checked, for the floor at the end of the test.
    int ranged = 0;
    for (const CommandForm& form : command_forms()) {
        for (const OptionRow& row : form.options) {
            const std::string words = range_words(row);
            // Options without a range, such as those that read a file name, have no words to look
            // for. Skipping them here also keeps line_with() from being asked for a form that BASE
            // does not hold.
            if (words.empty()) continue;
            SCOPED_TRACE(std::string(form.option) + " " + row.name);
            ranged++;
            EXPECT_NE(form_help(form).find(words), std::string::npos) << form_help(form);
            // "x" is no number, so it is refused whatever the range is, and the refusal has to
            // name that range.
            const CommandOutput output = run_command(line_with(form, row.name, "x"), {});
            EXPECT_EQ(output.status, EXIT_BAD_INPUT);
            EXPECT_EQ(output.out, "");
            if (numeric(row.range.least)) {
                // The expected text can be built from the row alone only when the least is a
                // number. The whole error is compared, so nothing else may be printed beside the
                // refusal.
                EXPECT_EQ(output.err, refusal_line(option_refusal(row, row.range, "x")));
                EXPECT_NE(output.err.find(words), std::string::npos) << output.err;
            } else {  // a least that the form works out: the refusal names it, then the most
                EXPECT_NE(output.err.find(std::string(" to ") + row.range.most + ", not \"x\""),
                          std::string::npos)
                    << output.err;
            }
        }
    }
    // Without this floor the test would pass with nothing checked if range_words() came back empty
    // for every row.
    EXPECT_GE(ranged, 30);
}

// A value just past each numeric bound is refused, and the bound itself is taken.
TEST(OptionTables, EachBoundIsWhereTheRefusalsBegin) {
    // One bound of one option: the value that sits on it or just inside, which must be taken, and
    // one just beyond it, which must be refused. Both are text, as they would be typed.
    struct Case {
        const char* form;
        const char* option;
        const char* taken;
        const char* refused;
    };
    // Some cases test the least and some the most: --replications takes 2 and refuses 1, while
    // --threads takes 256 and refuses 257. For --rho, --within and the like the end itself is shut
    // out, so 1 is refused and the value taken lies below it.
    const Case cases[] = {
        {"--steady", "--lambda", "0.000001", "0.00000099"},
        {"--steady", "--mu", "1000000", "1000001"},
        {"--steady", "--servers", "1000", "1001"},
        {"--steady", "--threads", "256", "257"},
        {"--steady", "--replications", "2", "1"},
        {"--steady", "--warm-up", "0", "-1"},
        {"--solve", "--servers", "10000", "10001"},
        {"--solve", "--rho", "0.5", "1"},
        {"--solve", "--wait-over", "0", "-0.1"},
        {"--generate", "--population", "30", "31"},
        {"--generate", "--within", "0.99", "1"},
        {"--generate", "--model", "3", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.option);
        const CommandForm* form = nullptr;
        // The names are compared as std::string, because comparing the two pointers would not
        // compare their letters.
        for (const CommandForm& f : command_forms())
            if (std::string(f.option) == c.form) form = &f;
        ASSERT_NE(form, nullptr);
        const OptionRow* row = option_row(form->options, c.option);
        ASSERT_NE(row, nullptr);
        // The refusal must be the only error, so the rest of the line has to be acceptable; that
        // is why line_with() starts from complete options.
        EXPECT_EQ(run_command(line_with(*form, c.option, c.refused), {}).err,
                  refusal_line(option_refusal(*row, row->range, c.refused)));
        // A value that is taken may still end in some other error, such as the --generate file
        // whose folder is not meant to exist. So the exit status is not checked, only that the
        // first line is not a range refusal.
        const std::string taken =
            first_line(run_command(line_with(*form, c.option, c.taken), {}).err);
        EXPECT_EQ(taken.find(" must be "), std::string::npos) << taken;
    }
}

// The tables' ranges are the limits of the computations they feed.
TEST(OptionTables, TheRangesAreTheComputationsLimits) {
    // The tables keep their bounds as text, so they are turned into whole numbers here. A bound
    // that does not start with a number would make stoll throw and fail the test.
    auto most = [](OptionTable table, const char* name) {
        return std::stoll(option_row(table, name)->range.most);
    };
    EXPECT_EQ(most(SOLVE_OPTIONS, "--servers"), MOST_SERVERS);
    EXPECT_EQ(most(SOLVE_OPTIONS, "--capacity"), LARGEST_CAPACITY);
    EXPECT_EQ(most(STEADY_OPTIONS, "--capacity"), LARGEST_CAPACITY);
    EXPECT_EQ(most(STEADY_OPTIONS, "--replications"), MOST_REPLICATIONS);
    EXPECT_EQ(most(GENERATE_OPTIONS, "--population"), MAX_POPULATION);
    for (OptionTable table : {OptionTable(STEADY_OPTIONS), OptionTable(GENERATE_OPTIONS)}) {
        EXPECT_EQ(std::stoll(option_row(table, "--model")->range.least), model_number(FIRST_MODEL));
        EXPECT_EQ(most(table, "--model"), model_number(LAST_MODEL));
        // Compared as text: UINT64_MAX is about twice the largest long long, so the lambda's stoll
        // would throw on it.
        EXPECT_EQ(option_row(table, "--seed")->range.most, std::to_string(UINT64_MAX));
    }
    // The size rule is a sentence rather than a row, so the limit is looked for as digits inside
    // it.
    EXPECT_NE(std::string(STEADY_SIZE_RULE).find(std::to_string(MOST_LONG_RUN_CUSTOMERS)),
              std::string::npos);
    // Each form names an option once.
    for (const CommandForm& form : command_forms()) {
        // insert() reports false in its second member when the name is already in the set. Rows
        // are looked up by name, so a repeated name would leave one of them out of reach.
        std::set<std::string> names;
        for (const OptionRow& row : form.options)
            EXPECT_TRUE(names.insert(row.name).second) << form.option << " " << row.name;
    }
}

// The usage is made from the tables, as it read when it was written by hand.
TEST(OptionTables, TheUsageComesFromTheTables) {
    // The whole text is compared, line breaks and indents included, so adding, renaming or
    // reordering an option means changing this text too.
    EXPECT_EQ(usage_text(),
              "Usage: waitline [FILE]\n"
              "       waitline --report [--ascii] FILE\n"
              "       waitline --timetable FILE\n"
              "       waitline --figures FILE [--csv] [--json]\n"
              "       waitline --fit FILE [--csv] [--json]\n"
              "       waitline --chart FILE\n"
              "       waitline --generate FILE --model M --population P --arrival-rate A\n"
              "                --service-rate S [--service-rate-2 S2] [--arrivals DIST]\n"
              "                [--service DIST] [--service-2 DIST] [--seed N] [--within D]\n"
              "                [--force] [--count N] [--key FILE.csv] [--json]\n"
              "       waitline --solve [--lambda A] [--mu S] [--rho R] [--Lq X] [--Ls X]\n"
              "                [--Wq X] [--Ws X] [--servers N] [--capacity K]\n"
              "                [--priority P] [--abandonment THETA] [--population N]\n"
              "                [--arrivals DIST] [--service DIST] [--wait-over T]\n"
              "                [--server-cost CS --waiting-cost CW]\n"
              "                [--csv] [--json] [--svg FILE] [--force]\n"
              "       waitline --solve --network FILE [--csv] [--svg FILE] [--force]\n"
              "       waitline --steady --model M --lambda A --mu S [--mu-2 S2]\n"
              "                [--servers N] [--capacity K] [--priority P]\n"
              "                [--abandonment THETA] [--population N] [--arrivals DIST]\n"
              "                [--service DIST] [--service-2 DIST] [--customers C]\n"
              "                [--replications R] [--warm-up W] [--seed X] [--threads T]\n"
              "                [--precision P] [--max-customers N] [--batches B]\n"
              "                [--csv] [--json] [--svg FILE] [--welch FILE] [--force]\n"
              "       waitline --steady --network FILE [--customers C]\n"
              "                [--replications R] [--warm-up W] [--seed X] [--threads T]\n"
              "                [--csv] [--svg FILE] [--force]\n"
              "       waitline -h | --help | --version\n");
}

// The manual page's text without its macros and escapes, as one line.
std::string manual_text() {
    // If the page cannot be opened the result is an empty string, which the test below rules out
    // before it searches.
    std::ifstream in(std::string(WAITLINE_SOURCE_DIR) + "/docs/waitline.1");
    std::string text;
    for (std::string line; std::getline(in, line);) {
        // The macro's own name is dropped up to the first space and the rest is kept: ".B
        // \-\-seed" gives "--seed". A macro without arguments leaves an empty line.
        if (line.rfind(".", 0) == 0) {  // a macro: its arguments are text
            const size_t space = line.find(' ');
            line = space == std::string::npos ? "" : line.substr(space + 1);
        }
        std::string plain;
        for (size_t i = 0; i < line.size(); i++) {
            // Quotes only group a macro's arguments, so they are dropped; a backslash that ends
            // the line has nothing to escape and is kept as it is.
            if (line[i] == '"') continue;
            if (line[i] != '\\' || i + 1 == line.size()) {
                plain += line[i];
                continue;
            }
            // Steps on to the character after the backslash; the branches below then skip what
            // belongs to the escape. In "\fB\-\-csv\fR" each font change vanishes with its letter
            // and each "\-" leaves a hyphen, which gives "--csv".
            const char next = line[++i];
            if (next == 'f')
                i++;  // a font: \fB, \fR
            else if (next == '(')
                i += 2;  // a glyph: \(lq
            else if (next == '~')
                plain += ' ';
            else if (next != ':' && next != '&')
                plain += next;  // \- is -
        }
        // Lines are joined with a space, so that a phrase broken over two lines of the page is
        // still found.
        text += plain + " ";
    }
    return text;
}

// The manual page states every range of every option, and names every option.
TEST(OptionTables, TheManualPageStatesEveryRangeOfTheListing) {
    const std::string manual = manual_text();
    // Stops the test at once if the page was not read, instead of failing for each line of the
    // listing.
    ASSERT_NE(manual.find("--steady"), std::string::npos) << "the manual page is read";
    std::istringstream listing(option_listing());
    int lines = 0;
    for (std::string line; std::getline(listing, line); lines++) {
        SCOPED_TRACE(line);
        // Each line of the listing is a form, an option and the words of its range, parted at the
        // first two spaces. For "--steady --seed 0 to 9" the spaces are at 8 and 15, so the name
        // is the 15 - 8 - 1 = 6 characters "--seed" and the words are "0 to 9".
        const size_t form_end = line.find(' '), name_end = line.find(' ', form_end + 1);
        const std::string name = line.substr(form_end + 1, name_end - form_end - 1);
        const std::string words = line.substr(name_end + 1);
        // The name and the words are sought separately, anywhere on the page: this shows that both
        // are stated, not that they stand together.
        EXPECT_NE(manual.find(name), std::string::npos);
        EXPECT_NE(manual.find(words), std::string::npos);
    }
    // An empty listing would pass the loop without a check, so a least number of lines is asked
    // for.
    EXPECT_GE(lines, 30);
    EXPECT_NE(manual.find(STEADY_SIZE_RULE), std::string::npos);
}

}  // namespace
