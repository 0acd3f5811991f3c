/*
 * Checks the text form of a data set, the escaping of control characters, and reading and saving
 * data-set files. The text tests hand strings to the reader and the writer; the file tests do the
 * same through real paths in a temporary folder. A test starts from initial_record() and hands
 * over its inputs, so a value the text leaves out shows up as the demonstration's. Refusals are
 * judged by their wording and by a marker value that must survive in the record. Loading and
 * reading are separate calls: loading takes regular files only, while reading also follows links
 * and accepts pipes.
 */
#include "dataset/data_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dataset/printable.h"
#include "sim/record.h"
#include "support/files.h"

using namespace waitline;

namespace {

// Copies the first n values into a vector, because EXPECT_EQ on two plain arrays would compare
// addresses, not contents. The caller keeps n within the array.
std::vector<int16_t> first(const int16_t* array, int n) { return {array, array + n}; }

// A valid set of three customers: each list holds exactly three values, as the population demands.
// The file tests store this same text and look for a population of 3 to tell that it was read.
constexpr const char* SMALL_SET = R"(# Waitline data set
model = 3
population = 3
speed = 0
arrivals = [10, 20, 30]
service1 = [3, 12, 3]
service2 = [5, 7, 4]
)";

// Pins the text character by character, comments included. Twelve customers make one full line of
// ten values and a second line of two. The second list of durations is written even for model 1,
// which has no use for it. The optional second argument becomes the comment line under the title.
TEST(DataSetText, WritesTheRecordInTheFixedLayout) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 1;
    record.inputs.population = 12;
    record.inputs.anim_speed = -7;
    EXPECT_EQ(data_set_to_toml(record.inputs, "made by a test"),
              "# Waitline data set\n"
              "# made by a test\n"
              "model = 1          # 1 one server, 2 two stations in series, 3 two servers in "
              "parallel\n"
              "population = 12\n"
              "speed = -7\n"
              "arrivals = [  # clock times, one per customer\n"
              "    10, 20, 30, 40, 50, 60, 70, 80, 90, 100,\n"
              "    110, 120,\n"
              "]\n"
              "service1 = [  # durations at station 1 (model 3: server 1)\n"
              "    3, 12, 3, 43, 12, 18, 3, 22, 3, 3,\n"
              "    12, 12,\n"
              "]\n"
              "service2 = [  # station 2 (model 2) or server 2 (model 3)\n"
              "    4, 32, 10, 6, 6, 6, 8, 10, 8, 9,\n"
              "    9, 11,\n"
              "]\n");
    // With no customers a list shrinks to [] on one line, with its comment after the bracket. The
    // second argument may be left out.
    record.inputs.population = 0;
    EXPECT_NE(data_set_to_toml(record.inputs).find("arrivals = []  # clock times"),
              std::string::npos);
}

// Writes a record, resets it, reads the text back and writes it again. The values sit at both ends
// of the 16-bit range to show that neither direction cuts or widens them.
TEST(DataSetText, ReadsBackWhatItWritesWithExtremeValues) {
    SimulationRecord record = initial_record();
    record.inputs.service_model = 3;
    record.inputs.population = 30;
    record.inputs.anim_speed = INT16_MIN;
    // Even places get the smallest value and odd places the largest, so the arrival times go up
    // and down, and the second durations are 0 or negative. The reader accepts both: it holds
    // values to their range, not to an order or a sign.
    for (int i = 0; i < MAX_POPULATION; i++) {
        record.inputs.arrival_time[i] = static_cast<int16_t>(i % 2 ? INT16_MAX : INT16_MIN);
        record.inputs.service_svr1[i] = static_cast<int16_t>(i);
        record.inputs.service_svr2[i] = static_cast<int16_t>(-i);
    }
    const std::string text = data_set_to_toml(record.inputs);
    // Without this reset the record would still hold the values written above, and a reader that
    // did nothing would pass.
    record = initial_record();
    std::string error;
    ASSERT_TRUE(data_set_from_toml(text, "round.toml", &record.inputs, &error)) << error;
    // Comparing the two texts covers the written fields at once. The direct checks that follow
    // guard against a writer and a reader whose mistakes cancel out.
    EXPECT_EQ(data_set_to_toml(record.inputs), text);
    EXPECT_EQ(record.inputs.anim_speed, INT16_MIN);
    EXPECT_EQ(record.inputs.arrival_time[1], INT16_MAX);
}

