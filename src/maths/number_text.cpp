// Numbers to and from text with printf and strtod, which every C library has: the same code
// wherever the program is built.
#include "maths/number_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace waitline {

namespace {

// Whether the text begins as std::from_chars reads a number and strtod does too: no blank, no
// "+" and no other sign, then a digit, a point or a letter (of inf or nan).
bool begins_a_number(const char* p, const char* last) {
    if (p != last && *p == '-') p++;
    return p != last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' ||
                         std::isalpha(static_cast<unsigned char>(*p)));
}

// Where strtod is to stop reading: std::from_chars reads a hexadecimal "0x..." as its 0 alone.
const char* reading_end(const char* first, const char* last) {
    const char* p = first != last && *first == '-' ? first + 1 : first;
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return p + 1;
    return last;
}

}  // namespace

std::string printed(const char* format, int precision, double value) {
    char text[400];  // room for any double written in full ("%.0f" of 1e308)
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

std::string printed(const char* format, double value) {
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string number_text(double value) {
    if (!std::isfinite(value)) return printed("%.*g", 1, value);
    // The fewest significant digits that read back as the value, in scientific notation...
    std::string scientific;
    int digits = 1;
    for (; digits < 17; digits++) {
        scientific = printed("%.*e", digits - 1, value);
        if (std::strtod(scientific.c_str(), nullptr) == value) break;
    }
    if (digits == 17) scientific = printed("%.*e", 16, value);
    // ...then the same digits in fixed notation; the shorter of the two, fixed on a tie.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    const std::string fixed = printed("%.*f", std::max(0, digits - 1 - exponent), value);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::from_chars_result number_from_chars(const char* first, const char* last, double& value) {
    if (!begins_a_number(first, last)) return {first, std::errc::invalid_argument};
    const std::string copy(first, reading_end(first, last));
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    // Beyond the range: infinite or 0; a subnormal number, which strtod flags too, is read.
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {first + (end - copy.c_str()), std::errc::result_out_of_range};
    value = read;
    return {first + (end - copy.c_str()), std::errc()};
}

}  // namespace waitline
