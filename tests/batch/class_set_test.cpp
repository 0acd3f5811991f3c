// --generate PREFIX --count N [--key FILE.csv]: numbered data sets, seeds in turn, one answer key
// that --figures of each file bears out; existing files refused before anything is written.
#include "batch/generate_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "batch/command_line.h"
#include "batch/json_output.h"
#include "support/files.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Splits at every comma, with no notion of quotes, so a field must hold no comma of its own. An
// empty line gives no fields at all.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    // getline gives nothing after a final comma, so "a,b," would come back as two fields. The
    // empty third is added here, and a row whose last cell is empty keeps as many fields as its
    // header.
    if (!line.empty() && line.back() == ',') fields.push_back("");
    return fields;
}

// True for a folder as well as for a file, and false whenever stat fails, for whatever reason.
bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

// The seed a data set's comment names ("--seed 27").
std::string seed_of(const std::string& file) {
    const std::string text = read_whole_file(file);
    // The 7 is the length of "--seed ", so at stands on the first digit, and the digits run up to
    // the next space or semicolon. The file must hold "--seed " for the result to mean anything.
    const size_t at = text.find("--seed ") + 7;
    return text.substr(at, text.find_first_of(" ;", at) - at);
}

// Each case generates a set, reads the key back and checks its rows against the files themselves:
// the seed against the file's comment, the measures against a new --figures run on the file.
TEST(ClassSet, TheKeyHoldsEachFilesSeedRealisedFiguresAndItsFigures) {
    struct Case {
        const char* model;
        int count;
        const char* first;  // the first file's name
        const char* realised;
    };
    // The counts cover both widths of number: 12 files need two digits, so the first is lab-01,
    // while 5 and 3 need one, so it is lab-1.
    const Case cases[] = {
        {"--model 1 --arrival-rate 48 --service-rate 60", 12, "lab-01.toml", "mu_hat,rho_hat"},
        {"--model 2 --arrival-rate 6 --service-rate 7", 5, "lab-1.toml",
         "mu_hat1,mu_hat2,rho_hat1,rho_hat2"},
        {"--model 3 --arrival-rate 16 --service-rate 10", 3, "lab-1.toml",
         "mu_hat1,mu_hat2,rho_hat1,rho_hat2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        TempFolder folder;
        const std::string prefix = folder.file("lab");
        const CommandOutput output = run_line(
            "--generate " + prefix + " --count " + std::to_string(c.count) + " --key " +
            folder.file("key.csv") + " " + c.model + " --population 30 --seed 40 --within 0.1");
        ASSERT_EQ(output.status, EXIT_DONE) << output.err;
        EXPECT_TRUE(exists(folder.file(c.first)));
        EXPECT_EQ(lines_of(output.err).size(), static_cast<size_t>(c.count));
        const std::vector<std::string> key = lines_of(read_whole_file(folder.file("key.csv")));
        ASSERT_EQ(key.size(), static_cast<size_t>(c.count) + 1);
        const std::vector<std::string> header = fields_of(key[0]);
        // rfind with position 0 can only match at the start, so this is a test for a prefix. The
        // names of the measures come after it and are checked column by column below.
        EXPECT_EQ(key[0].rfind(std::string("file,seed,lambda_hat,") + c.realised + ",", 0), 0u)
            << key[0];
        uint64_t previous = 0;
        for (int k = 1; k <= c.count; k++) {
            const std::vector<std::string> row = fields_of(key[k]);
            ASSERT_EQ(row.size(), header.size());
            const std::string file = row[0];
            EXPECT_EQ(file.rfind(prefix + "-", 0), 0u);
            // Each seed is the file's own, after the one before it.
            EXPECT_EQ(row[1], seed_of(file));
            const uint64_t seed = std::stoull(row[1]);
            // Only a rise is asked for, not steps of 1: with --within 0.1 the search may pass over
            // seeds. The first row has no seed before it to compare with.
            EXPECT_TRUE(k == 1 || seed > previous) << seed;
            previous = seed;
            // The figures are --figures of the file, to the last digit.
            const std::vector<std::string> figures =
                lines_of(run_line("--figures " + file + " --csv").out);
            // figures holds a heading and then one line for each measure, and the measures are the
            // key's last columns. For model 1 the header has 11 columns and --figures gives 6
            // measures, so the first stands at 11 - 6 = 5, which is Wq.
            const size_t first_figure = header.size() - (figures.size() - 1);
            for (size_t f = 1; f < figures.size(); f++) {
                const std::vector<std::string> measure = fields_of(figures[f]);
                EXPECT_EQ(header[first_figure + f - 1], measure[0]);
                // Compared as text, so the key and --figures must also agree in how they round and
                // print a number.
                EXPECT_EQ(row[first_figure + f - 1], measure[1]) << file << " " << measure[0];
            }
        }
    }
}

// Without --within the seeds are consecutive: --seed 7 and five files give 7 to 11, which is 6 + k
// for file k.
TEST(ClassSet, FilesAreNumberedToTheWidthOfTheCountAndSeedsGoInTurn) {
    TempFolder folder;
    const std::string common = " --model 1 --population 10 --arrival-rate 30 --service-rate 60";
    ASSERT_EQ(run_line("--generate " + folder.file("a") + " --count 5 --seed 7" + common).status,
              EXIT_DONE);
    for (int k = 1; k <= 5; k++) {
        const std::string file = folder.file("a-" + std::to_string(k) + ".toml");
        ASSERT_TRUE(exists(file));
        EXPECT_EQ(seed_of(file), std::to_string(6 + k));
    }
    ASSERT_EQ(run_line("--generate " + folder.file("b") + " --count 100 --seed 1" + common).status,
              EXIT_DONE);
    EXPECT_TRUE(exists(folder.file("b-001.toml")));
    EXPECT_TRUE(exists(folder.file("b-100.toml")));
    EXPECT_FALSE(exists(folder.file("b-1.toml")));
    // --json: one line of JSON per file on standard error.
    const CommandOutput json =
        run_line("--generate " + folder.file("c") + " --count 2 --seed 3 --json" + common);
    const std::vector<std::string> lines = lines_of(json.err);
    ASSERT_EQ(lines.size(), 2u);
    // The second line tells of the second file: its seed is 3 + 1 = 4, while inputs repeats the
    // count given for the whole set.
    const Json second = Json::parse(lines[1]);
    EXPECT_EQ(second["form"], "generate");
    EXPECT_EQ(second["file"], folder.file("c-2.toml"));
    EXPECT_EQ(second["seed"], 4);
    EXPECT_TRUE(second["rho_hat"].is_number());
    EXPECT_EQ(second["inputs"]["count"], 2);
}

// The file in the way is the third of four. Were each name checked only when its turn came, lab-1
// and lab-2 would be on disk by then, so the absence of lab-1 shows that the clash is found first.
TEST(ClassSet, AnExistingFileIsRefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    write_whole_file(folder.file("lab-3.toml"), "kept\n");
    const std::string line = "--generate " + folder.file("lab") + " --count 4 --key " +
                             folder.file("key.csv") +
                             " --model 1 --population 10 --arrival-rate 30 --service-rate 60";
    const CommandOutput output = run_line(line);
    EXPECT_EQ(output.status, EXIT_BAD_INPUT);
    EXPECT_EQ(output.err, "waitline: " + folder.file("lab-3.toml") +
                              ": exists already: give --force to "
                              "write over it\n");
    EXPECT_FALSE(exists(folder.file("lab-1.toml")));
    EXPECT_FALSE(exists(folder.file("key.csv")));
    EXPECT_EQ(read_whole_file(folder.file("lab-3.toml")), "kept\n");
    // The key too; --force replaces them.
    write_whole_file(folder.file("lab-3.toml"), "");
    // Leaves the key as the one file in the way, so that the next refusal can only come from it.
    std::remove(folder.file("lab-3.toml").c_str());
    write_whole_file(folder.file("key.csv"), "old\n");
    EXPECT_EQ(run_line(line).status, EXIT_BAD_INPUT);
    EXPECT_FALSE(exists(folder.file("lab-1.toml")));
    EXPECT_EQ(run_line(line + " --force").status, EXIT_DONE);
    EXPECT_NE(read_whole_file(folder.file("key.csv")), "old\n");
}

// A failure part-way keeps what was written, writes no key and names the file that failed.
TEST(ClassSet, AFailurePartWayKeepsTheFilesWrittenAndWritesNoKey) {
    TempFolder folder;
    // A folder in the way of the third file: it cannot be written.
    ASSERT_EQ(mkdir(folder.file("lab-3.toml").c_str(), 0755), 0);
    // --force lets the command past the check for existing files, so the folder in the way is met
    // only when the third file's turn comes, with two already written.
    const CommandOutput output = run_line(
        "--generate " + folder.file("lab") + " --count 4 --force --key " + folder.file("key.csv") +
        " --model 1 --population 10 --arrival-rate 30 --service-rate 60 --seed 1");
    EXPECT_EQ(output.status, EXIT_BAD_INPUT);
    EXPECT_TRUE(exists(folder.file("lab-1.toml")));
    EXPECT_TRUE(exists(folder.file("lab-2.toml")));
    EXPECT_FALSE(exists(folder.file("lab-4.toml")));
    EXPECT_FALSE(exists(folder.file("key.csv")));
    const std::vector<std::string> err = lines_of(output.err);
    // Two lines for the two files written, then the message of the failure, which is read below as
    // err[2].
    ASSERT_EQ(err.size(), 3u);
    EXPECT_EQ(err[2].rfind("waitline: " + folder.file("lab-3.toml") + ": ", 0), 0u) << err[2];
    EXPECT_NE(err[2].find("; the files before it are kept, and no key is written"),
              std::string::npos);
    // No seed fits: status 1, for one file as for a class set.
    const CommandOutput none =
        run_line("--generate " + folder.file("z") + " --count 2 --key " + folder.file("k.csv") +
                 " --model 1 --population 30 --arrival-rate 48 --service-rate 84.8528137423857 "
                 "--within 0.000000000001 --seed 1");
    // The nominal utilisation is 48 / 84.8528..., about 0.5657, and no seed tried comes within
    // 1e-12 of it. The search gives up on the first file, so the message names z-1.
    EXPECT_EQ(none.status, EXIT_RUN_REFUSED);
    EXPECT_EQ(
        none.err.rfind("waitline: " + folder.file("z-1.toml") + ": none of the 10000 seeds", 0), 0u)
        << none.err;
    EXPECT_FALSE(exists(folder.file("k.csv")));
}

// A long search for a seed tells its progress (the caller shows it on a terminal after a
// second, as for the long runs), and ends in the same refusal.
TEST(ClassSet, ASearchForASeedTellsItsProgress) {
    TempFolder folder;
    const std::string line = "--generate " + folder.file("x.toml") +
                             " --model 1 --population 30 --arrival-rate 48 --service-rate "
                             "84.8528137423857 --within 0.000000000001 --seed 1";
    std::vector<double> shares;
    CommandHooks hooks;
    // Keeps the first value, the share done, and drops the second. shares is captured by reference
    // and must outlive the run below.
    hooks.progress = [&](double done, double) { shares.push_back(done); };
    const CommandOutput told = run_command(words(line), hooks);
    EXPECT_EQ(told.status, EXIT_RUN_REFUSED);
    // Listening to the progress must not change the outcome: the same line run without this hook
    // refuses in the same words.
    EXPECT_EQ(told.err, run_line(line).err);
    EXPECT_EQ(told.err, "waitline: none of the 10000 seeds from 1 gives a utilisation within "
                        "0.000000000001 of the nominal one at every station: no file written\n");
    // Two servers sharing the line are judged over the durations they serve, and it says so.
    EXPECT_NE(
        run_line("--generate " + folder.file("y.toml") +
                 " --model 3 --population 5 --arrival-rate 48 --service-rate 84.8528137423857 "
                 "--within 0.000000000001 --seed 1")
            .err.find("of the nominal one over the durations the servers serve: no file "
                      "written\n"),
        std::string::npos);
    // One call for each seed tried: 10000 shares, from 1 / 10000 = 1e-4 up to exactly 1. The model
    // 3 run above is not given the hook, so it adds none.
    ASSERT_EQ(shares.size(), 10000u);
    EXPECT_EQ(shares.front(), 1e-4);
    EXPECT_EQ(shares.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
}

// These refusals come from the command line alone, before a file is written, so plain names such
// as lab serve without a temporary folder. 1001 is the first count above the limit.
TEST(ClassSet, TheKeyAndPrefixRefusals) {
    EXPECT_EQ(run_line("--generate lab --key k.csv --model 1 --population 3 --arrival-rate 6 "
                       "--service-rate 7")
                  .err,
              "waitline: --key goes with --count\n");
    EXPECT_EQ(run_line("--generate - --count 2 --model 1 --population 3 --arrival-rate 6 "
                       "--service-rate 7")
                  .err,
              "waitline: --count writes numbered files: PREFIX cannot be -\n");
    EXPECT_NE(run_line("--generate lab --count 1001 --model 1 --population 3 --arrival-rate 6 "
                       "--service-rate 7")
                  .err.find("--count must be a whole number from 1 to 1000"),
              std::string::npos);
    EXPECT_EQ(class_key_header(1), "file,seed,lambda_hat,mu_hat,rho_hat,Wq,Ws,Lq,Ls,waited,busy\n");
}

}  // namespace
