// Navigation keys, prompt bars and the tilde rule of every report, statistics, help and solver
// screen. Reads keys by scan code and writes only the bar rows; touches no shared record field.
#pragma once

#include <cstdint>

#include "prompts/help.h"

namespace waitline {

// Results of get_report_key; the callers tell them apart by name. Their numbers on the
// screens' own terms are report_key_code (below), the one table of them.
enum class ReportKey : int16_t {
    space,  // continue
    enter,
    f1,    // topic help was run: the caller redraws its screen
    help,  // in-context help was run: the caller redraws its screen
    esc,   // back
    pgup,  // previous report
    skip,  // skip the next report
    yes,
    no,
    acknowledged,  // a key in acknowledge mode, or Enter or Esc where the mode says so
};

// The keys read_nav_key tells apart, in the order of the dispatch table's rows (acknowledge is
// never read, only set internally).
enum class NavKey : int16_t {
    space,
    enter,
    f1,
    h,
    esc,
    pgup,
    s,
    y,
    n,
    acknowledge,
    other,
};

// The prompt bars (the type of get_report_key), by what they offer.
// In the order of the dispatch table's columns.
enum class Bar : int16_t {
    report,   // two rows: Space, and F1, H, S, PgUp, Esc
    proceed,  // one row: Space
    help,     // two rows: Space, and F1, H, PgUp, Esc
    yes_no,   // one row: Y and N
};
constexpr int BAR_COUNT = 4;

// Modes of get_report_key: they fine-tune Enter and Esc (see DISPATCH in report_keys.cpp).
enum class Mode : int16_t {
    plain,           // Enter and Esc as the bar has them (solver notices)
    screen,          // the same (report, statistics and question screens)
    hold_esc,        // Esc holds the continue bar; on the help bar Enter is topic help, on the
                     // yes/no bar Esc is PgUp
    hold_enter_esc,  // Enter and Esc hold the continue bar
};

// Waits for one keystroke and returns its navigation key code, told by scan code alone.
NavKey read_nav_key();
// The prompt bar at (row, 1); Bar::report and Bar::help cover row and row + 1.
void draw_prompt_bar(Bar type, int16_t row);
void clear_prompt_bar(Bar type, int16_t row);
// Reads the user's next move, draws the bar, runs help when asked and returns a result code.
ReportKey get_report_key(Bar type, Help help_code, Mode mode, int16_t row);
// The result's code on the screens' own terms (Space 16, Enter 17, F1 11, H 44, Esc 99, PgUp 68,
// S 86, Y 10, N 9, acknowledged 5086), for whatever must name it by number.
int16_t report_key_code(ReportKey key);
// Whether a result code asks for the screen again: F1 and H once their help is over, and PgUp.
bool asks_redisplay(ReportKey result);
// The answer to a key the bar does not offer: the banner, then one acknowledging key.
void acknowledge_bad_key(Bar type, Help help_code, Mode mode, int16_t row);
// 80 "~" from the cursor.
void draw_tilde_rule();

}  // namespace waitline
