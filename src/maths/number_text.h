// Numbers to and from text as std::to_chars and std::from_chars write and read them, also where
// the standard library lacks them for doubles (the web build's): the shortest text that reads
// back as the value, and a strict reading of a decimal number. Reads and writes no shared state.
#pragma once

#include <charconv>
#include <string>

namespace waitline {

// A double written with a printf format that takes it alone ("%.6f", "%.17g"), or a precision
// and then it ("%.*f").
std::string printed(const char* format, double value);
std::string printed(const char* format, int precision, double value);

// The shortest text that reads back as the value, as std::to_chars(first, last, value) writes
// it: the fewer characters of fixed and scientific notation, fixed on a tie ("0.25", "1e+06").
std::string number_text(double value);

// Reads a double at the front of [first, last) as std::from_chars(first, last, value) does in
// its general format: an optional "-", digits with an optional point and exponent (or inf or
// nan); no blank, no "+", no hexadecimal. `ptr` is where the number ends (first for none), `ec`
// is std::errc::invalid_argument for none and std::errc::result_out_of_range for a number
// beyond a double's range.
std::from_chars_result number_from_chars(const char* first, const char* last, double& value);

}  // namespace waitline
