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

// A mode of this value or more asks get_report_key for any key as an acknowledgement.
constexpr int16_t ACKNOWLEDGE_MODE = 100;

// Waits for one keystroke and returns its navigation key code, told by scan code alone.
int16_t read_nav_key();
// The prompt bar of a type (1 to 4) at (row, 1); types 1 and 3 cover row and row + 1.
void draw_prompt_bar(int16_t type, int16_t row);
void clear_prompt_bar(int16_t type, int16_t row);
// Reads the user's next move, draws the bar, runs help when asked and returns a result code.
int16_t get_report_key(int16_t type, int16_t help_code, int16_t mode, int16_t row);
// The answer to a key the bar does not offer: the banner, then one acknowledging key.
void acknowledge_bad_key(int16_t type, int16_t help_code, int16_t mode, int16_t row);
// 80 "~" from the cursor.
void draw_tilde_rule();

}  // namespace waitline
