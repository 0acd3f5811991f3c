// The navigation keys by scan code, the prompt bars and the dispatch table of get_report_key.
#include "prompts/report_keys.h"

#include "console/console.h"
#include "prompts/help.h"

namespace waitline {

namespace {

// ---- scan codes -----------------------------------------------------------------------------

struct ScanToNav {
    int scan;
    int16_t nav;
};

// Keys are told apart by key, not character: y, Y, Ctrl+Y and Alt+Y all have the scan code of
// Y, and the keypad's 9 with Num Lock on has PgUp's.
constexpr ScanToNav NAV_KEYS[] = {
    {SCAN_SPACE, NAV_SPACE},    {SCAN_ENTER, NAV_ENTER},    {SCAN_F1, NAV_F1},
    {scan_code_of('h'), NAV_H}, {SCAN_ESC, NAV_ESC},        {SCAN_PGUP, NAV_PGUP},
    {scan_code_of('s'), NAV_S}, {scan_code_of('y'), NAV_Y}, {scan_code_of('n'), NAV_N},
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
    topic_help,   // run topic_help, return 11
    help,         // run give_help, return 44
    keep_bar,     // return 5086 with the bar left on screen
    not_offered,  // acknowledge, then wait for another key
};

struct Outcome {
    Act act;
    int16_t code;
};

constexpr Outcome give(int16_t code) { return {Act::give, code}; }
constexpr Outcome TOPIC = {Act::topic_help, REPORT_KEY_F1};
constexpr Outcome HELP = {Act::help, REPORT_KEY_HELP};
constexpr Outcome KEEP = {Act::keep_bar, REPORT_KEY_ACKNOWLEDGED};
constexpr Outcome NOT = {Act::not_offered, 0};

constexpr int16_t NO_MODE = -1;

// One key on one bar type: the usual outcome, or another one in up to two modes.
struct DispatchCell {
    Outcome usual;
    int16_t mode_a = NO_MODE;
    int16_t mode_b = NO_MODE;
    Outcome in_mode = NOT;
};

// Row: navigation key code 1 to 10; column: bar type, BAR_REPORT to BAR_YES_NO.
// clang-format off
constexpr DispatchCell DISPATCH[NAV_ACKNOWLEDGE][BAR_TYPE_COUNT] = {
    /* Space */ {{give(REPORT_KEY_SPACE)},
                 {give(REPORT_KEY_SPACE)},
                 {give(REPORT_KEY_SPACE)},
                 {NOT}},
    /* Enter */ {{give(REPORT_KEY_ENTER)},
                 {give(REPORT_KEY_ENTER), MODE_HOLD_ENTER_ESC, NO_MODE, KEEP},
                 {give(REPORT_KEY_ENTER), MODE_HOLD_ESC, NO_MODE, TOPIC},
                 {NOT}},
    /* F1    */ {{TOPIC}, {NOT}, {TOPIC}, {NOT}},
    /* H     */ {{HELP}, {NOT}, {HELP}, {NOT}},
    /* Esc   */ {{give(REPORT_KEY_ESC)},
                 {give(REPORT_KEY_ESC), MODE_HOLD_ESC, MODE_HOLD_ENTER_ESC, KEEP},
                 {give(REPORT_KEY_ESC)},
                 {give(REPORT_KEY_ESC), MODE_HOLD_ESC, NO_MODE, give(REPORT_KEY_PGUP)}},
    /* PgUp  */ {{give(REPORT_KEY_PGUP)}, {NOT}, {give(REPORT_KEY_PGUP)}, {give(REPORT_KEY_PGUP)}},
    /* S     */ {{give(REPORT_KEY_SKIP)}, {NOT}, {NOT}, {NOT}},
    /* Y     */ {{NOT}, {NOT}, {NOT}, {give(REPORT_KEY_YES)}},
    /* N     */ {{NOT}, {NOT}, {NOT}, {give(REPORT_KEY_NO)}},
    /* ack   */ {{KEEP}, {KEEP}, {KEEP}, {KEEP}},
};
// clang-format on

Outcome dispatch(int16_t type, int16_t key, int16_t mode) {
    if (type < BAR_REPORT || type > BAR_YES_NO || key < 1 || key > NAV_ACKNOWLEDGE) return NOT;
    const DispatchCell& cell = DISPATCH[key - NAV_SPACE][type - BAR_REPORT];
    if (mode == cell.mode_a || mode == cell.mode_b) return cell.in_mode;
    return cell.usual;
}

void settle_input_and_output() {
    discard_pending_input();
    con_flush();
}

}  // namespace

int16_t read_nav_key() {
    int scan = read_scan_key();
    for (const ScanToNav& entry : NAV_KEYS)
        if (entry.scan == scan) return entry.nav;
    return NAV_OTHER;
}

void draw_prompt_bar(int16_t type, int16_t row) {
    switch (type) {
        case BAR_REPORT:
            con_printf("\033[%d;%df%s%s", row, 1, CONTINUE_BAND, REPORT_KEYS_LINE);
            break;
        case BAR_CONTINUE: con_printf("\033[%d;%df%s", row, 1, CONTINUE_BAND); break;
        case BAR_HELP: con_printf("\033[%d;%df%s%s", row, 1, CONTINUE_BAND, HELP_KEYS_LINE); break;
        case BAR_YES_NO: con_printf("\033[%d;%df%s", row, 1, YES_NO_BAND); break;
        default: break;
    }
}

void clear_prompt_bar(int16_t type, int16_t row) {
    switch (type) {
        case BAR_REPORT:
            con_printf("\033[%d;%df\033[K\033[%d;%df\033[K", row, 1, row + 1, 1);
            break;
        case BAR_CONTINUE: con_printf("\033[%d;%df\033[K", row, 1); break;
        case BAR_HELP:
            con_printf("\033[%d;%df\033[K\n\033[%d;%df\033[K", row, 1, row + 1, 1);
            break;
        case BAR_YES_NO: con_printf("\033[%d;%df\033[K", row, 1); break;
        default: break;
    }
}

int16_t get_report_key(int16_t type, int16_t help_code, int16_t mode, int16_t row) {
    for (;;) {
        // The key is read before the bar is drawn: with an offered key the bar only flashes,
        // and the caller's own prompt is what the user reads.
        int16_t key = read_nav_key();
        if (mode >= ACKNOWLEDGE_MODE) {
            key = NAV_ACKNOWLEDGE;
            mode = static_cast<int16_t>(mode - ACKNOWLEDGE_MODE);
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
                return REPORT_KEY_F1;
            case Act::help:
                give_help(key, help_code);
                settle_input_and_output();
                clear_prompt_bar(type, row);
                return REPORT_KEY_HELP;
            case Act::keep_bar: settle_input_and_output(); return REPORT_KEY_ACKNOWLEDGED;
            case Act::not_offered:
                acknowledge_bad_key(type, help_code, mode, row);
                settle_input_and_output();
                break;
        }
    }
}

bool asks_redisplay(int16_t result) {
    return result == REPORT_KEY_F1 || result == REPORT_KEY_HELP || result == REPORT_KEY_PGUP;
}

void acknowledge_bad_key(int16_t type, int16_t /*help_code*/, int16_t mode, int16_t row) {
    con_flush();
    discard_pending_input();
    draw_prompt_bar(BAR_CONTINUE, row);  // the acknowledge banner, whatever the type
    get_report_key(type, NO_HELP, static_cast<int16_t>(mode + ACKNOWLEDGE_MODE), row);
    con_flush();
    discard_pending_input();
}

void draw_tilde_rule() {
    for (int i = 0; i < SCREEN_COLS; i++) con_printf("~");
}

}  // namespace waitline
