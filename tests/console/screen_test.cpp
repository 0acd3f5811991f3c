// The interpreter's rules: escape sequences, clamps, tab stops, the wrap after column 80, the
// scroll from row 25 and the bytes it ignores.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/memory_console.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// One text written to a fresh console, with one row and the cursor checked afterwards. Rows and
// columns count from 1, and the expected row is given without its trailing blanks.
struct PlacementCase {
    const char* name;
    const char* text;
    int row;  // the row checked
    const char* expected_row;
    // One letter per cell: r reverse, b blink, x both and a dot for normal. The string may stop
    // early, as the test fills the rest with dots.
    const char* expected_attrs;  // nullptr: all normal
    int cursor_row;
    int cursor_column;
};

// Tab stops are columns 1, 9, 17 and so on to 73, so a tab from 72 goes to 73 and one from 73
// finds no stop left and starts the next row. Literals are split after a hex escape because a
// following b or c would be read as one more hex digit. The text is a C string, so it ends at \x00
// and the d behind it is not sent.
const PlacementCase PLACEMENT_CASES[] = {
    {"position", "\033[3;5fab", 3, "    ab", nullptr, 3, 7},
    {"position zero means one", "\033[0;0fab", 1, "ab", nullptr, 1, 3},
    {"position clamped, Z at (25, 80) scrolls", "\033[99;99fZ", 24,
     "                                                                               Z", nullptr,
     25, 1},
    {"row only", "\033[4fQ", 4, "Q", nullptr, 4, 2},
    {"clear homes", "\033[5;5fxyz\033[2JA", 1, "A", nullptr, 1, 2},
    {"erase to end of row", "\033[2;1fabcdef\033[2;3f\033[K", 2, "ab", nullptr, 2, 3},
    {"reverse then normal", "\033[7;1f\033[7mab\033[0mc", 7, "abc", "rr.", 7, 4},
    {"reverse and blink combine", "\033[7;1f\033[7ma\033[5mb\033[0mc\033[5md", 7, "abcd", "rx.b", 7,
     5},
    {"cursor right", "\033[6;1fa\033[3Cb", 6, "a   b", nullptr, 6, 6},
    {"cursor right clamped at column 80", "\033[6;70f\033[50Cb", 7, "", nullptr, 7, 1},
    {"cursor right zero means one", "\033[6;1f\033[0Cb", 6, " b", nullptr, 6, 3},
    {"tab stops", "\033[8;1fa\tb\tc", 8, "a       b       c", nullptr, 8, 18},
    {"tab from a stop", "\033[8;9f\tx", 8, "                x", nullptr, 8, 18},
    {"tab from 72 to 73", "\033[8;72f\tx", 8,
     "                                                                        x", nullptr, 8, 74},
    {"tab from 73 to next row", "\033[8;73f\tx", 9, "x", nullptr, 9, 2},
    {"tab from 80 to next row", "\033[8;80f\tx", 9, "x", nullptr, 9, 2},
    {"new line", "\033[8;40fab\ncd", 9, "cd", nullptr, 9, 3},
    {"carriage return", "\033[8;40fab\rc", 8, "c                                      ab", nullptr,
     8, 2},
    {"80th column wraps at once", "\033[10;79fxy", 11, "", nullptr, 11, 1},
    {"80 characters then new line leave a blank row",
     "\033[10;1f"
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890\nz",
     11, "", nullptr, 12, 2},
    {"unknown sequences dropped",
     "\033[12;1fa\033[31mb\033[?25lc\033[1;2;3Hd\033(Be\033Mf\033[>1;2cg", 12, "abcdefg", nullptr,
     12, 8},
    {"unknown control bytes dropped",
     "\033[12;1fa\x08"
     "b\x0c"
     "c\x00"
     "d",
     12, "abc", nullptr, 12, 4},
    {"broken sequence", "\033[12;1f\033[1\x01z", 12, "\u263Az", nullptr, 12, 3},
    {"glyphs", "\033[13;1f\x01\x02\x04\x10\x11\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xE4\xE8\xEF", 13,
     "☺☻♦►◄░▒▓█▄▌▐▀ΣΦ∩", nullptr, 13, 17},
};

