// The option tables of the command line's forms: one row per option, each option declared once
// (its name, its kind, its range, its default and its meaning). The form's parser (FormParser,
// batch/command_line.h) reads its form's table to declare the options, to read and range-check
// the numbers and word their refusals, and to make the form's usage line, the ranges of its
// --help paragraph and the listing the manual page is checked against. Pure data and pure
// functions; no state.
//
// To add an option to a form: add its row to the form's table (STEADY_OPTIONS in
// batch/steady_form.h, SOLVE_OPTIONS in batch/solve.h, GENERATE_OPTIONS in
// batch/generate_form.h, and so on), at the place its usage shows it; say its range in the form's
// --help paragraph (`COMMAND_FORMS` in batch/command_line.cpp) as "{--name}", which --help
// expands to the row's range ("1 to 1000"), and its default as "{=--name}"; then read it in the
// form with `parser.whole(name, &value)`, `parser.real(name, &value)`, `parser.text(name)` or
// `parser.on(name)`. The parser refuses anything out of the row's range, in the same words as
// --help states it, and names the option everywhere else (unknown to other forms, "goes with").
//   - A list of numbers ("--priorities 1,2,3"): a `text` row carrying the range of each number;
//     the form splits the text and checks each part with `parser.real_part(name, part, &v)` (or
//     `whole_part`), which refuses a part in the row's words.
//   - A distribution name with a parameter ("--arrivals erlang:3"): a `text` row whose range is
//     the parameter's; the form reads the name itself and checks the parameter with
//     `whole_part` or `real_part`.
//   - A word in place of a number ("--warm-up auto"): give the row its `word`; `parser.is_word
//     (name)` says whether the word was given, and the range's words end "or auto" in the help
//     and in every refusal of a number.
// To add a form: give it a table (an empty one if it has no options) and a row in
// `COMMAND_FORMS` that names it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace waitline {

enum class OptionKind {
    flag,   // on when given; takes no value
    file,   // the form's FILE: an argument without a name (its row's name is "FILE")
    path,   // a file name after the option (--svg FILE); an empty name is refused
    text,   // a value the form reads itself (a range, a list, a name with a parameter)
    whole,  // a whole number within the range
    seed,   // a whole number from 0 to 2^64 - 1
    real,   // a decimal number within the range (never nan or inf)
};

// A range of numbers, as typed ("0.000001"). A bound of words ("the servers") is one the form
// works out and gives when it reads the number. "" is no bound.
struct OptionRange {
    const char* least = "";
    const char* most = "";
    bool above = false;  // the least itself is out of range
    bool below = false;  // the most itself is out of range
};

struct OptionRow {
    const char* name;        // "--servers"; "FILE" for the form's file
    OptionKind kind;         //
    const char* value_name;  // in the usage ("N"); "" for a flag or FILE
    OptionRange range;       // of a number (and of each number of a text that holds some)
    const char* fallback;    // the default: a number as typed ("10"), or words ("C/10",
                             // "every core") for one the form works out; "" none
    const char* meaning;     // what it is ("the arrival rate")
    const char* unit = "";   // what a real number is counted in, named in brackets by its
                             // refusal ("per unit of time"); without one, the meaning is named
    bool required = false;   // the form needs it (shown without brackets in the usage)
    bool new_line = false;   // the usage starts a new line before it
    bool paired = false;     // shares its usage brackets with the next row
    const char* word = "";   // a word taken in place of a number ("auto"), or ""
};

using OptionTable = std::span<const OptionRow>;

// The row of `name` in `table`, or null.
const OptionRow* option_row(OptionTable table, std::string_view name);

// The range as --help and the manual state it: "1 to 1000", "above 0", "above 0 and below 1",
// "0 or more"; "" for a row without a range. A bound given by the form replaces the row's.
std::string range_words(const OptionRange& range, const char* word = "");
std::string range_words(const OptionRow& row);

// The refusal of `text` as a value of `row`: "--servers must be a whole number from 1 to 1000,
// not \"0\"", "--lambda must be a number above 0 (the arrival rate), not \"x\"".
std::string option_refusal(const OptionRow& row, const OptionRange& range, const std::string& text);

// The form's part of the usage, after "waitline " ("--report [--ascii] FILE\n"); a line that
// goes on starts with blanks.
std::string usage_lines(const char* form_option, OptionTable table);

}  // namespace waitline
