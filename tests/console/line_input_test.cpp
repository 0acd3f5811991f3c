// Line input of numbers: the rules of formatted input of "%d" and "%lf" from a typed line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_console.h"
#include "support/non_numbers.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

constexpr int16_t UNTOUCHED = -7;

struct NumberCase {
    const char* name;
    const char* script;
    int reads;
    std::vector<int> results;  // per read: the value, or a "not a number" with the target kept
};
constexpr int REFUSED = 99999;

std::vector<int> number_results;
int number_reads;

void read_numbers() {
    for (int i = 0; i < number_reads; i++) {
        int16_t n = UNTOUCHED;
        number_results.push_back(read_number(&n) == 1 ? n : (n == UNTOUCHED ? REFUSED : -1));
    }
}

TEST(ConsoleLineInput, ReadNumberFollowsFormattedInput) {
    const NumberCase cases[] = {
        {"one line fills five reads", "0 7 15 22 31\r", 5, {0, 7, 15, 22, 31}},
        {"leading blank lines and spaces skipped", "\r  \r\t 42\r", 1, {42}},
        {"signs", "-5 +6\r", 2, {-5, 6}},
        {"clamped to 16 bits",
         "99999 -99999 32767 -32768 123456789012345678901234567890\r",
         5,
         {32767, -32768, 32767, -32768, 32767}},
        {"text is not a number and stays pending", "abc\r", 2, {REFUSED, REFUSED}},
        {"a lone sign is not a number", "-\r", 1, {REFUSED}},
        {"number then text", "12abc\r", 2, {12, REFUSED}},
        {"backspace edits the line", "19{Bksp}8\r", 1, {18}},
        {"backspace stops at the start of the line", "{Bksp}{Bksp}3\r", 1, {3}},
        {"keys without a character are ignored", "4{Up}{F1}5\r", 1, {45}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin(c.script);
        number_results.clear();
        number_reads = c.reads;
        EXPECT_EQ(run_on_memory_console(read_numbers).end, RunEnd::returned);
        EXPECT_EQ(number_results, c.results);
    }
}

TEST(ConsoleLineInput, TypedLineEchoesAndEnterEndsTheRow) {
    memory_console_begin("12x{Bksp}{Bksp}3 4\r");
    con_puts("\033[24;2f* type population : ");
    run_on_memory_console([] {
        int16_t v = 0;
        read_number(&v);
    });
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
    EXPECT_EQ(screen_row_echoes(23), padded_row(".....................eee", '.'));
    EXPECT_EQ(screen_row_echoes(24), padded_row("e", '.'));
    // The program's own text over an echoed cell, an erased row, and a scroll.
    con_puts("\033[23;23f5\033[24;1f\033[K");
    EXPECT_EQ(screen_row_echoes(23), padded_row(".....................e.e", '.'));
    EXPECT_EQ(screen_row_echoes(24), std::string(80, '.'));
    con_puts("\033[25;1f\n");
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
        run_on_memory_console([] {
            double x = 0;
            read_real(&x);
        });
        con_puts(c.after);
        EXPECT_EQ(rows_showing_non_numbers().empty(), !c.found) << rows_showing_non_numbers();
    }
}

TEST(ConsoleLineInput, EnterOnRow25Scrolls) {
    memory_console_begin("7\r");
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

struct RealCase {
    const char* name;
    const char* script;
    std::vector<double> results;  // NAN: not a number, the target kept
};

std::vector<double> real_results;
size_t real_reads;

void read_reals() {
    for (size_t i = 0; i < real_reads; i++) {
        double x = -1234.5;
        int got = read_real(&x);
        real_results.push_back(got == 1 ? x : (x == -1234.5 ? NAN : -1.0));
    }
}

TEST(ConsoleLineInput, ReadRealTakesDecimalNotationOnly) {
    const RealCase cases[] = {
        {"decimal forms", "1.5 -2 .5 5. +3e2 1E-2 7e\r", {1.5, -2, 0.5, 5, 300, 0.01, 7, NAN}},
        {"beyond a double's range is not a number", "1e400 -1e400\r", {NAN, NAN}},
        {"too small to hold reads as zero", "1e-400\r", {0.0}},
        {"nan and inf are not numbers", "nan inf\r", {NAN, NAN}},
        {"hexadecimal reads as its leading zero", "0x1p3\r", {0.0, NAN}},
        {"comma is not a decimal point", "2,5\r", {2.0, NAN}},
        {"a lone point or sign is not a number", ". -\r", {NAN, NAN}},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        memory_console_begin(c.script);
        real_results.clear();
        real_reads = c.results.size();
        EXPECT_EQ(run_on_memory_console(read_reals).end, RunEnd::returned);
        ASSERT_EQ(real_results.size(), c.results.size());
        for (size_t i = 0; i < c.results.size(); i++) {
            if (std::isnan(c.results[i]))
                EXPECT_TRUE(std::isnan(real_results[i])) << "read " << i << ": " << real_results[i];
            else
                EXPECT_DOUBLE_EQ(real_results[i], c.results[i]) << "read " << i;
        }
    }
}

}  // namespace