TEST(ConsoleScreen, PlacesTextByTheConsoleRules) {
    for (const PlacementCase& c : PLACEMENT_CASES) {
        SCOPED_TRACE(c.name);
        memory_console_begin("");
        con_puts(c.text);
        EXPECT_EQ(screen_row(c.row), padded_row(c.expected_row));
        std::string attrs = c.expected_attrs ? c.expected_attrs : "";
        // Compares all 80 cells, so an attribute that leaks past the text fails the case as well.
        EXPECT_EQ(screen_row_attrs(c.row), attrs + std::string(80 - attrs.size(), '.'));
        EXPECT_EQ(cursor_row(), c.cursor_row);
        EXPECT_EQ(cursor_column(), c.cursor_column);
    }
}

// The cuts fall after the bracket, after the semicolon, before the final letter and right after an
// escape, so the interpreter has to carry its state from one call to the next. Together the pieces
// read row 4, column 6, then reverse, which leaves five normal cells before the X.
TEST(ConsoleScreen, SequencesSplitBetweenWritesStillAct) {
    memory_console_begin("");
    con_puts("\033[");
    con_puts("4;");
    con_puts("6");
    con_puts("f\033");
    con_puts("[7mX");
    EXPECT_EQ(screen_row(4), padded_row("     X"));
    EXPECT_EQ(screen_row_attrs(4), ".....r" + std::string(74, '.'));
}

TEST(ConsoleScreen, NewLineAndWrapFromRow25ScrollUp) {
    struct Case {
        const char* name;
        const char* text;
        // Rows are parted by line ends and padded by the test. In the wrap case abcdef fills
        // columns 75 to 80 of row 25, the screen moves up, and gh starts the new row 25 with the
        // cursor in column 3.
        const char* rows_23_to_25;
        int cursor_column;
    } cases[] = {
        {"new line", "\033[23;1fone\ntwo\nthree\nfour", "two\nthree\nfour", 5},
        {"wrap", "\033[24;1ftop\033[25;75fabcdefgh",
         "top\n                                                                          abcdef\ngh",
         3},
        {"tab from 73", "\033[24;1ftop\033[25;73f\tz", "top\n\nz", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin("");
        // Marks the top two rows. With one row scrolled, the second stands in row 1; two rows
        // scrolled would have lost it too.
        con_puts("\033[1;1ffirst row\033[2;1fsecond row");
        con_puts(c.text);
        EXPECT_EQ(screen_rows(1, 1), padded_row("second row"));
        EXPECT_EQ(screen_rows(23, 25), padded_rows(c.rows_23_to_25));
        EXPECT_EQ(cursor_row(), 25);
        EXPECT_EQ(cursor_column(), c.cursor_column);
        EXPECT_EQ(lines_scrolled(), 1);
    }
}

// The 80th block wraps to (25, 1) at once. Only leaving row 25 scrolls, so the top row stays and a
// full-width rule on row 24 is allowed.
TEST(ConsoleScreen, BlockRuleOnRow24EndsAtRow25WithoutScrolling) {
    memory_console_begin("");
    con_puts("\033[1;1ftop\033[24;1f");
    for (int i = 0; i < 80; i++) con_puts("\xDB");
    EXPECT_EQ(screen_row(1), padded_row("top"));
    std::string rule;
    for (int i = 0; i < 80; i++) rule += "█";
    EXPECT_EQ(screen_row(24), rule);
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(lines_scrolled(), 0);
}

TEST(ConsoleScreen, BellRingsAndLeavesTheScreenAlone) {
    memory_console_begin("");
    con_printf("\033[3;3f%c%s\x07", 'a', "b");
    EXPECT_EQ(bell_count(), 1);
    EXPECT_EQ(screen_row(3), padded_row("  ab"));
    // a and b fill columns 3 and 4. The bell takes no cell, so the cursor stands in column 5.
    EXPECT_EQ(cursor_column(), 5);
}

TEST(ConsoleScreen, LongFormattedOutputIsWrittenWhole) {
    memory_console_begin("");
    std::string long_text(5000, 'x');
    // The clear sequence is 4 bytes, the x's 5000 and the bar 1, which makes the 5005 bytes
    // checked below.
    con_printf("\033[2J%s|", long_text.c_str());
    // 5001 glyphs from (1, 1): 62 full rows, so 37 rows scrolled and the bar at column 42.
    EXPECT_EQ(bytes_interpreted(), 5005);
    // 5000 is 62 * 80 + 40, so the text reaches row 63 and 63 - 25 = 38 rows scroll off. The last
    // row holds 40 x's with the bar in column 41.
    EXPECT_EQ(lines_scrolled(), 5000 / 80 + 1 - 25);
    EXPECT_EQ(screen_row(25), padded_row(std::string(40, 'x') + "|"));
    EXPECT_EQ(screen_row(24), std::string(80, 'x'));
}

}  // namespace
