// Navigation keys, prompt bars and the tilde rule of every report, statistics, help and solver
// screen. Reads keys by scan code and writes only the bar rows; touches no shared record field.
#pragma once

#include <cstdint>

namespace waitline {

// Result codes of get_report_key.
constexpr int16_t REPORT_KEY_SPACE = 16;
constexpr int16_t REPORT_KEY_ENTER = 17;
constexpr int16_t REPORT_KEY_F1 = 11;
constexpr int16_t REPORT_KEY_HELP = 44;
constexpr int16_t REPORT_KEY_ESC = 99;
constexpr int16_t REPORT_KEY_PGUP = 68;
constexpr int16_t REPORT_KEY_SKIP = 86;
constexpr int16_t REPORT_KEY_YES = 10;
constexpr int16_t REPORT_KEY_NO = 9;
constexpr int16_t REPORT_KEY_ACKNOWLEDGED = 5086;

// Navigation key codes of read_nav_key (NAV_ACKNOWLEDGE is never read, only set internally).
constexpr int16_t NAV_SPACE = 1;
constexpr int16_t NAV_ENTER = 2;
constexpr int16_t NAV_F1 = 3;
constexpr int16_t NAV_H = 4;
constexpr int16_t NAV_ESC = 5;
constexpr int16_t NAV_PGUP = 6;
constexpr int16_t NAV_S = 7;
constexpr int16_t NAV_Y = 8;
constexpr int16_t NAV_N = 9;
constexpr int16_t NAV_ACKNOWLEDGE = 10;
constexpr int16_t NAV_OTHER = 5086;

// The prompt bars (the type of get_report_key), by what they offer.
constexpr int16_t BAR_REPORT = 1;    // two rows: Space, and F1, H, S, PgUp, Esc
constexpr int16_t BAR_CONTINUE = 2;  // one row: Space
constexpr int16_t BAR_HELP = 3;      // two rows: Space, and F1, H, PgUp, Esc
constexpr int16_t BAR_YES_NO = 4;    // one row: Y and N
constexpr int16_t BAR_TYPE_COUNT = 4;

// Modes of get_report_key: they fine-tune Enter and Esc (see DISPATCH in report_keys.cpp).
constexpr int16_t MODE_PLAIN = 0;            // Enter and Esc as the bar has them (solver notices)
constexpr int16_t MODE_SCREEN = 10;          // the same (report, statistics and question screens)
constexpr int16_t MODE_HOLD_ESC = 15;        // Esc holds the continue bar; on the help bar Enter
                                             // is topic help, on the yes/no bar Esc is PgUp
constexpr int16_t MODE_HOLD_ENTER_ESC = 30;  // Enter and Esc hold the continue bar
// A mode of this value or more asks get_report_key for any key as an acknowledgement.
constexpr int16_t ACKNOWLEDGE_MODE = 100;

// Waits for one keystroke and returns its navigation key code, told by scan code alone.
int16_t read_nav_key();
// The prompt bar of a type (BAR_REPORT to BAR_YES_NO) at (row, 1); BAR_REPORT and BAR_HELP
// cover row and row + 1.
void draw_prompt_bar(int16_t type, int16_t row);
void clear_prompt_bar(int16_t type, int16_t row);
// Reads the user's next move, draws the bar, runs help when asked and returns a result code.
int16_t get_report_key(int16_t type, int16_t help_code, int16_t mode, int16_t row);
// Whether a result code asks for the screen again: F1 and H once their help is over, and PgUp.
bool asks_redisplay(int16_t result);
// The answer to a key the bar does not offer: the banner, then one acknowledging key.
void acknowledge_bad_key(int16_t type, int16_t help_code, int16_t mode, int16_t row);
// 80 "~" from the cursor.
void draw_tilde_rule();

}  // namespace waitline
