// The data-set format: the inputs of a run, the record's RecordInputs (model, population, speed,
// arrival times, the two lists of durations), as a TOML text and back. Pure: no file, no
// console, no shared state. Both editions read through it, so a text means the same to the
// terminal and to the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/record.h"

namespace waitline {

// The keys of a data set, in the order they are written.
constexpr const char* KEY_MODEL = "model";
constexpr const char* KEY_POPULATION = "population";
constexpr const char* KEY_SPEED = "speed";
constexpr const char* KEY_ARRIVALS = "arrivals";
constexpr const char* KEY_SERVICE1 = "service1";
constexpr const char* KEY_SERVICE2 = "service2";

// Texts larger than this are not data sets (a full one is under 2 KiB).
constexpr long DATA_SET_MAX_BYTES = 1 << 20;
// The line a data set written by the program begins with.
constexpr const char* DATA_SET_FIRST_LINE = "# Waitline data set";

// The text of a data set in the one layout written: `comment` (without "# ", may be empty) goes
// on a line of its own under the first line; the arrays hold the customers taking part (the
// population, kept within 0 to 30).
std::string format_data_set(const RecordInputs& inputs, std::string_view comment = {});

// What is wrong with a text, and where (line and column from 1, in characters).
struct DataSetProblem {
    unsigned line = 0;
    unsigned column = 0;
    std::string what;  // a sentence in plain words, its outside text escaped
};

// Reads a data set: every value is checked as the prompts check them, arrays hold exactly
// `population` values (service2 only when present or the model uses it), a key left out keeps
// its demonstration value (the record's at program start), an unknown key is a problem. Text must
// be UTF-8 (a leading byte-order mark is skipped) and only a comment may hold characters that are
// not ASCII. On success `inputs` holds the result and true is returned; otherwise `inputs` is
// untouched and `problem` (when not null) says why.
bool parse_data_set(std::string_view text, RecordInputs* inputs, DataSetProblem* problem);

// The first place where a text is not UTF-8, or holds a character that is not ASCII outside a
// comment, which no TOML text of Waitline's needs and toml++ must not see (see the source);
// false where there is none. A leading byte-order mark must be removed beforehand.
bool toml_text_problem(std::string_view text, DataSetProblem* problem);

// The problem as both editions say it: "NAME:LINE:COLUMN: what is wrong", NAME escaped.
std::string located_problem(const std::string& name, const DataSetProblem& problem);

}  // namespace waitline
