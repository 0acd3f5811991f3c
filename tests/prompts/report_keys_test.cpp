// get_report_key as a table of every key on every bar in every mode; the prompt bars and the
// tilde rule.
#include "prompts/report_keys.h"

#include "console/console.h"
#include "console/memory_console.h"

#include <gtest/gtest.h>

#include <string>

using namespace waitline;

namespace {

// ---- the bars as the screen shows them ----------------------------------------------------

const std::string BLANK_ROW(80, ' ');
const std::string NORMAL_ATTRS(80, '.');

const std::string SPACE_BAR_ROW =
    " ░░░░▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓ Press the space bar to continue ▓▒░▓▒░░▓▒▒░░░▓▒▒▒▒▒░░░░ ";
// One character for each screen cell, so it lines up with the row above by glyph and not by byte:
// 23 dots for the left shades, 33 marks for the text with the blank on either side of it, then 24
// dots, 80 in all.
const std::string SPACE_BAR_ATTRS =
    ".......................rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr........................";
const std::string SKIP_ROW =
    " ░░░░ <F1>, <H>elp, <S>kip next report, <PgUp> Previous report, <ESC> Back ░░░░ ";
const std::string SKIP_ATTRS =
    ".....rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.....";
const std::string INFO_ROW =
    " ░░░░▒▒▒▒▓░░ <F1>info., <H>elp, <PgUp> Previous report, <ESC> Back ░░▓▒▒▒▒▒░░░░ ";
const std::string INFO_ATTRS =
    "............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.............";
const std::string YES_NO_ROW =
    " ░░▒▒▓░░░░<Y>es░░░░▒▒▒▓░░░▒▒▓░░▒▓░▒▓ Options ▓▒░▓▒░░▓▒▒░░░▓▒▒▒░░░░<N>o░░░░▓▒▒░░ ";
// Three separate runs are marked here: the five cells of the Yes label, the nine of the Options
// label with its blanks, and the four of the No label. The shades between them keep the normal
// attribute.
const std::string YES_NO_ATTRS =
    "..........rrrrr.....................rrrrrrrrr.....................rrrr..........";

struct BarRows {
    std::string first, first_attrs, second, second_attrs;
};

// What rows `row` and `row` + 1 show with the bar drawn at `row`.
BarRows bar_rows(Bar bar) {
    // The report and help bars fill two rows, and the other two fill one, so their second row is
    // expected to be blank. Without a default branch, a compiler that checks enum switches can
    // point out a bar type added later and not handled here.
    switch (bar) {
        case Bar::report: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS};
        case Bar::proceed: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS};
        case Bar::help: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, INFO_ROW, INFO_ATTRS};
        case Bar::yes_no: break;
    }
    return {YES_NO_ROW, YES_NO_ATTRS, BLANK_ROW, NORMAL_ATTRS};
}

BarRows rows_on_screen(int row) {
    // Row 25 is the last one, so there is no row below to read and a blank one stands in for it. A
    // one-row bar drawn at 25 can then be compared with the same four strings as one drawn at 24.
    if (row >= 25) return {screen_row(25), screen_row_attrs(25), BLANK_ROW, NORMAL_ATTRS};
    return {screen_row(row), screen_row_attrs(row), screen_row(row + 1), screen_row_attrs(row + 1)};
}

// EXPECT_EQ needs this to compare the four strings as one value, so a wrong attribute fails a
// check just as a wrong glyph does.
bool operator==(const BarRows& a, const BarRows& b) {
    return a.first == b.first && a.first_attrs == b.first_attrs && a.second == b.second &&
           a.second_attrs == b.second_attrs;
}

// GoogleTest finds this through the type's namespace when a comparison fails. The leading line
// break starts the first row at the left margin, so that rows and attributes stand under each
// other and a shifted cell can be seen.
std::ostream& operator<<(std::ostream& out, const BarRows& r) {
    return out << "\n"
               << r.first << "\n"
               << r.first_attrs << "\n"
               << r.second << "\n"
               << r.second_attrs;
}

// Must stay below BLANK_ROW and NORMAL_ATTRS: these strings are built at run time in the order
// they are written, and a copy made earlier would not hold their text.
const BarRows NO_BAR = {BLANK_ROW, NORMAL_ATTRS, BLANK_ROW, NORMAL_ATTRS};

// ---- running get_report_key on the in-memory console --------------------------------------

int call_result;  // the code the last run_get_report_key returned (-1: it never returned)

