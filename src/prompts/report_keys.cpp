// The navigation keys by scan code, the prompt bars and the dispatch table of get_report_key.
#include "prompts/report_keys.h"

#include <optional>

#include "console/console.h"
#include "prompts/help.h"

namespace waitline {

namespace {

// ---- scan codes -----------------------------------------------------------------------------

struct ScanToNav {
    int scan;
    NavKey nav;
};

// Keys are told apart by key, not character: y, Y, Ctrl+Y and Alt+Y all have the scan code of
// Y, and the keypad's 9 with Num Lock on has PgUp's.
constexpr ScanToNav NAV_KEYS[] = {
    {SCAN_SPACE, NavKey::space},    {SCAN_ENTER, NavKey::enter},    {SCAN_F1, NavKey::f1},
    {scan_code_of('h'), NavKey::h}, {SCAN_ESC, NavKey::esc},        {SCAN_PGUP, NavKey::pgup},
    {scan_code_of('s'), NavKey::s}, {scan_code_of('y'), NavKey::y}, {scan_code_of('n'), NavKey::n},
};

// ---- the bars -------------------------------------------------------------------------------

// clang-format off
// The shaded band of the continue bar, 79 cells, that the report and help bars begin with too.
// Those two rely on the wrap after column 80: the two spaces of their second part land on
// column 80 and on column 1 of the next row, which their keys then fill up to column 79.
constexpr const char* CONTINUE_BAND =
    " \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2"
    "\033[7m Press the space bar to continue \033[0m"
    "\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0";
constexpr const char* REPORT_KEYS_LINE =
    "  \xb0\xb0\xb0\xb0"
    "\033[7m <F1>, <H>elp, <S>kip next report, <PgUp> Previous report, <ESC> Back \033[0m"
    "\xb0\xb0\xb0\xb0";
constexpr const char* HELP_KEYS_LINE =
    "  \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0"
    "\033[7m <F1>info., <H>elp, <PgUp> Previous report, <ESC> Back \033[0m"
    "\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0";
constexpr const char* YES_NO_BAND =
    " \xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb0\xb0\033[7m<Y>es\033[0m"
    "\xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2"
    "\033[7m Options \033[0m"
    "\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb0\xb0\xb0\xb0"
    "\033[7m<N>o\033[0m\xb0\xb0\xb0\xb0\xb2\xb1\xb1\xb0\xb0";
// clang-format on

// ---- dispatch table -------------------------------------------------------------------------

enum class Act : uint8_t {
    give,         // return the code, bar cleared
    topic_help,   // run topic_help, return ReportKey::f1
    help,         // run give_help, return ReportKey::help
    keep_bar,     // return ReportKey::acknowledged with the bar left on screen
    not_offered,  // acknowledge, then wait for another key
};

struct Outcome {
    Act act;
    ReportKey code;
};

constexpr Outcome give(ReportKey code) { return {Act::give, code}; }
constexpr Outcome TOPIC = {Act::topic_help, ReportKey::f1};
constexpr Outcome HELP = {Act::help, ReportKey::help};
constexpr Outcome KEEP = {Act::keep_bar, ReportKey::acknowledged};
constexpr Outcome NOT = {Act::not_offered, ReportKey::acknowledged};

// One key on one bar: the usual outcome, or another one in up to two modes.
struct DispatchCell {
    Outcome usual;
    std::optional<Mode> mode_a = {};
    std::optional<Mode> mode_b = {};
    Outcome in_mode = NOT;
};

constexpr int NAV_KEY_COUNT = static_cast<int>(NavKey::acknowledge) + 1;

// Row: navigation key code 1 to 10; column: the bar, Bar::report to Bar::yes_no.
// clang-format off
constexpr DispatchCell DISPATCH[NAV_KEY_COUNT][BAR_COUNT] = {
    /* Space */ {{give(ReportKey::space)},
                 {give(ReportKey::space)},
                 {give(ReportKey::space)},
                 {NOT}},
    /* Enter */ {{give(ReportKey::enter)},
                 {give(ReportKey::enter), Mode::hold_enter_esc, {}, KEEP},
                 {give(ReportKey::enter), Mode::hold_esc, {}, TOPIC},
                 {NOT}},
    /* F1    */ {{TOPIC}, {NOT}, {TOPIC}, {NOT}},
    /* H     */ {{HELP}, {NOT}, {HELP}, {NOT}},
    /* Esc   */ {{give(ReportKey::esc)},
                 {give(ReportKey::esc), Mode::hold_esc, Mode::hold_enter_esc, KEEP},
                 {give(ReportKey::esc)},
                 {give(ReportKey::esc), Mode::hold_esc, {}, give(ReportKey::pgup)}},
    /* PgUp  */ {{give(ReportKey::pgup)}, {NOT}, {give(ReportKey::pgup)}, {give(ReportKey::pgup)}},
    /* S     */ {{give(ReportKey::skip)}, {NOT}, {NOT}, {NOT}},
    /* Y     */ {{NOT}, {NOT}, {NOT}, {give(ReportKey::yes)}},
    /* N     */ {{NOT}, {NOT}, {NOT}, {give(ReportKey::no)}},
    /* ack   */ {{KEEP}, {KEEP}, {KEEP}, {KEEP}},
};
// clang-format on

Outcome dispatch(Bar type, NavKey key, Mode mode) {
    const int column = static_cast<int>(type) - static_cast<int>(Bar::report);
    const int row = static_cast<int>(key) - static_cast<int>(NavKey::space);
    if (column < 0 || column >= BAR_COUNT || row < 0 || row >= NAV_KEY_COUNT) return NOT;
    const DispatchCell& cell = DISPATCH[row][column];
    if (mode == cell.mode_a || mode == cell.mode_b) return cell.in_mode;
    return cell.usual;
}

void settle_input_and_output() {
    discard_pending_input();
    con_flush();
}

// The results' codes on the screens' own terms.
struct KeyCode {
    ReportKey key;
    int16_t code;
};
constexpr KeyCode REPORT_KEY_CODES[] = {
    {ReportKey::space, 16},          {ReportKey::enter, 17}, {ReportKey::f1, 11},
    {ReportKey::help, 44},           {ReportKey::esc, 99},   {ReportKey::pgup, 68},
    {ReportKey::skip, 86},           {ReportKey::yes, 10},   {ReportKey::no, 9},
    {ReportKey::acknowledged, 5086},
};

}  // namespace

int16_t report_key_code(ReportKey key) {
    for (const KeyCode& entry : REPORT_KEY_CODES)
        if (entry.key == key) return entry.code;
    return REPORT_KEY_CODES[0].code;  // never reached: every result has its row
}

NavKey read_nav_key() {
    int scan = read_scan_key();
    for (const ScanToNav& entry : NAV_KEYS)
        if (entry.scan == scan) return entry.nav;
    return NavKey::other;
}

void draw_prompt_bar(Bar type, int16_t row) {
    switch (type) {
        case Bar::report:
            con_printf("\033[%d;%df%s%s", row, 1, CONTINUE_BAND, REPORT_KEYS_LINE);
            break;
        case Bar::proceed: con_printf("\033[%d;%df%s", row, 1, CONTINUE_BAND); break;
        case Bar::help: con_printf("\033[%d;%df%s%s", row, 1, CONTINUE_BAND, HELP_KEYS_LINE); break;
        case Bar::yes_no: con_printf("\033[%d;%df%s", row, 1, YES_NO_BAND); break;
    }
}

void clear_prompt_bar(Bar type, int16_t row) {
    switch (type) {
        case Bar::report:
            con_printf("\033[%d;%df\033[K\033[%d;%df\033[K", row, 1, row + 1, 1);
            break;
        case Bar::proceed: con_printf("\033[%d;%df\033[K", row, 1); break;
        case Bar::help:
            con_printf("\033[%d;%df\033[K\n\033[%d;%df\033[K", row, 1, row + 1, 1);
            break;
        case Bar::yes_no: con_printf("\033[%d;%df\033[K", row, 1); break;
    }
}

namespace {

// get_report_key's loop. `acknowledging`: the first key read, whatever it is, only acknowledges
// a key the bar did not offer (acknowledge_bad_key's call); the keys after it are dispatched.
ReportKey read_report_key(Bar type, Help help_code, Mode mode, int16_t row, bool acknowledging) {
    for (;;) {
        // The key is read before the bar is drawn: with an offered key the bar only flashes,
        // and the caller's own prompt is what the user reads.
        NavKey key = read_nav_key();
        if (acknowledging) {
            key = NavKey::acknowledge;
            acknowledging = false;
        }
        clear_prompt_bar(type, row);
        draw_prompt_bar(type, row);

        Outcome outcome = dispatch(type, key, mode);
        switch (outcome.act) {
            case Act::give:
                settle_input_and_output();
                clear_prompt_bar(type, row);
                return outcome.code;
            case Act::topic_help:
                topic_help(key, help_code);
                settle_input_and_output();
                clear_prompt_bar(type, row);
                return ReportKey::f1;
            case Act::help:
                give_help(key, help_code);
                settle_input_and_output();
                clear_prompt_bar(type, row);
                return ReportKey::help;
            case Act::keep_bar: settle_input_and_output(); return ReportKey::acknowledged;
            case Act::not_offered:
                acknowledge_bad_key(type, help_code, mode, row);
                settle_input_and_output();
                break;
        }
    }
}

}  // namespace

ReportKey get_report_key(Bar type, Help help_code, Mode mode, int16_t row) {
    return read_report_key(type, help_code, mode, row, false);
}

bool asks_redisplay(ReportKey result) {
    return result == ReportKey::f1 || result == ReportKey::help || result == ReportKey::pgup;
}

void acknowledge_bad_key(Bar type, Help /*help_code*/, Mode mode, int16_t row) {
    con_flush();
    discard_pending_input();
    draw_prompt_bar(Bar::proceed, row);  // the acknowledge banner, whatever the bar
    read_report_key(type, Help::none, mode, row, true);
    con_flush();
    discard_pending_input();
}

void draw_tilde_rule() {
    for (int i = 0; i < SCREEN_COLS; i++) con_printf("~");
}

}  // namespace waitline