TEST(DataSetText, FillsTheRecordAndLeftOutKeysKeepTheDemonstration) {
    SimulationRecord record = initial_record();
    std::string error;
    ASSERT_TRUE(data_set_from_toml(SMALL_SET, "small.toml", &record.inputs, &error)) << error;
    EXPECT_EQ(record.inputs.service_model, 3);
    EXPECT_EQ(record.inputs.population, 3);
    EXPECT_EQ(record.inputs.anim_speed, 0);
    // Four values are compared although the text gives three: the fourth (40 here, 43 and 6 in the
    // next two lists) is the demonstration's and lies beyond the population.
    EXPECT_EQ(first(record.inputs.arrival_time, 4), (std::vector<int16_t>{10, 20, 30, 40}));
    EXPECT_EQ(first(record.inputs.service_svr1, 4), (std::vector<int16_t>{3, 12, 3, 43}));
    EXPECT_EQ(first(record.inputs.service_svr2, 4), (std::vector<int16_t>{5, 7, 4, 6}));

    // Only the speed given: everything else is the demonstration's, whatever the record held.
    ASSERT_TRUE(data_set_from_toml("speed = 9\n", "speed.toml", &record.inputs, &error)) << error;
    // The record still held the small set before this call, yet service_svr2[0] below is 4 again,
    // not the small set's 5. So each read starts from the demonstration, not from what the record
    // happens to contain.
    EXPECT_EQ(record.inputs.anim_speed, 9);
    EXPECT_EQ(record.inputs.service_model, DEMO_SERVICE_MODEL);
    EXPECT_EQ(record.inputs.population, DEMO_POPULATION);
    EXPECT_EQ(record.inputs.arrival_time[29], 300);
    EXPECT_EQ(record.inputs.service_svr2[0], 4);

    // A smaller population takes the first values of the demonstration arrays.
    ASSERT_TRUE(data_set_from_toml("population = 2", "two.toml", &record.inputs, &error)) << error;
    // No list is given here, so none has to match the population. A list that is given must hold
    // exactly as many values as there are customers, or it is refused as in BAD_TEXTS.
    EXPECT_EQ(record.inputs.population, 2);
    // Comments may hold any character.
    ASSERT_TRUE(data_set_from_toml("# Exercice de f\u00e9vrier \u2013 \ufdbf\nspeed = 3 # \u00e9\n",
                                   "comment.toml", &record.inputs, &error))
        << error;
    EXPECT_EQ(record.inputs.anim_speed, 3);
    // Model 1 needs no second list of durations.
    ASSERT_TRUE(data_set_from_toml("model = 1\npopulation = 1\narrivals = [5]\nservice1 = [2]\n"
                                   "service2 = []\n",
                                   "one.toml", &record.inputs, &error))
        << error;
    // The empty list was accepted and the demonstration's 4 stays in place. Under model 2 the same
    // empty list with one customer is refused, as a row of BAD_TEXTS shows.
    EXPECT_EQ(record.inputs.service_svr2[0], 4);
}

// One text that must be refused, with a label for the failure report and the refusal expected.
struct BadText {
    const char* what;
    const char* text;
    // Only the start of the message: it is compared as a prefix, so a row may stop before a long
    // list of keys or before words that come from the TOML library.
    const char* error;
};