// Runs one call against a fresh console and script. Help::none is passed throughout, so H and F1
// take their paths for a screen without help. The return value tells whether the call came back or
// the script ran out of keys first.
RunEnd run_get_report_key(Bar bar, Mode mode, int16_t row, const std::string& script) {
    memory_console_begin(script);
    // Reset before each run, because the lambda assigns it only when get_report_key returns.
    // Without this, a run that ends for lack of keys would leave the code of the run before it.
    call_result = -1;
    return run_on_memory_console(
               [=] { call_result = report_key_code(get_report_key(bar, Help::none, mode, row)); })
        .end;
}

// The rows each bar is tested on (the callers use these).
int16_t test_row(Bar bar) { return bar == Bar::yes_no ? 25 : 24; }

// ---- the dispatch table, by type x key x mode ---------------------------------------------

struct Expect {
    int code;       // result code, or NOT_OFFERED
    bool bar_kept;  // the bar is still on screen after the call
};
constexpr int NOT_OFFERED = -1;
// An offered key: the call returns this code and has cleared its bar.
constexpr Expect R(int code) { return {code, false}; }
// The held keys of the proceed bar: Esc in hold_esc, Enter and Esc in hold_enter_esc. The call
// returns this one code for either key and leaves the bar drawn.
constexpr Expect KEPT = {5086, true};
constexpr Expect NO = {NOT_OFFERED, false};

// The position in this array picks the column of by_mode, so a change of order here must be made
// in each row of the dispatch table too.
constexpr Mode MODES[] = {Mode::plain, Mode::screen, Mode::hold_esc, Mode::hold_enter_esc};

struct DispatchCase {
    Bar bar;
    const char* key;    // script of the key
    Expect by_mode[4];  // the MODES in order: 0, 10, 15, 30
};

