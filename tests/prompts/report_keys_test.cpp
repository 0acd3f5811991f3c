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
const std::string YES_NO_ATTRS =
    "..........rrrrr.....................rrrrrrrrr.....................rrrr..........";

struct BarRows {
    std::string first, first_attrs, second, second_attrs;
};

// What rows `row` and `row` + 1 show with the bar of a type drawn at `row`.
BarRows bar_rows(int type) {
    switch (type) {
        case 1: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS};
        case 2: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS};
        case 3: return {SPACE_BAR_ROW, SPACE_BAR_ATTRS, INFO_ROW, INFO_ATTRS};
        default: return {YES_NO_ROW, YES_NO_ATTRS, BLANK_ROW, NORMAL_ATTRS};
    }
}

BarRows rows_on_screen(int row) {
    if (row >= 25) return {screen_row(25), screen_row_attrs(25), BLANK_ROW, NORMAL_ATTRS};
    return {screen_row(row), screen_row_attrs(row), screen_row(row + 1), screen_row_attrs(row + 1)};
}

bool operator==(const BarRows& a, const BarRows& b) {
    return a.first == b.first && a.first_attrs == b.first_attrs && a.second == b.second &&
           a.second_attrs == b.second_attrs;
}

std::ostream& operator<<(std::ostream& out, const BarRows& r) {
    return out << "\n"
               << r.first << "\n"
               << r.first_attrs << "\n"
               << r.second << "\n"
               << r.second_attrs;
}

const BarRows NO_BAR = {BLANK_ROW, NORMAL_ATTRS, BLANK_ROW, NORMAL_ATTRS};

// ---- running get_report_key on the in-memory console --------------------------------------

int16_t call_result;  // what the last run_get_report_key returned (-1: it never returned)

RunEnd run_get_report_key(int16_t type, int16_t mode, int16_t row, const std::string& script) {
    memory_console_begin(script);
    call_result = -1;
    return run_on_memory_console([=] { call_result = get_report_key(type, 0, mode, row); }).end;
}

// The rows the bar of each type is tested on (the callers use these).
int16_t test_row(int type) { return type == 4 ? 25 : 24; }

// ---- the dispatch table, by type x key x mode ---------------------------------------------

struct Expect {
    int code;       // result code, or NOT_OFFERED
    bool bar_kept;  // the bar is still on screen after the call
};
constexpr int NOT_OFFERED = -1;
constexpr Expect R(int code) { return {code, false}; }
constexpr Expect KEPT = {REPORT_KEY_ACKNOWLEDGED, true};
constexpr Expect NO = {NOT_OFFERED, false};

constexpr int16_t MODES[] = {0, 10, 15, 30};

struct DispatchCase {
    int type;
    const char* key;    // script of the key
    Expect by_mode[4];  // modes 0, 10, 15, 30
};

