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

// Keys are told apart by key, not character: y, Y, Ctrl+Y and Alt+Y all have scan code 0x15,
// and the keypad's 9 with Num Lock on has PgUp's 0x49.
constexpr ScanToNav NAV_KEYS[] = {
    {0x39, NAV_SPACE}, {0x1C, NAV_ENTER}, {0x3B, NAV_F1}, {0x23, NAV_H}, {0x01, NAV_ESC},
    {0x49, NAV_PGUP},  {0x1F, NAV_S},     {0x15, NAV_Y},  {0x31, NAV_N},
};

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

constexpr int BAR_TYPES = 4;

// Row: navigation key code 1 to 10; column: bar type 1 to 4.
// clang-format off
constexpr DispatchCell DISPATCH[NAV_ACKNOWLEDGE][BAR_TYPES] = {
    /* Space */ {{give(REPORT_KEY_SPACE)}, {give(REPORT_KEY_SPACE)},
                 {give(REPORT_KEY_SPACE)}, {NOT}},
    /* Enter */ {{give(REPORT_KEY_ENTER)}, {give(REPORT_KEY_ENTER), 30, NO_MODE, KEEP},
                 {give(REPORT_KEY_ENTER), 15, NO_MODE, TOPIC}, {NOT}},
    /* F1    */ {{TOPIC}, {NOT}, {TOPIC}, {NOT}},
    /* H     */ {{HELP}, {NOT}, {HELP}, {NOT}},
    /* Esc   */ {{give(REPORT_KEY_ESC)}, {give(REPORT_KEY_ESC), 15, 30, KEEP},
                 {give(REPORT_KEY_ESC)}, {give(REPORT_KEY_ESC), 15, NO_MODE, give(REPORT_KEY_PGUP)}},
    /* PgUp  */ {{give(REPORT_KEY_PGUP)}, {NOT}, {give(REPORT_KEY_PGUP)}, {give(REPORT_KEY_PGUP)}},
    /* S     */ {{give(REPORT_KEY_SKIP)}, {NOT}, {NOT}, {NOT}},
    /* Y     */ {{NOT}, {NOT}, {NOT}, {give(REPORT_KEY_YES)}},
    /* N     */ {{NOT}, {NOT}, {NOT}, {give(REPORT_KEY_NO)}},
    /* ack   */ {{KEEP}, {KEEP}, {KEEP}, {KEEP}},
};
// clang-format on

Outcome dispatch(int16_t type, int16_t key, int16_t mode) {
    if (type < 1 || type > BAR_TYPES || key < 1 || key > NAV_ACKNOWLEDGE) return NOT;
    const DispatchCell& cell = DISPATCH[key - 1][type - 1];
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
    // The two-row bars rely on the wrap after column 80: their first line is 79 cells, the two
    // spaces land on column 80 and on column 1 of the next row.
    switch (type) {
        case 1:
            con_printf(
                "\033[%d;%df \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2\033[7m Press the space bar to continue \033[0m\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0  \xb0\xb0\xb0\xb0%s <F1>, <H>elp, <S>kip next report, <PgUp> Previous report, <ESC> Back %s\xb0\xb0\xb0\xb0",
                row, 1, "\033[7m", "\033[0m");
            break;
        case 2:
            con_printf(
                "\033[%d;%df \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2\033[7m Press the space bar to continue \033[0m\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0",
                row, 1);
            break;
        case 3:
            con_printf(
                "\033[%d;%df \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2\033[7m Press the space bar to continue \033[0m\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0  \xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb1\xb2\xb0\xb0%s <F1>info., <H>elp, <PgUp> Previous report, <ESC> Back %s\xb0\xb0\xb2\xb1\xb1\xb1\xb1\xb1\xb0\xb0\xb0\xb0",
                row, 1, "\033[7m", "\033[0m");
            break;
        case 4:
            con_printf(
                "\033[%d;%df \xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb0\xb0%s<Y>es%s\xb0\xb0\xb0\xb0\xb1\xb1\xb1\xb2\xb0\xb0\xb0\xb1\xb1\xb2\xb0\xb0\xb1\xb2\xb0\xb1\xb2\033[7m Options \033[0m\xb2\xb1\xb0\xb2\xb1\xb0\xb0\xb2\xb1\xb1\xb0\xb0\xb0\xb2\xb1\xb1\xb1\xb0\xb0\xb0\xb0%s<N>o%s\xb0\xb0\xb0\xb0\xb2\xb1\xb1\xb0\xb0",
                row, 1, "\033[7m", "\033[0m", "\033[7m", "\033[0m");
            break;
        default: break;
    }
}

void clear_prompt_bar(int16_t type, int16_t row) {
    switch (type) {
        case 1: con_printf("\033[%d;%df\033[K\033[%d;%df\033[K", row, 1, row + 1, 1); break;
        case 2: con_printf("\033[%d;%df\033[K", row, 1); break;
        case 3: con_printf("\033[%d;%df\033[K\n\033[%d;%df\033[K", row, 1, row + 1, 1); break;
        case 4: con_printf("\033[%d;%df\033[K", row, 1); break;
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

void acknowledge_bad_key(int16_t type, int16_t /*help_code*/, int16_t mode, int16_t row) {
    con_flush();
    discard_pending_input();
    draw_prompt_bar(2, row);  // the acknowledge banner is the type-2 bar, whatever the type
    get_report_key(type, 0, static_cast<int16_t>(mode + ACKNOWLEDGE_MODE), row);
    con_flush();
    discard_pending_input();
}

void draw_tilde_rule() {
    for (int i = 0; i < SCREEN_COLS; i++) con_printf("~");
}

}  // namespace waitline