// F1 (help code 0) writes its message and returns 11; H opens the empty help screen, which
// the Space after it leaves.
const DispatchCase DISPATCH_CASES[] = {
    {Bar::report, "{Space}", {R(16), R(16), R(16), R(16)}},
    {Bar::report, "{Enter}", {R(17), R(17), R(17), R(17)}},
    {Bar::report, "{F1}", {R(11), R(11), R(11), R(11)}},
    {Bar::report, "h", {R(44), R(44), R(44), R(44)}},
    {Bar::report, "{Esc}", {R(99), R(99), R(99), R(99)}},
    {Bar::report, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {Bar::report, "S", {R(86), R(86), R(86), R(86)}},
    {Bar::report, "y", {NO, NO, NO, NO}},
    {Bar::report, "n", {NO, NO, NO, NO}},
    {Bar::report, "q", {NO, NO, NO, NO}},

    {Bar::proceed, "{Space}", {R(16), R(16), R(16), R(16)}},
    {Bar::proceed, "{Enter}", {R(17), R(17), R(17), KEPT}},
    {Bar::proceed, "{F1}", {NO, NO, NO, NO}},
    {Bar::proceed, "H", {NO, NO, NO, NO}},
    {Bar::proceed, "{Esc}", {R(99), R(99), KEPT, KEPT}},
    {Bar::proceed, "{PgUp}", {NO, NO, NO, NO}},
    {Bar::proceed, "s", {NO, NO, NO, NO}},
    {Bar::proceed, "Y", {NO, NO, NO, NO}},
    {Bar::proceed, "{Down}", {NO, NO, NO, NO}},

    {Bar::help, "{Space}", {R(16), R(16), R(16), R(16)}},
    {Bar::help, "{Enter}", {R(17), R(17), R(11), R(17)}},
    {Bar::help, "{F1}", {R(11), R(11), R(11), R(11)}},
    {Bar::help, "{Alt-H}", {R(44), R(44), R(44), R(44)}},
    {Bar::help, "{Esc}", {R(99), R(99), R(99), R(99)}},
    {Bar::help, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {Bar::help, "s", {NO, NO, NO, NO}},
    {Bar::help, "N", {NO, NO, NO, NO}},
    {Bar::help, "1", {NO, NO, NO, NO}},

    {Bar::yes_no, "{Space}", {NO, NO, NO, NO}},
    {Bar::yes_no, "{Enter}", {NO, NO, NO, NO}},
    {Bar::yes_no, "{F1}", {NO, NO, NO, NO}},
    {Bar::yes_no, "h", {NO, NO, NO, NO}},
    {Bar::yes_no, "{Esc}", {R(99), R(99), R(68), R(99)}},
    {Bar::yes_no, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {Bar::yes_no, "s", {NO, NO, NO, NO}},
    {Bar::yes_no, "y", {R(10), R(10), R(10), R(10)}},
    {Bar::yes_no, "Y", {R(10), R(10), R(10), R(10)}},
    {Bar::yes_no, "{Ctrl-Y}", {R(10), R(10), R(10), R(10)}},
    {Bar::yes_no, "{Alt-Y}", {R(10), R(10), R(10), R(10)}},
    {Bar::yes_no, "n", {R(9), R(9), R(9), R(9)}},
    {Bar::yes_no, "{Alt-N}", {R(9), R(9), R(9), R(9)}},
    {Bar::yes_no, "{Tab}", {NO, NO, NO, NO}},
};

// Each pairing of a table row with a mode starts its own console, so no case depends on the one
// before. The code returned and the two bar rows are both checked, since a right answer can still
// leave the bar in the wrong state.
TEST(GetReportKey, AnswersEachKeyOfEachBarInEachMode) {
    for (const DispatchCase& c : DISPATCH_CASES) {
        for (int m = 0; m < 4; m++) {
            const Expect& want = c.by_mode[m];
            // A key not offered is acknowledged by the next key, and the key after that answers.
            const bool yes_no = c.bar == Bar::yes_no;
            // The closing key has to be one the bar offers: Space is not offered on the Yes/No
            // bar, so y is used there.
            const std::string answer = yes_no ? "y" : "{Space}";
            // For y on the report bar the script is y, q, Space: y is refused, q acknowledges, and
            // Space answers with 16. For an offered key the added Space is there for H, whose help
            // screen waits for it; the other offered keys return without reading it.
            const std::string script = want.code == NOT_OFFERED ? std::string(c.key) + "q" + answer
                                                                : std::string(c.key) + "{Space}";
            SCOPED_TRACE(testing::Message() << "bar " << static_cast<int>(c.bar) << ", key "
                                            << c.key << ", mode " << static_cast<int>(MODES[m]));
            // A call that never returned has no code to compare, so the test stops here and the
            // remaining cases are not run.
            ASSERT_EQ(run_get_report_key(c.bar, MODES[m], test_row(c.bar), script),
                      RunEnd::returned);
            // A refused key has no code of its own, so the code expected is that of the closing
            // key: 10 for y on the Yes/No bar, 16 for Space on the others.
            const int code = want.code == NOT_OFFERED ? (yes_no ? 10 : 16) : want.code;
            EXPECT_EQ(call_result, code);
            EXPECT_EQ(rows_on_screen(test_row(c.bar)), want.bar_kept ? bar_rows(c.bar) : NO_BAR);
        }
    }
}

TEST(GetReportKey, TopicHelpOnAScreenWithoutHelpSaysSoOnRowTwo) {
    // The script holds F1 alone, so a return also shows that the message waits for no further key.
    ASSERT_EQ(run_get_report_key(Bar::report, Mode::screen, 24, "{F1}"), RunEnd::returned);
    EXPECT_EQ(call_result, 11);
    // The message is still on the screen after the call: 24 blanks, 26 characters of text and 30
    // blanks make up the 80 cells.
    EXPECT_EQ(screen_row(2),
              std::string(24, ' ') + "Topic help is unavailable." + std::string(30, ' '));
}

// ---- the acknowledge path -----------------------------------------------------------------

struct AcknowledgeCase {
    Bar bar;
    const char* script;
    RunEnd end;
    // Compared only for RunEnd::returned; the rows whose script runs out carry a 0 that is not
    // looked at.
    int result;     // when the call returned
    BarRows shown;  // rows of the bar once the script has run
};

// An offered key is also spent when it serves as the acknowledgement. With Space, y, y on the
// Yes/No bar, the first y only restores the bar and the second returns 10. On the report bar the
// screen looks the same before and after the acknowledgement, so the scripts with one and two Esc
// keys are what show that the first was used up.
const AcknowledgeCase ACKNOWLEDGE_CASES[] = {
    // A Yes/No bar: the banner covers it, the next key only restores it, the third answers.
    {Bar::yes_no,
     "{Space}",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {Bar::yes_no,
     "{Space}{Space}",
     RunEnd::script_ended,
     0,
     {YES_NO_ROW, YES_NO_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {Bar::yes_no, "{Space}{Space}n", RunEnd::returned, 9, NO_BAR},
    {Bar::yes_no,
     "{Space}y{Space}",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {Bar::yes_no, "{Space}yy", RunEnd::returned, 10, NO_BAR},
    // A two-row bar: the banner is its own first row; the bar stays up until an offered key.
    {Bar::report,
     "y",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS}},
    {Bar::report,
     "y{Esc}",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS}},
    {Bar::report, "y{Esc}{Esc}", RunEnd::returned, 99, NO_BAR},
    {Bar::help, "s{F1}{PgUp}", RunEnd::returned, 68, NO_BAR},
};

TEST(GetReportKey, AKeyNotOfferedIsAcknowledgedBeforeTheNextAnswer) {
    for (const AcknowledgeCase& c : ACKNOWLEDGE_CASES) {
        SCOPED_TRACE(testing::Message()
                     << "bar " << static_cast<int>(c.bar) << ", keys " << c.script);
        ASSERT_EQ(run_get_report_key(c.bar, Mode::screen, test_row(c.bar), c.script), c.end);
        // When the script ran out, call_result is still -1 and would not match the 0 in the table.
        if (c.end == RunEnd::returned) {
            EXPECT_EQ(call_result, c.result);
        }
        EXPECT_EQ(rows_on_screen(test_row(c.bar)), c.shown);
    }
}

// ---- the bars -----------------------------------------------------------------------------

Bar bar_drawn;
// Set together with bar_drawn before each run, as the two drawing functions take no arguments and
// read both from here.
int16_t bar_row;
void draw_the_bar() { draw_prompt_bar(bar_drawn, bar_row); }
void draw_and_clear_the_bar() {
    draw_prompt_bar(bar_drawn, bar_row);
    clear_prompt_bar(bar_drawn, bar_row);
}

TEST(PromptBar, EachTypeDrawsItsRowsAndClearsThemWithoutScrolling) {
    // Twelve characters and 68 blanks, a full row. It sits just above the bars, so if drawing or
    // clearing on the bottom rows scrolled the screen, this text would move off row 23.
    const std::string marker = "row 23 stays" + std::string(68, ' ');
    for (Bar bar : {Bar::report, Bar::proceed, Bar::help, Bar::yes_no}) {
        for (int16_t row : {int16_t{24}, int16_t{25}}) {
            // Two-row bars have no room at row 25. This leaves six combinations: the report and
            // help bars at 24, and the one-row bars at both 24 and 25.
            if ((bar == Bar::report || bar == Bar::help) && row == 25) continue;  // they sit on 24
            SCOPED_TRACE(testing::Message()
                         << "bar " << static_cast<int>(bar) << " at row " << row);
            bar_drawn = bar;
            bar_row = row;
            memory_console_begin("");
            // The escape sequence puts the cursor at row 23, column 1. The marker is written after
            // the console begins and before the run, so it is on the screen when the bar is drawn.
            con_printf("\033[23;1frow 23 stays");
            run_on_memory_console(draw_the_bar);
            EXPECT_EQ(rows_on_screen(row), bar_rows(bar));
            EXPECT_EQ(screen_row(23), marker);

            // Drawing and clearing is a second run with its own marker, so its checks do not lean
            // on what the first run left.
            memory_console_begin("");
            con_printf("\033[23;1frow 23 stays");
            run_on_memory_console(draw_and_clear_the_bar);
            // Both rows must be blank with normal attributes, so a bar whose text is wiped but
            // whose marked cells remain would fail.
            EXPECT_EQ(rows_on_screen(row), NO_BAR);
            EXPECT_EQ(screen_row(23), marker);
        }
    }
}

// The rule begins wherever the cursor is, so it is placed at the start of row 3 first. The word
// printed afterwards records where the rule left the cursor.
void draw_rule_from_row_three() {
    con_printf("\033[3;1f");
    draw_tilde_rule();
    con_printf("next");
}

TEST(TildeRule, FillsOneRowAndLeavesTheCursorOnTheNext) {
    memory_console_begin("");
    run_on_memory_console(draw_rule_from_row_three);
    // Eighty tildes fill row 3, and the word must open row 4. If the rule moved down one line too
    // many, row 4 would be blank and the word would be on row 5.
    EXPECT_EQ(screen_rows(3, 4), std::string(80, '~') + "\nnext" + std::string(76, ' '));
}

}  // namespace
