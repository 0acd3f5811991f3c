// Navigation keys, prompt bars and the tilde rule of every report, statistics, help and solver
// screen. Reads keys by scan code and writes only the bar rows; touches no shared record field.
#pragma once

#include <cstdint>

#include "prompts/help.h"

namespace waitline {

// Result codes of get_report_key; the callers compare against these values.
enum class ReportKey : int16_t {
    space = 16,  // continue
    enter = 17,
    f1 = 11,    // topic help was run: the caller redraws its screen
    help = 44,  // in-context help was run: the caller redraws its screen
    esc = 99,   // back
    pgup = 68,  // previous report
    skip = 86,  // skip the next report
    yes = 10,
    no = 9,
    acknowledged = 5086,  // a key in acknowledge mode, or Enter or Esc where the mode says so
};

// Navigation key codes of read_nav_key (acknowledge is never read, only set internally).
enum class NavKey : int16_t {
    space = 1,
    enter = 2,
    f1 = 3,
    h = 4,
    esc = 5,
    pgup = 6,
    s = 7,
    y = 8,
    n = 9,
    acknowledge = 10,
    other = 5086,
};

// The prompt bars (the type of get_report_key), by what they offer.
enum class Bar : int16_t {
    report = 1,   // two rows: Space, and F1, H, S, PgUp, Esc
    proceed = 2,  // one row: Space
    help = 3,     // two rows: Space, and F1, H, PgUp, Esc
    yes_no = 4,   // one row: Y and N
};
constexpr int BAR_COUNT = 4;

// Modes of get_report_key: they fine-tune Enter and Esc (see DISPATCH in report_keys.cpp).
enum class Mode : int16_t {
    plain = 0,            // Enter and Esc as the bar has them (solver notices)
    screen = 10,          // the same (report, statistics and question screens)
    hold_esc = 15,        // Esc holds the continue bar; on the help bar Enter is topic help, on
                          // the yes/no bar Esc is PgUp
    hold_enter_esc = 30,  // Enter and Esc hold the continue bar
};

// Waits for one keystroke and returns its navigation key code, told by scan code alone.
NavKey read_nav_key();
// The prompt bar at (row, 1); Bar::report and Bar::help cover row and row + 1.
void draw_prompt_bar(Bar type, int16_t row);
void clear_prompt_bar(Bar type, int16_t row);
// Reads the user's next move, draws the bar, runs help when asked and returns a result code.
ReportKey get_report_key(Bar type, Help help_code, Mode mode, int16_t row);
// Whether a result code asks for the screen again: F1 and H once their help is over, and PgUp.
bool asks_redisplay(ReportKey result);
// The answer to a key the bar does not offer: the banner, then one acknowledging key.
void acknowledge_bad_key(Bar type, Help help_code, Mode mode, int16_t row);
// 80 "~" from the cursor.
void draw_tilde_rule();

}  // namespace waitline
