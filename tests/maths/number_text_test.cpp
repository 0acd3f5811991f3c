/*
 * Checks number_text and number_from_chars against std::to_chars and std::from_chars by giving
 * both sides the same input and comparing the answers, so no expected text or value is written
 * out. It therefore builds only with a standard library that has the double versions of those two.
 * Writing is compared over fixed and random doubles, reading over a list of well-formed and
 * malformed texts.
 */
#include "maths/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace waitline;

namespace {

// The web build's C++ library has no std::to_chars or std::from_chars for doubles: printf and
// strtod must write and read what they do.
TEST(NumberText, IsWhatToCharsWrites) {
    // std::to_chars without a format picks the shorter of plain and exponent notation, and plain
    // on a tie. 1e4 gives "10000", as "1e+04" is no shorter, but 1e5 gives "1e+05", one character
    // less than "100000".
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.25,
                                  0.1,
                                  1.5,
                                  20,
                                  60,
                                  1e-4,
                                  1e-5,
                                  1234.5,
                                  1e4,
                                  1e5,
                                  1e6,
                                  123456,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  3e100,
                                  1e-300,
                                  5e-324,
                                  0.3,
                                  2.0 / 3,
                                  1.0 / 7,
                                  9007199254740993.0,
                                  123456789012345678.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  0x1p62};
    // The fixed seed lets a failure be repeated.
    std::mt19937_64 engine(7);
    for (int i = 0; i < 2000; i++) {
        // Random bits reach both signs and very large and small exponents. Infinities and NaNs are
        // dropped, so a pass adds two or three values.
        uint64_t bits = engine();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
        // The shift leaves 53 bits, which a double holds exactly; the power of two runs from -60
        // to 19.
        values.push_back(
            std::ldexp(static_cast<double>(engine() >> 11), static_cast<int>(engine() % 80) - 60));
        // Hundredths from 0 to 999.99: 12345 becomes 123.45.
        values.push_back(static_cast<double>(engine() % 100000) / 100);
    }
    for (const double value : values) {
        char text[64];
        const auto [end, error] = std::to_chars(text, text + sizeof text, value);
        ASSERT_EQ(error, std::errc());
        // std::to_chars writes no terminating null, so the string is built from the range up to
        // end.
        EXPECT_EQ(number_text(value), std::string(text, end)) << "of " << value;
    }
}

TEST(NumberText, ReadsWhatFromCharsReads) {
    const char* texts[] = {"1",
                           "-1",
                           "0",
                           "-0",
                           "0.5",
                           ".5",
                           "5.",
                           "1e3",
                           "1E3",
                           "1e+3",
                           "1e-3",
                           "1e",
                           "1e+",
                           "2.5x",
                           "",
                           "-",
                           ".",
                           "+1",
                           " 1",
                           "1 ",
                           "0x10",
                           "-0x1p3",
                           "inf",
                           "-inf",
                           "INF",
                           "infinity",
                           "nan",
                           "nan(1)",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "5e-324",
                           "2.2250738585072014e-308",
                           "123456789012345678901234567890",
                           "0.1000000000000000055511151231257827",
                           "abc",
                           "--1",
                           "1..2",
                           "1,5",
                           "007",
                           "1e0003"};
    for (const char* text : texts) {
        const char* last = text + std::strlen(text);
        // std::from_chars leaves its value untouched on failure, so both start from the same known
        // number.
        double expected = -7, got = -7;
        const std::from_chars_result standard =
            std::from_chars(text, last, expected, std::chars_format::general);
        const std::from_chars_result ours = number_from_chars(text, last, got);
        // Offsets show how much was consumed: "1e" stops at 1 because the exponent has no digits,
        // "2.5x" at 3, and "+1" at 0 because a leading plus is not accepted.
        EXPECT_EQ(ours.ptr - text, standard.ptr - text) << "where \"" << text << "\" ends";
        EXPECT_EQ(ours.ec, standard.ec) << "the error of \"" << text << "\"";
        // Values are compared only after a successful read. Comparing bytes tells "-0" from "0",
        // which == would not; NaN is left out because its bits may differ.
        if (standard.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << "the value of \"" << text << "\"";
        }
    }
}

}  // namespace