// Messages begin with name:line:column, both counted from 1. For a bad value the place is the
// value's: in "population = 31" the key takes 10 columns and " = " three more, so the column is
// 14. For an unknown key it is the key's. Columns count characters, not bytes. Where two problems
// could be named, the row fixes which one is: "model = 2" with a second "=" after population is
// reported at the stray sign. A new kind of refusal needs a row here.
const BadText BAD_TEXTS[] = {
    {"a syntax error", "model = 2\npopulation = = 3\n", "bad.toml:2:14: "},
    {"a wrong type", "model = \"two\"\n",
     "bad.toml:1:9: model must be a whole number, not a string"},
    {"a fraction", "speed = 1.5\n",
     "bad.toml:1:9: speed must be a whole number, not a number with a fraction"},
    {"an array for a number", "population = [1]\n",
     "bad.toml:1:14: population must be a whole number, not an array"},
    {"a model out of range", "model = 4\n", "bad.toml:1:9: model must be 1, 2 or 3, not 4"},
    {"a population out of range", "population = 31\n",
     "bad.toml:1:14: population must be 0 to 30, not 31"},
    {"a negative population", "population = -1\n",
     "bad.toml:1:14: population must be 0 to 30, not -1"},
    {"a speed out of range", "speed = 32768\n",
     "bad.toml:1:9: speed must be from -32768 to 32767, not 32768"},
    {"a time out of range",
     "population = 2\narrivals = [1, -32769]\nservice1 = [1, 1]\n"
     "service2 = [1, 1]\n",
     "bad.toml:2:16: arrival times must be from -32768 to 32767, not -32769"},
    {"a wrong type in an array", "population = 2\narrivals = [1, 2]\nservice1 = [1, \"x\"]\n",
     "bad.toml:3:16: service durations must be a whole number, not a string"},
    {"a number for an array", "arrivals = 5\n",
     "bad.toml:1:12: arrivals must be an array of arrival times, not a whole number"},
    {"too few values", "population = 3\narrivals = [10, 20]\n",
     "bad.toml:2:12: arrivals holds 2 values, but the population of 3 needs exactly 3 (too few)"},
    {"too many values", "population = 1\narrivals = [10]\nservice1 = [1, 2]\n",
     "bad.toml:3:12: service1 holds 2 values, but the population of 1 needs exactly 1 (too "
     "many)"},
    {"too few for the second station",
     "model = 2\npopulation = 1\narrivals = [10]\n"
     "service1 = [1]\nservice2 = []\n",
     "bad.toml:5:12: service2 holds 0 values, but the population of 1 needs exactly 1 (too few)"},
    {"an unknown key", "model = 1\nmodle = 2\n",
     "bad.toml:2:1: unknown key \"modle\" (the keys are model, population, speed, arrivals, "
     "service1 and service2)"},
    {"an unknown key with control characters", "\"\\u001b[2J\\u0007\" = 1\n",
     "bad.toml:1:1: unknown key \"\\x1B[2J\\x07\" (the keys"},
    {"a long unknown key", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa = 1\n",
     "bad.toml:1:1: unknown key \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" (the keys"},
    {"a table", "[model]\nx = 1\n", "bad.toml:1:1: model must be a whole number, not a table"},
    {"an empty file", "", "bad.toml:1:1: no data set in the file (it is empty)"},
    {"only comments", "# nothing\n\n",
     "bad.toml:1:1: no data set in the file (it holds only comments)"},
    {"only blanks", " \n\t\n", "bad.toml:1:1: no data set in the file (it is empty)"},
    {"bytes that are not UTF-8", "model = 1 # \xff\n", "bad.toml:1:"},
    // toml++ 3.3 tests such characters for white space through an unreachable branch.
    {"a key that is not ASCII", "mod\u00e9l = 1\n",
     "bad.toml:1:4: only a comment may hold characters that are not ASCII"},
    {"a value that is not ASCII", "population = 2\narrivals = [1, \ufdbf]\n",
     "bad.toml:2:16: only a comment may hold characters that are not ASCII"},
    {"a string that is not ASCII", "speed = \"f\u00e2st # \u00e9\"\n",
     "bad.toml:1:11: only a comment may hold characters that are not ASCII"},
    // A file that is no data set is named in plain words, with a guess at what it is.
    {"a CSV file", "customer,arrival,service\n1,10,3\n",
     "bad.toml:1:9: this is not a Waitline data set (a CSV file?)"},
    {"an HTML file", "<!DOCTYPE html>\n<html>\n",
     "bad.toml:1:1: this is not a Waitline data set (an HTML or XML file?)"},
    {"a JSON file", "{\"model\": 1}\n",
     "bad.toml:1:1: this is not a Waitline data set (a JSON file?)"},
    {"text that is no data set", "Dear students\nthe lab is on Monday.\n",
     "bad.toml:1:6: this is not a Waitline data set (its lines read \"key = value\"; the TOML "
     "reader says: "},
    // The common slips of a file that is a data set, in its own terms.
    {"a key given twice", "model = 1\nmodel = 2\n", "bad.toml:2:9: model is given twice"},
    {"a list left open", "population = 2\narrivals = [5, 9\nservice1 = [2, 3]\n",
     "bad.toml:3:1: the list of arrivals is not closed: ] is missing"},
    {"a list left open at the end", "population = 2\narrivals = [5,\n  9\n# the end\n",
     "bad.toml:4:11: the list of arrivals is not closed: ] is missing"},
    {"no value", "population =\narrivals = []\n", "bad.toml:1:13: population has no value"},
    {"no value at the end", "model = 1\npopulation = # 3\n",
     "bad.toml:2:14: population has no value"},
    {"no \"=\"", "population 3\n", "bad.toml:1:12: \"=\" is missing after population"},
    {"two commas", "arrivals = [1, 2,, 3]\n",
     "bad.toml:1:18: a value is missing before this comma in the list of arrivals"},
    {"no comma", "population = 2\nservice1 = [1 2]\n",
     "bad.toml:2:15: a comma is missing between two values in the list of service1"},
    {"a value that is no number", "model = 2\npopulation = = 3\n",
     "bad.toml:2:14: the value of population is not a whole number"},
    {"a value in a list that is no number", "population = 2\narrivals = [1,\n x2]\n",
     "bad.toml:3:2: a value in the list of arrivals is not a whole number"},
    {"two values", "population = 3 4\n",
     "bad.toml:1:16: more follows the value of population on its line"},
    {"a slip with no plain sentence", "speed = \"fast\n",
     "bad.toml:1:14: this line does not read \"key = value\" (the TOML reader says: Error while "
     "parsing string"},
    // One rule for text in both editions: UTF-8 only, also in a comment.
    {"a Latin-1 byte in a comment", "# f\xe9vrier\nmodel = 1\n",
     "bad.toml:1:4: this is not UTF-8 text (a Latin-1 or Windows file? save it as UTF-8)"},
    {"a cut UTF-8 character in a comment", "model = 1 # \xc3",
     "bad.toml:1:13: this is not UTF-8 text"},
    // A multi-line string may end in one or two quotes of its own before the closing three: the
    // "#" after it is a string's, not a comment's.
    {"a character that is not ASCII after a string that ends in quotes",
     "speed = ['''x'''', '#' \u00e9]\n",
     "bad.toml:1:24: only a comment may hold characters that are not ASCII"},
    {"a character that is not ASCII after a basic string that ends in quotes",
     "speed = [\"\"\"x\"\"\"\", \"#\" \u00e9]\n",
     "bad.toml:1:24: only a comment may hold characters that are not ASCII"},
    {"a byte-order mark after the start", "model = 1\n\xEF\xBB\xBFspeed = 2\n",
     "bad.toml:2:1: only a comment may hold characters that are not ASCII"},
    {"an unknown key with C1 controls", "\"\\u009b2J\\u0085\" = 1\n",
     "bad.toml:1:1: unknown key \"\\u009B2J\\u0085\" (the keys"},
};

TEST(DataSetText, RefusesABadTextAndLeavesTheRecordAlone) {
    for (const BadText& bad : BAD_TEXTS) {
        SCOPED_TRACE(bad.what);
        SimulationRecord record = initial_record();
        // No text in the table sets a population of 7, so the number can only survive if the
        // reader wrote nothing. Several rows give a valid population before their mistake, which
        // shows that values are not stored as they are met but only once the whole text is
        // accepted.
        record.inputs.population = 7;
        std::string error;
        bool accepted = data_set_from_toml(bad.text, "bad.toml", &record.inputs, &error);
        EXPECT_FALSE(accepted);
        // Cuts the message to the length of the expected start. If the message is shorter, substr
        // returns all of it and the comparison fails without throwing.
        EXPECT_EQ(error.substr(0, std::strlen(bad.error)), bad.error) << error;
        EXPECT_EQ(record.inputs.population, 7) << "the record is untouched";
    }
}

TEST(DataSetText, SkipsALeadingByteOrderMark) {
    SimulationRecord record = initial_record();
    std::string error;
    ASSERT_TRUE(data_set_from_toml("\xEF\xBB\xBF# Excel's UTF-8\nmodel = 1\npopulation = 1\n"
                                   "arrivals = [5]\nservice1 = [2]\n",
                                   "bom.toml", &record.inputs, &error))
        << error;
    EXPECT_EQ(record.inputs.population, 1);
    // Places on the first line are counted without the mark.
    EXPECT_FALSE(data_set_from_toml("\xEF\xBB\xBFmodel = 4\n", "bom.toml", &record.inputs, &error));
    EXPECT_EQ(error, "bom.toml:1:9: model must be 1, 2 or 3, not 4");
}

// A file name on a POSIX system may hold nearly any byte, so it is escaped like the rest of a
// message. Here the escape and bell characters, a C1 control and a stray byte are spelled out,
// while the valid two-byte letter before ".toml" stays as it is.
TEST(DataSetText, EscapesControlCharactersOfTheNameInARefusal) {
    SimulationRecord record = initial_record();
    std::string error;
    EXPECT_FALSE(data_set_from_toml("model = 4\n", "a\x1b]0;x\x07\xc2\x9b\xff\xc3\xa9.toml",
                                    &record.inputs, &error));
    EXPECT_EQ(error,
              "a\\x1B]0;x\\x07\\u009B\\xFF\xc3\xa9.toml:1:9: model must be 1, 2 or 3, not 4");
}

struct PrintableCase {
    const char* text;
    const char* shown;
};

TEST(Printable, EscapesC0AndC1ControlsAndStrayBytesOnly) {
    // The invalid sequences cover an overlong form, a surrogate, a value above U+10FFFF and a
    // character cut at the end of the text. In each of them every byte is escaped on its own, so
    // nothing is dropped.
    const PrintableCase cases[] = {
        {"plain text", "plain text"},
        {"tab\tand\x1b[2J\x7f", "tab\\x09and\\x1B[2J\\x7F"},
        {"C1 \xc2\x85 \xc2\x9b \xc2\x9f, then \xc2\xa0",
         "C1 \\u0085 \\u009B \\u009F, then \xc2\xa0"},
        {"f\xe9vrier", "f\\xE9vrier"},  // Latin-1
        {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80",
         "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"},
        {"\xe2\x80\x93 \xf0\x9f\x98\x80", "\xe2\x80\x93 \xf0\x9f\x98\x80"},  // en dash, emoji
        {"cut \xe2\x80", "cut \\xE2\\x80"},
    };
    for (const PrintableCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(printable(c.text), c.shown);
        // A backslash is not escaped itself, so a second pass finds only plain ASCII and changes
        // nothing. Text may therefore be escaped again when it is built into a larger message.
        EXPECT_EQ(printable(printable(c.text)), c.shown) << "escaped once only";
    }
    // The second argument caps the length: three characters are kept and the dots are added on top
    // of them.
    EXPECT_EQ(printable("abcdef", 3), "abc...");
}

// ---- files --------------------------------------------------------------------------------

TEST(DataSetFile, SavesAtomicallyAndLoadsBack) {
    TempFolder folder;
    const std::string path = folder.file("lab.toml");
    SimulationRecord record = initial_record();
    std::string error;
    // Nothing has been saved yet. A file that does not exist is reported as missing, not as
    // refused, so a caller can tell a first run from a bad file.
    EXPECT_EQ(data_set_load(path, &record.inputs, &error), LoadResult::missing);
    record.inputs.population = 4;
    record.inputs.service_model = 1;
    ASSERT_TRUE(data_set_save(path, record.inputs, &error)) << error;
    EXPECT_EQ(read_whole_file(path), data_set_to_toml(record.inputs));

    // The mode is changed between two saves because a file put in place by a rename brings its own
    // mode with it. The second save has to carry 0640 over from the file it replaces.
    chmod(path.c_str(), 0640);
    record.inputs.population = 5;
    ASSERT_TRUE(data_set_save(path, record.inputs, &error)) << error;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "an existing file keeps its permissions";
    // ls -A also lists names that begin with a dot, so a hidden temporary file would make the
    // output differ from lab.toml and the test command fail. The folder's path stands in single
    // quotes for the shell.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + folder.path + "')\" = lab.toml").c_str()), 0)
        << "no temporary file is left behind";

    // Back to the starting values, so that the 5 and the 1 checked below can only come from the
    // file.
    record = initial_record();
    EXPECT_EQ(data_set_load(path, &record.inputs, &error), LoadResult::loaded) << error;
    EXPECT_EQ(record.inputs.population, 5);
    EXPECT_EQ(record.inputs.service_model, 1);
}

TEST(DataSetFile, RefusesBadFilesWithTheFileNamed) {
    TempFolder folder;
    const std::string bad = folder.file("bad.toml");
    write_whole_file(bad, "model = 1\nspeed = \"fast\"\n");
    const std::string empty = folder.file("empty.toml");
    write_whole_file(empty, "");
    // The content is a valid set, so its refusal can come only from the permissions taken away
    // below.
    const std::string unreadable = folder.file("unreadable.toml");
    write_whole_file(unreadable, SMALL_SET);
    chmod(unreadable.c_str(), 0);
    const std::string link = folder.file("link.toml");
    // The link leads to the bad file. Had it been followed, the message would complain about
    // speed; the expected one names the link itself, so the kind of file is settled before its
    // text is read.
    symlink(bad.c_str(), link.c_str());
    const std::string fifo = folder.file("fifo.toml");
    // Nobody writes to this FIFO. A plain open for reading would wait for a writer for ever, so
    // the load has to recognise the FIFO without blocking.
    mkfifo(fifo.c_str(), 0644);

    struct Case {
        std::string path;
        std::string error;
    };
    // Messages begin with the path. A line and column follow only when the text itself is at
    // fault, not when the file cannot be used at all.
    const Case cases[] = {
        {bad, bad + ":2:9: speed must be a whole number, not a string"},
        {empty, empty + ":1:1: no data set in the file (it is empty)"},
        {unreadable, unreadable + ": cannot be read: Permission denied"},
        {folder.path, folder.path + ": is a folder, not a data-set file"},
        {link, link + ": is a symbolic link, not a regular file"},
        {fifo, fifo + ": is not a regular file (a FIFO or a device)"},
        {"/dev/null", "/dev/null: is not a regular file (a FIFO or a device)"},
    };
    // Root reads any file: the unreadable one is read as another user.
    const bool root = geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SimulationRecord record = initial_record();
        record.inputs.population = 7;
        std::string error;
        const bool as_other_user = root && c.path == unreadable;
        if (as_other_user) {
            // Only the effective user changes; the real user stays root, which is what lets
            // seteuid(0) below switch back.
            ASSERT_EQ(seteuid(65534), 0);
        }
        // The result is kept and checked only after the switch back, so the other rows and the
        // clean-up of the folder do not run as the other user.
        LoadResult result = data_set_load(c.path, &record.inputs, &error);
        if (as_other_user) {
            ASSERT_EQ(seteuid(0), 0);
        }
        EXPECT_EQ(result, LoadResult::refused);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(record.inputs.population, 7);
    }
    EXPECT_EQ(read_whole_file(bad), "model = 1\nspeed = \"fast\"\n")
        << "a refused file is untouched";
}

TEST(DataSetFile, AUseThatOnlyReadsFollowsALinkAndReadsAFifoOrAPipe) {
    TempFolder folder;
    const std::string set = folder.file("set.toml");
    write_whole_file(set, SMALL_SET);
    const std::string link = folder.file("link.toml");
    // The target is relative, so it is resolved from the folder that holds the link, not from the
    // working directory of the test.
    ASSERT_EQ(symlink("set.toml", link.c_str()), 0);
    const std::string dangling = folder.file("dangling.toml");
    ASSERT_EQ(symlink("gone.toml", dangling.c_str()), 0);
    const std::string fifo = folder.file("fifo.toml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string large = folder.file("large.toml");
    // One byte above the cap. The content is a single long comment, so without the size check it
    // would be refused for holding only comments, in other words.
    write_whole_file(large, std::string(DATA_SET_MAX_BYTES + 1, '#'));

    // A link to the data set and a FIFO that a writer fills are read as the file is.
    std::string error;
    SimulationRecord record = initial_record();
    ASSERT_EQ(data_set_read(link, &record.inputs, &error), LoadResult::loaded) << error;
    EXPECT_EQ(record.inputs.population, 3);
    // Opening a FIFO waits until the other end is opened too, so a single process that wrote and
    // then read would hang. The child writes while this process reads.
    pid_t writer = fork();
    if (writer == 0) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // it. The reader needs that close to see the end of the data.
        std::ofstream(fifo, std::ios::binary) << SMALL_SET;
        // _exit leaves at once: the child runs no destructors, so not the folder's either, does
        // not flush output buffers copied from the parent, and does not go on to the remaining
        // tests.
        _exit(0);
    }
    record = initial_record();
    // EXPECT rather than ASSERT, so that a failure still reaches waitpid and the child is
    // collected.
    EXPECT_EQ(data_set_read(fifo, &record.inputs, &error), LoadResult::loaded) << error;
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(record.inputs.population, 3);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // The set is under 200 bytes and fits in the pipe's buffer, so the write finishes although
    // nobody is reading yet.
    ASSERT_EQ(write(pipe_ends[1], SMALL_SET, std::strlen(SMALL_SET)),
              static_cast<ssize_t>(std::strlen(SMALL_SET)));
    // A reader sees the end of a pipe only when every write end is closed. Left open, this one
    // would make the read below wait for ever.
    close(pipe_ends[1]);
    record = initial_record();
    // The path names a descriptor this process already holds, so the read end must stay open until
    // the call returns.
    EXPECT_EQ(data_set_read("/dev/fd/" + std::to_string(pipe_ends[0]), &record.inputs, &error),
              LoadResult::loaded)
        << error;
    close(pipe_ends[0]);
    EXPECT_EQ(record.inputs.population, 3);

    // The interactive session, which replaces its file, still takes a regular file only.
    EXPECT_EQ(data_set_load(link, &record.inputs, &error), LoadResult::refused);
    EXPECT_EQ(error, link + ": is a symbolic link, not a regular file");

    struct Case {
        std::string path;
        LoadResult result;
        std::string error;
    };
    // /dev/null is read here and found empty, while data_set_load refuses it for its kind.
    // /dev/zero has no end and no useful size to ask for, so the cap has to be applied while bytes
    // are being read. A link whose target is gone counts as missing, with no message.
    const Case cases[] = {
        {dangling, LoadResult::missing, ""},
        {folder.path, LoadResult::refused, folder.path + ": is a folder, not a data-set file"},
        {"/dev/null", LoadResult::refused, "/dev/null:1:1: no data set in the file (it is empty)"},
        // The size cap holds for a file and for a device that never ends, in one wording.
        {large, LoadResult::refused,
         large + ": is too large to be a data set (1048576 bytes at most)"},
        {"/dev/zero", LoadResult::refused,
         "/dev/zero: is too large to be a data set (1048576 bytes at most)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The string still holds the refusal of the link. The first row expects an empty message,
        // so a leftover would fail it.
        error.clear();
        EXPECT_EQ(data_set_read(c.path, &record.inputs, &error), c.result);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(data_set_load(large, &record.inputs, &error), LoadResult::refused);
    EXPECT_EQ(error, large + ": is too large to be a data set (1048576 bytes at most)");
}

TEST(DataSetFile, SaveRefusesWhatIsNotARegularFile) {
    TempFolder folder;
    const std::string target = folder.file("target.toml");
    // The text is not a data set, so any write that went through the link would show in the check
    // at the end.
    write_whole_file(target, "kept\n");
    const std::string link = folder.file("link.toml");
    symlink(target.c_str(), link.c_str());
    const std::string fifo = folder.file("fifo.toml");
    mkfifo(fifo.c_str(), 0644);
    SimulationRecord record = initial_record();
    std::string error;
    EXPECT_FALSE(data_set_save(link, record.inputs, &error));
    EXPECT_EQ(error, link + ": is a symbolic link, not a regular file: not written");
    EXPECT_FALSE(data_set_save(fifo, record.inputs, &error));
    EXPECT_EQ(error, fifo + ": is not a regular file: not written");
    EXPECT_FALSE(data_set_save(folder.path, record.inputs, &error));
    // A folder missing from the path is not created; the system's own reason ends the message.
    EXPECT_FALSE(data_set_save(folder.file("no-such-folder/lab.toml"), record.inputs, &error));
    EXPECT_EQ(error, folder.file("no-such-folder/lab.toml") +
                         ": cannot be written: No such file or directory");
    EXPECT_EQ(read_whole_file(target), "kept\n");
    struct stat info;
    // lstat describes the link itself. stat would follow it, report the target as a regular file,
    // and miss a link that had been replaced.
    EXPECT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is left as it was";
}

}  // namespace
