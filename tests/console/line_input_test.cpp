// Line input of numbers: the rules of formatted input of "%d" and "%lf" from a typed line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_console.h"
#include "support/non_numbers.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// The target holds this before each read, so a failed read that wrote to it shows up. No case may
// expect -7 as a value read.
constexpr int16_t UNTOUCHED = -7;

// The number of reads is given apart from the results, but the two must agree, since each read
// adds one result.
struct NumberCase {
    const char* name;
    const char* script;
    int reads;
    std::vector<int> results;  // per read: the value, or a "not a number" with the target kept
    long bells = 0;            // one for each line refused
};
// Outside the range of int16_t, so it can't be mistaken for a number that was read.
constexpr int REFUSED = 99999;

std::vector<int> number_results;

// Each read leaves one entry: the value, REFUSED if the read failed and kept its target, or -1 if
// it failed and changed the target. No case expects -1, so that last outcome fails the comparison.
void read_numbers(int reads) {
    for (int i = 0; i < reads; i++) {
        int16_t n = UNTOUCHED;
        number_results.push_back(read_number(&n) == 1 ? n : (n == UNTOUCHED ? REFUSED : -1));
    }
}

TEST(ConsoleLineInput, ReadNumberFollowsFormattedInput) {
    // What a read leaves of a line waits for the next read. In "12abc 4" the first read takes 12;
    // the second meets "abc", drops the rest of the line with its 4, rings once and takes 3 from
    // the next line. In "2.5 4" the fraction is refused outright, so 2 is not taken and the 4 goes
    // too. Blank lines ring no bell.
    const NumberCase cases[] = {
        {"one line fills five reads", "0 7 15 22 31\r", 5, {0, 7, 15, 22, 31}},
        {"leading blank lines and spaces skipped", "\r  \r\t 42\r", 1, {42}},
        {"signs", "-5 +6\r", 2, {-5, 6}},
        {"clamped to 16 bits",
         "99999 -99999 32767 -32768 123456789012345678901234567890\r",
         5,
         {32767, -32768, 32767, -32768, 32767}},
        {"text is not a number: its line is dropped, the next line read",
         "abc 5\r7\r8\r",
         2,
         {7, 8},
         1},
        {"a lone sign is not a number", "-\r+\r3\r", 1, {3}, 2},
        {"number then text: the text refused at the next read", "12abc 4\r3\r", 2, {12, 3}, 1},
        {"a point or a fraction is no whole number: its line is dropped",
         ".5\r2.5 4\r-0.01\r9\r",
         1,
         {9},
         3},
        {"a fraction of zero is the whole number", "2.0 -4.00 7. +3.0\r", 4, {2, -4, 7, 3}},
        {"backspace edits the line", "19{Bksp}8\r", 1, {18}},
        {"backspace stops at the start of the line", "{Bksp}{Bksp}3\r", 1, {3}},
        {"keys without a character are ignored", "4{Up}{F1}5\r", 1, {45}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin(c.script);
        number_results.clear();
        // Ending with "returned" shows that the script held enough lines for the reads; a read too
        // many would end the run with the script instead.
        EXPECT_EQ(run_on_memory_console([&] { read_numbers(c.reads); }).end, RunEnd::returned);
        EXPECT_EQ(number_results, c.results);
        EXPECT_EQ(bell_count(), c.bells);
    }
}

TEST(ConsoleLineInput, TypedLineEchoesAndEnterEndsTheRow) {
    memory_console_begin("12x{Bksp}{Bksp}3 4\r");
    con_puts("\033[24;2f* type population : ");
    run_on_memory_console([] {
        int16_t v = 0;
        read_number(&v);
    });
    // Two Backspaces take away the "x" and the "2", so the line becomes "13 4". The read needs
    // only the 13, yet the whole line stays echoed.
    EXPECT_EQ(screen_rows(24, 25), padded_rows(" * type population : 13 4\n"));
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(cursor_column(), 1);
}

TEST(ConsoleLineInput, EchoOfTypedTextIsMarkedUntilSomethingElseTakesItsCells) {
    memory_console_begin("12x{Bksp}3\r7");
    con_puts("\033[23;2f* type population : ");
    run_on_memory_console([] {
        int16_t v = 0;
        read_number(&v);
        con_getche();
    });
    // The line's echo, the erased "x" unmarked, and the echoed key on the row below.
    EXPECT_EQ(screen_rows(23, 24), padded_rows(" * type population : 123\n7"));
    // The prompt fills columns 2 to 21, so the entry starts at 22. The "3" lands in column 24,
    // where the "x" had been erased.
    EXPECT_EQ(screen_row_echoes(23), padded_row(".....................eee", '.'));
    EXPECT_EQ(screen_row_echoes(24), padded_row("e", '.'));
    // The program's own text over an echoed cell, an erased row, and a scroll.
    con_puts("\033[23;23f5\033[24;1f\033[K");
    // The "5" was written at column 23, the middle one of the three echoed cells, and takes the
    // mark off that cell only.
    EXPECT_EQ(screen_row_echoes(23), padded_row(".....................e.e", '.'));
    EXPECT_EQ(screen_row_echoes(24), std::string(80, '.'));
    con_puts("\033[25;1f\n");
    // The line feed on row 25 scrolls the screen by one, and the marks move up with their text
    // from row 23 to row 22.
    EXPECT_EQ(screen_row_echoes(22), padded_row(".....................e.e", '.'));
    EXPECT_EQ(screen_row_echoes(23), std::string(80, '.'));
    con_puts("\033[2J");
    EXPECT_EQ(screen_row_echoes(22), std::string(80, '.'));
}

TEST(ConsoleLineInput, OnlyFiguresTheProgramWroteCountAsNanOrInf) {
    struct Case {
        const char* name;
        const char* before;  // written before the line is read at (24, 10)
        const char* typed;
        const char* after;  // written once it is read
        bool found;
    } cases[] = {
        {"typed inf", "", "inf\r", "", false},
        {"typed NaN after a figure", "\033[24;1f5.0 ", "NaN\r", "", false},
        {"written inf", "\033[3;1fLq = inf", "\r", "", true},
        {"written -nan", "", "\r", "\033[3;70f-nan", true},
        {"written INF beside typed text", "\033[24;7fINF", "x\r", "", true},
        {"written over the typed text", "", "abc\r", "\033[24;10fnan", true},
        {"inside a word", "\033[3;1finformation, banana", "\r", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin(c.typed);
        con_puts(c.before);
        con_puts("\033[24;10f");
        // No typed line here holds a number, so the read goes on until the script is used up. How
        // the run ends is therefore not checked, only what the screen shows afterwards.
        run_on_memory_console([] {
            double x = 0;
            read_real(&x);
        });
        con_puts(c.after);
        // The helper's result is empty when no row shows such a figure; otherwise it is printed
        // with the failure.
        EXPECT_EQ(rows_showing_non_numbers().empty(), !c.found) << rows_showing_non_numbers();
    }
}

TEST(ConsoleLineInput, EnterOnRow25Scrolls) {
    memory_console_begin("7\r");
    // Enter on the last row moves the screen up one row: "top" is lost, "next" takes row 1 and the
    // entry ends on row 24, with the cursor on the new empty row 25.
    con_puts("\033[1;1ftop\033[2;1fnext\033[25;1fvalue: ");
    run_on_memory_console([] {
        int16_t v = 0;
        read_number(&v);
    });
    EXPECT_EQ(screen_rows(1, 1), padded_row("next"));
    EXPECT_EQ(screen_rows(24, 25), padded_rows("value: 7\n"));
    EXPECT_EQ(cursor_row(), 25);
    EXPECT_EQ(cursor_column(), 1);
}

TEST(ConsoleLineInput, OverlongLineRingsAndKeepsWhatFits) {
    // Of the 130 digits 127 are kept, 80 on row 1 and 47 on row 2. The other 3 are not echoed and
    // ring the bell once each.
    std::string script(130, '1');
    memory_console_begin(script + "\r");
    run_on_memory_console([] {
        int16_t v = 0;
        read_number(&v);
    });
    EXPECT_EQ(bell_count(), 3);
    EXPECT_EQ(screen_row(1), std::string(80, '1'));
    EXPECT_EQ(screen_row(2), padded_row(std::string(47, '1')));
}

// The whole screen (text, attributes, cursor) each time the program waits for a key.
std::vector<std::string> screens_at_waits;

// The whole screen: text, attributes, the cells marked as echo of typed text, and the cursor.
void take_screen() {
    std::string echoes;
    for (int r = 1; r <= 25; r++) echoes += screen_row_echoes(r) + "\n";
    // The cursor is part of the text compared, so two equal snapshots also mean that the next key
    // will be echoed at the same place.
    screens_at_waits.push_back(screen_rows(1, 25) + "\n" + screen_attrs(1, 25) + "\n" + echoes +
                               "cursor " + std::to_string(cursor_row()) + "," +
                               std::to_string(cursor_column()));
}

// The entry can spill over rows. In the case past column 80 it starts at column 78: three
// characters fit on row 24, ten go to row 25, and Enter there scrolls the screen. Undoing it means
// bringing back the rows that moved, not just blanking cells.
TEST(ConsoleLineInput, RefusedLineIsErasedBackToWhereTheEntryBegan) {
    struct Case {
        const char* name;
        const char* prompt;  // written before the read
        const char* bad;     // the keys of the refused entry, its Enter included
    } cases[] = {
        {"within a row", "\033[24;2f* Enter the # in population : ", "abc\r"},
        {"edited with Backspace", "\033[24;2f* type animation speed : ", "x{Bksp}yz\r"},
        {"reverse video echoed", "\033[10;5f\033[7mvalue ", "--\r"},
        {"past column 80", "\033[24;70fvalue = ", "x234567890123\r"},
        {"Enter alone first, then text: both erased", "\033[12;1fcost ", "\r  \rq\r"},
        {"on row 25: the scrolls undone", "\033[1;1ftop\033[25;1fEnter the value of MU\n", "\r.\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good number follows the refused entry, so the run can return and there is a key wait
        // after the refusal to look at.
        memory_console_begin(std::string(c.bad) + "42\r");
        // Text above and below the entry shows whether the erasing touches rows that are not its
        // own.
        con_puts("\033[5;1fabove\033[20;1fbelow");
        con_puts(c.prompt);
        screens_at_waits.clear();
        memory_console_on_key_wait(take_screen);
        int16_t value = -1;
        EXPECT_EQ(run_on_memory_console([&] { read_number(&value); }).end, RunEnd::returned);
        // Snapshot 0 is taken before the first key, so the one at the index of the key count is
        // taken after the whole refused entry. "abc" and Enter are four keys: snapshot 4 is the
        // wait for the "4" of 42, and must equal snapshot 0.
        size_t bad_keys = script_key_count(c.bad);
        ASSERT_GT(screens_at_waits.size(), bad_keys);
        EXPECT_EQ(screens_at_waits[bad_keys], screens_at_waits[0]);
        // One bell even where Enter was pressed on blank lines first, as only the line with text
        // is refused.
        EXPECT_EQ(bell_count(), 1);
        EXPECT_EQ(value, 42);
    }
}

TEST(ConsoleLineInput, TextLeftFromAnEarlierPromptIsRefusedWithoutErasingItsEcho) {
    memory_console_begin("5 abc\r6\r");
    con_puts("\033[3;1ffirst : ");
    std::vector<int16_t> values;
    run_on_memory_console([&] {
        int16_t v = 0;
        read_number(&v);
        // The first read is satisfied by the 5 and leaves "abc" pending. The second read refuses
        // that text before it takes the 6.
        values.push_back(v);
        con_puts("\033[4;1fsecond : ");
        read_number(&v);
        values.push_back(v);
    });
    EXPECT_EQ(values, (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(bell_count(), 1);
    // "abc" was echoed on row 3, before the second prompt was written, so it stays there, and the
    // 6 still lands right after its own prompt.
    EXPECT_EQ(screen_rows(3, 5), padded_rows("first : 5 abc\nsecond : 6\n"));
}

struct RealCase {
    const char* name;
    const char* script;
    std::vector<double> results;  // NAN: not a number, the target kept
    long bells = 0;
};

std::vector<double> real_results;

// The same scheme as read_numbers: -1234.5 is the untouched target, a failed read that kept it
// gives NAN, and one that changed it gives -1.0. No case may type -1234.5.
void read_reals(size_t reads) {
    for (size_t i = 0; i < reads; i++) {
        double x = -1234.5;
        int got = read_real(&x);
        real_results.push_back(got == 1 ? x : (x == -1234.5 ? NAN : -1.0));
    }
}

TEST(ConsoleLineInput, ReadRealTakesDecimalNotationOnly) {
    // As with whole numbers, the unread rest is refused at the next read: "0x1p3" gives 0 and
    // leaves "x1p3", "2,5" gives 2 and leaves ",5", and "7e" gives 7 and leaves "e", with one bell
    // each. Unlike read_number, which clamps, a value too large is refused, and the 3 after 1e400
    // is dropped with its line.
    const RealCase cases[] = {
        {"decimal forms", "1.5 -2 .5 5. +3e2 1E-2 7e\r8\r", {1.5, -2, 0.5, 5, 300, 0.01, 7, 8}, 1},
        {"beyond a double's range is not a number", "1e400 3\r-1e400\r2\r", {2}, 2},
        {"too small to hold reads as zero", "1e-400\r", {0.0}},
        {"nan and inf are not numbers", "nan\rinf\r4\r", {4}, 2},
        {"hexadecimal reads as its leading zero", "0x1p3\r5\r", {0.0, 5}, 1},
        {"comma is not a decimal point", "2,5\r6\r", {2.0, 6}, 1},
        {"a lone point or sign is not a number", ". 1\r- 1\r7\r", {7}, 2},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin(c.script);
        real_results.clear();
        EXPECT_EQ(run_on_memory_console([&] { read_reals(c.results.size()); }).end,
                  RunEnd::returned);
        // Stops the test here if the run ended early, since the loop below indexes both lists by
        // the same number.
        ASSERT_EQ(real_results.size(), c.results.size());
        for (size_t i = 0; i < c.results.size(); i++) {
            // NAN is not equal to itself, so an expected NAN needs a test of its own.
            if (std::isnan(c.results[i]))
                EXPECT_TRUE(std::isnan(real_results[i])) << "read " << i << ": " << real_results[i];
            else
                EXPECT_DOUBLE_EQ(real_results[i], c.results[i]) << "read " << i;
        }
        EXPECT_EQ(bell_count(), c.bells);
    }
}

}  // namespace
