// Navigation keys, prompt bars and help of every report, statistics and solver screen
// (placeholder declarations until built).
#pragma once
#include <cstdint>

// Result codes of get_report_key.
constexpr int16_t KEY_SPACE = 16;
constexpr int16_t KEY_ENTER = 17;
constexpr int16_t KEY_F1 = 11;
constexpr int16_t KEY_HELP = 44;
constexpr int16_t KEY_ESC = 99;
constexpr int16_t KEY_PGUP = 68;
constexpr int16_t KEY_SKIP = 86;
constexpr int16_t KEY_YES = 10;
constexpr int16_t KEY_NO = 9;
constexpr int16_t KEY_ACKNOWLEDGED = 5086;

int16_t get_report_key(int16_t type, int16_t help_code, int16_t mode, int16_t row);
void draw_tilde_rule();
