// --json of the forms: a document a JSON library reads, holding what the CSV holds, in its order.
#include "batch/json_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

// Each of the CSV's rows is the array's object of the same place, column by column: an empty
// field null, a number the same double, any other text the same string.
void expect_rows_equal(const std::string& csv, const Json& array, const char* flag = "") {
    // The first row is the header, so row r of the CSV stands against array[r - 1], and an empty
    // array still needs the header row. A failed ASSERT leaves this helper only: the calling test
    // goes on to its next check.
    const std::vector<std::vector<std::string>> rows = csv_rows(csv);
    ASSERT_EQ(array.size() + 1, rows.size());
    const std::vector<std::string>& header = rows[0];
    for (size_t r = 1; r < rows.size(); r++) {
        const Json& object = array[r - 1];
        std::vector<std::string> keys;
        // The keys are gathered in the document's own order, so that the comparison below can hold
        // them to the CSV's column order. An object may have more keys than the CSV has columns,
        // but the extra ones must come after the shared ones.
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        ASSERT_GE(keys.size(), header.size());
        for (size_t c = 0; c < header.size(); c++) {
            SCOPED_TRACE(header[c] + " of row " + std::to_string(r));
            EXPECT_EQ(keys[c], header[c]) << "the CSV's order";
            // A row shorter than the header counts as having empty fields at its end, so null is
            // expected there rather than a read past the row.
            const std::string& field = c < rows[r].size() ? rows[r][c] : "";
            const Json& value = object[header[c]];
            // The flag column is judged before the other kinds: there the JSON holds true or
            // false, and an empty field means false, not null.
            if (header[c] == flag) {
                EXPECT_EQ(value, Json(field == "1"));
            } else if (field.empty()) {
                EXPECT_TRUE(value.is_null());
            } else if (value.is_number()) {
                // Compared as doubles, not as text, since the two formats may write the same
                // number differently.
                EXPECT_EQ(value.get<double>(), std::strtod(field.c_str(), nullptr));
            } else {
                EXPECT_EQ(value, Json(field));
            }
        }
    }
}

// The version is the word after "waitline ", which is 9 characters long. From "waitline 1.2" and a
// newline, the search from place 9 stops at 12, and 12 - 9 = 3 characters are taken.
std::string version_said() {
    const std::string out = run_line("--version").out;
    return out.substr(std::string("waitline ").size(), out.find_first_of("\n ", 9) - 9);
}

TEST(JsonOutput, EachFormsDocumentHoldsItsCsv) {
    const std::string example = std::string(WAITLINE_SOURCE_DIR) + "/docs/example.toml";
    // One command line without its output option. The array is the document's key for the list
    // that matches the CSV's rows, and the flag is the column that the CSV writes as 1 and the
    // JSON as true.
    struct Case {
        const char* form;
        std::string line;
        const char* array;
        const char* flag;
    };
    const Case cases[] = {
        {"steady", "--steady --model 1 --lambda 0.6 --mu 1 --customers 2000 --seed 4", "measures",
         ""},
        {"steady", "--steady --model 2 --lambda 1.2 --mu 1 --customers 2000 --seed 4", "measures",
         ""},
        {"solve", "--solve --lambda 2 --mu 1.5 --servers 1:4:1 --server-cost 5 --waiting-cost 3",
         "rows", "cheapest"},
        {"figures", "--figures " + example, "measures", ""},
        {"fit", "--fit " + example, "series", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The form is run twice, once for each format, so the simulated lines fix their seed:
        // without it the two runs could draw different numbers and the rows would not agree.
        const CommandOutput csv = run_line(c.line + " --csv");
        const CommandOutput json = run_line(c.line + " --json");
        ASSERT_EQ(json.status, EXIT_DONE) << json.err;
        const Json document = Json::parse(json.out);
        EXPECT_EQ(document["form"], c.form);
        EXPECT_EQ(document["version"], version_said());
        // The place of the key is checked as well as its value: a reader meets the form's name
        // before anything else.
        EXPECT_EQ(document.begin().key(), "form");
        expect_rows_equal(csv.out, document[c.array], c.flag);
        // --json with --csv: refused, nothing run.
        const CommandOutput both = run_line(c.line + " --json --csv");
        EXPECT_EQ(both.status, EXIT_BAD_INPUT);
        EXPECT_EQ(both.err, "waitline: --json and --csv: give one of them\n");
        EXPECT_EQ(both.out, "");
    }
}

// One run with most options left out shows which inputs carry a default, such as mu_2, and which
// are null. Two further runs cover the cases that do not settle.
TEST(JsonOutput, SteadyCarriesItsInputsTheRunAndWhetherItSettled) {
    const CommandOutput out = run_line(
        "--steady --model 1 --lambda 0.6 --mu 1 --customers 2000 --replications 3 --seed 4 "
        "--json");
    // The shortest text that reads back: 0.6, never 0.59999999999999998.
    EXPECT_NE(out.out.find("\"lambda\": 0.6,"), std::string::npos) << out.out;
    const Json d = Json::parse(out.out);
    const Json inputs = d["inputs"];
    EXPECT_EQ(inputs["lambda"], 0.6);
    EXPECT_EQ(inputs["mu_2"], 1.0);  // by default mu
    // No warm-up is given on the line: 200 is a tenth of its 2000 customers.
    EXPECT_EQ(inputs["warm_up"], 200.0);
    EXPECT_EQ(inputs["max_customers"], 1e11);
    // An option that was not given and has no value to report is present as null, so a reader can
    // tell it from a misspelt key.
    EXPECT_TRUE(inputs["capacity"].is_null());
    EXPECT_TRUE(inputs["svg"].is_null());
    EXPECT_EQ(inputs["json"], true);
    EXPECT_EQ(d["seed"], 4.0);
    EXPECT_EQ(d["replications"], 3.0);
    EXPECT_EQ(d["warm_up"], 200.0);
    EXPECT_EQ(d["customers"], 2000.0);
    EXPECT_EQ(d["settled"], true);
    // The formula key must be there even when a measure has none, so that the objects keep one
    // shape.
    for (const Json& m : d["measures"]) {
        EXPECT_TRUE(m.contains("formula"));
        EXPECT_TRUE(m["formula"].is_null() || m["formula"].is_string());
    }
    // The order of the top-level keys is part of what is promised, so the whole list is compared,
    // not just its members.
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"form", "version", "inputs", "seed", "replications",
                                              "warm_up", "customers", "measures", "settled"}));
    // Too short to settle, and a warm-up chosen: "auto" as given, the warm-up used beside it.
    const Json short_run = Json::parse(
        run_line("--steady --model 1 --lambda 0.99 --mu 1 --customers 1000 --warm-up auto --seed 4 "
                 "--json")
            .out);
    // At a utilisation of 0.99 the queue changes very slowly, and 1000 customers are too few for
    // it to settle.
    EXPECT_EQ(short_run["settled"], false);
    EXPECT_EQ(short_run["inputs"]["warm_up"], "auto");
    EXPECT_TRUE(short_run["warm_up"].is_number());
    // No steady state: the textbook figures are null.
    const Json unsteady = Json::parse(
        run_line("--steady --model 1 --lambda 2 --mu 1 --customers 100 --seed 4 --json").out);
    // Customers arrive twice as fast as one server can serve them, so the line grows without end
    // and no run length would settle it.
    EXPECT_EQ(unsteady["settled"], false);
    EXPECT_TRUE(unsteady["measures"][0]["steady_state"].is_null());
}