// F1 (help code 0) writes its message and returns 11; H opens the empty help screen, which
// the Space after it leaves.
const DispatchCase DISPATCH_CASES[] = {
    {1, "{Space}", {R(16), R(16), R(16), R(16)}},
    {1, "{Enter}", {R(17), R(17), R(17), R(17)}},
    {1, "{F1}", {R(11), R(11), R(11), R(11)}},
    {1, "h", {R(44), R(44), R(44), R(44)}},
    {1, "{Esc}", {R(99), R(99), R(99), R(99)}},
    {1, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {1, "S", {R(86), R(86), R(86), R(86)}},
    {1, "y", {NO, NO, NO, NO}},
    {1, "n", {NO, NO, NO, NO}},
    {1, "q", {NO, NO, NO, NO}},

    {2, "{Space}", {R(16), R(16), R(16), R(16)}},
    {2, "{Enter}", {R(17), R(17), R(17), KEPT}},
    {2, "{F1}", {NO, NO, NO, NO}},
    {2, "H", {NO, NO, NO, NO}},
    {2, "{Esc}", {R(99), R(99), KEPT, KEPT}},
    {2, "{PgUp}", {NO, NO, NO, NO}},
    {2, "s", {NO, NO, NO, NO}},
    {2, "Y", {NO, NO, NO, NO}},
    {2, "{Down}", {NO, NO, NO, NO}},

    {3, "{Space}", {R(16), R(16), R(16), R(16)}},
    {3, "{Enter}", {R(17), R(17), R(11), R(17)}},
    {3, "{F1}", {R(11), R(11), R(11), R(11)}},
    {3, "{Alt-H}", {R(44), R(44), R(44), R(44)}},
    {3, "{Esc}", {R(99), R(99), R(99), R(99)}},
    {3, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {3, "s", {NO, NO, NO, NO}},
    {3, "N", {NO, NO, NO, NO}},
    {3, "1", {NO, NO, NO, NO}},

    {4, "{Space}", {NO, NO, NO, NO}},
    {4, "{Enter}", {NO, NO, NO, NO}},
    {4, "{F1}", {NO, NO, NO, NO}},
    {4, "h", {NO, NO, NO, NO}},
    {4, "{Esc}", {R(99), R(99), R(68), R(99)}},
    {4, "{PgUp}", {R(68), R(68), R(68), R(68)}},
    {4, "s", {NO, NO, NO, NO}},
    {4, "y", {R(10), R(10), R(10), R(10)}},
    {4, "Y", {R(10), R(10), R(10), R(10)}},
    {4, "{Ctrl-Y}", {R(10), R(10), R(10), R(10)}},
    {4, "{Alt-Y}", {R(10), R(10), R(10), R(10)}},
    {4, "n", {R(9), R(9), R(9), R(9)}},
    {4, "{Alt-N}", {R(9), R(9), R(9), R(9)}},
    {4, "{Tab}", {NO, NO, NO, NO}},
};

TEST(GetReportKey, AnswersEachKeyOfEachBarInEachMode) {
    for (const DispatchCase& c : DISPATCH_CASES) {
        for (int m = 0; m < 4; m++) {
            const Expect& want = c.by_mode[m];
            const int16_t type = static_cast<int16_t>(c.type);
            // A key not offered is acknowledged by the next key, and the key after that answers.
            const std::string answer = c.type == 4 ? "y" : "{Space}";
            const std::string script = want.code == NOT_OFFERED ? std::string(c.key) + "q" + answer
                                                                : std::string(c.key) + "{Space}";
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << ", key " << c.key << ", mode " << MODES[m]);
            ASSERT_EQ(run_get_report_key(type, MODES[m], test_row(c.type), script),
                      RunEnd::returned);
            const int code = want.code == NOT_OFFERED
                                 ? (c.type == 4 ? REPORT_KEY_YES : REPORT_KEY_SPACE)
                                 : want.code;
            EXPECT_EQ(call_result, code);
            EXPECT_EQ(rows_on_screen(test_row(c.type)), want.bar_kept ? bar_rows(c.type) : NO_BAR);
        }
    }
}

TEST(GetReportKey, TopicHelpOnAScreenWithoutHelpSaysSoOnRowTwo) {
    ASSERT_EQ(run_get_report_key(1, 10, 24, "{F1}"), RunEnd::returned);
    EXPECT_EQ(call_result, REPORT_KEY_F1);
    EXPECT_EQ(screen_row(2),
              std::string(24, ' ') + "Topic help is unavailable." + std::string(30, ' '));
}

// ---- the acknowledge path -----------------------------------------------------------------

struct AcknowledgeCase {
    int type;
    const char* script;
    RunEnd end;
    int result;     // when the call returned
    BarRows shown;  // rows of the bar once the script has run
};

const AcknowledgeCase ACKNOWLEDGE_CASES[] = {
    // A Yes/No bar: the banner covers it, the next key only restores it, the third answers.
    {4,
     "{Space}",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {4,
     "{Space}{Space}",
     RunEnd::script_ended,
     0,
     {YES_NO_ROW, YES_NO_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {4, "{Space}{Space}n", RunEnd::returned, REPORT_KEY_NO, NO_BAR},
    {4,
     "{Space}y{Space}",
     RunEnd::script_ended,
     0,
     {SPACE_BAR_ROW, SPACE_BAR_ATTRS, BLANK_ROW, NORMAL_ATTRS}},
    {4, "{Space}yy", RunEnd::returned, REPORT_KEY_YES, NO_BAR},
    // A two-row bar: the banner is its own first row; the bar stays up until an offered key.
    {1, "y", RunEnd::script_ended, 0, {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS}},
    {1, "y{Esc}", RunEnd::script_ended, 0, {SPACE_BAR_ROW, SPACE_BAR_ATTRS, SKIP_ROW, SKIP_ATTRS}},
    {1, "y{Esc}{Esc}", RunEnd::returned, REPORT_KEY_ESC, NO_BAR},
    {3, "s{F1}{PgUp}", RunEnd::returned, REPORT_KEY_PGUP, NO_BAR},
};

TEST(GetReportKey, AKeyNotOfferedIsAcknowledgedBeforeTheNextAnswer) {
    for (const AcknowledgeCase& c : ACKNOWLEDGE_CASES) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", keys " << c.script);
        const int16_t type = static_cast<int16_t>(c.type);
        ASSERT_EQ(run_get_report_key(type, 10, test_row(c.type), c.script), c.end);
        if (c.end == RunEnd::returned) {
            EXPECT_EQ(call_result, c.result);
        }
        EXPECT_EQ(rows_on_screen(test_row(c.type)), c.shown);
    }
}

// ---- the bars -----------------------------------------------------------------------------

int16_t bar_type, bar_row;
void draw_the_bar() { draw_prompt_bar(bar_type, bar_row); }
void draw_and_clear_the_bar() {
    draw_prompt_bar(bar_type, bar_row);
    clear_prompt_bar(bar_type, bar_row);
}

TEST(PromptBar, EachTypeDrawsItsRowsAndClearsThemWithoutScrolling) {
    const std::string marker = "row 23 stays" + std::string(68, ' ');
    for (int type = 1; type <= 4; type++) {
        for (int16_t row : {int16_t{24}, int16_t{25}}) {
            if ((type == 1 || type == 3) && row == 25) continue;  // two-row bars sit on 24
            SCOPED_TRACE(testing::Message() << "type " << type << " at row " << row);
            bar_type = static_cast<int16_t>(type);
            bar_row = row;
            memory_console_begin("");
            con_printf("\033[23;1frow 23 stays");
            run_on_memory_console(draw_the_bar);
            EXPECT_EQ(rows_on_screen(row), bar_rows(type));
            EXPECT_EQ(screen_row(23), marker);

            memory_console_begin("");
            con_printf("\033[23;1frow 23 stays");
            run_on_memory_console(draw_and_clear_the_bar);
            EXPECT_EQ(rows_on_screen(row), NO_BAR);
            EXPECT_EQ(screen_row(23), marker);
        }
    }
}

void draw_rule_from_row_three() {
    con_printf("\033[3;1f");
    draw_tilde_rule();
    con_printf("next");
}

TEST(TildeRule, FillsOneRowAndLeavesTheCursorOnTheNext) {
    memory_console_begin("");
    run_on_memory_console(draw_rule_from_row_three);
    EXPECT_EQ(screen_rows(3, 4), std::string(80, '~') + "\nnext" + std::string(76, ' '));
}

}  // namespace
