// Repeated writes: the pace is charged per write, the work stays O(1) for a positioned text.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/memory_console.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

TEST(ConsoleRepeat, CountsOfZeroOrLessWriteNothingAndChargeNothing) {
    for (int count : {0, -1, -32768}) {
        SCOPED_TRACE(count);
        memory_console_begin("");
        con_repeat(count, "\033[%d;%df%c", 5, 5, 'x');
        EXPECT_EQ(screen_row(5), padded_row(""));
        EXPECT_EQ(bytes_interpreted(), 0);
        EXPECT_EQ(delay_units_charged(), 0);
        EXPECT_EQ(bytes_requested(), 0);
    }
}

TEST(ConsoleRepeat, PositionedTextIsWrittenOnceWhateverTheCount) {
    memory_console_begin("");
    con_repeat(1000000000, "\033[%d;%df\033[5m\x01\033[0m", 14, 39);
    EXPECT_EQ(screen_row(14), padded_row("                                      ☺"));
    EXPECT_EQ(screen_row_attrs(14), std::string(38, '.') + "b" + std::string(41, '.'));
    EXPECT_EQ(delay_units_charged(), 1000000000);
    // One write, and the one that showed no change.
    EXPECT_EQ(bytes_interpreted(),
              2 * static_cast<long>(sizeof "\033[14;39f\033[5m\x01\033[0m" - 1));
    // Asked for: every one of the writes.
    EXPECT_EQ(bytes_requested(),
              1000000000L * static_cast<long>(sizeof "\033[14;39f\033[5m\x01\033[0m" - 1));
}

TEST(ConsoleRepeat, TextThatMovesOnIsWrittenEveryTime) {
    memory_console_begin("");
    con_puts("\033[3;1f");
    con_repeat(3, "ab");
    con_repeat(2, " %d", 7);
    EXPECT_EQ(screen_row(3), padded_row("ababab 7 7"));
    EXPECT_EQ(delay_units_charged(), 5);
    EXPECT_EQ(bytes_requested(), 6 + 3 * 2 + 2 * 2);
}

}  // namespace