TEST(JsonOutput, NumbersReadBackExactlyInTheirShortestText) {
    // The seed is fixed so that a failure comes back with the same values.
    std::mt19937_64 engine(5);
    Json values = Json::array();
    std::vector<double> expected;
    for (int i = 0; i < 2000; i++) {
        // Random bit patterns, unlike random numbers from a range, reach exponents of every size
        // and both signs. Patterns that are infinite or not a number are passed over, as JSON has
        // no number for them.
        const uint64_t bits = engine();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        values.push_back(value);
        expected.push_back(value);
    }
    // Edge values in a known order: short decimals, numbers below the normal range down to the
    // smallest double, and minus zero. As -0.0 equals 0.0 when compared, only the text check below
    // sees its sign.
    for (double v : {0.1, 0.6, 1e-320, 1e300, -0.0, 5e-324, 123456789012345680.0}) {
        values.push_back(v);
        expected.push_back(v);
    }
    // NaN goes in last and is left out of the expected list, hence the one extra element in the
    // size check and the null at the end.
    values.push_back(NAN);
    const std::string text = json_text(values, true);
    const Json back = Json::parse(text);
    ASSERT_EQ(back.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(back[i].get<double>(), expected[i]);
    EXPECT_TRUE(back.back().is_null());
    EXPECT_NE(text.find(",0.1,0.6,1e-320,1e+300,-0,5e-324,123456789012345680,null]"),
              std::string::npos)
        << text.substr(text.size() - 80);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
}

// A file's name may hold any bytes: quotes, controls and bytes of no UTF-8 character.
TEST(JsonOutput, StringsAreEscapedAndTheDocumentStaysUtf8) {
    Json document = Json::object();
    // Valid characters of two, three and four bytes, which must come back unchanged.
    document["plain"] = "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80";
    document["escaped"] = "a \"b\" \\ c\n\t\x01";
    // The length is given as 11 bytes: a lone ff, the overlong pair c0 af, a surrogate written as
    // ed a0 80, and a character cut short after e2 86. Each bad byte becomes one replacement
    // character, so the groups give 1 + 2, 3 and 2 of them, and x, y and z survive.
    document["bad"] = std::string("x\xff\xc0\xafy\xed\xa0\x80z\xe2\x86", 11);
    const Json back = Json::parse(json_text(document));  // the library refuses bad UTF-8
    EXPECT_EQ(back["plain"], document["plain"]);
    EXPECT_EQ(back["escaped"], document["escaped"]);
    EXPECT_EQ(back["bad"].get<std::string>(),
              std::string("x\ufffd\ufffd\ufffdy\ufffd\ufffd\ufffdz\ufffd\ufffd"));
}

}  // namespace
