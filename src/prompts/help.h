// In-context help screens (H) and topic help (F1) of the report and statistics screens.
// Writes whole screens through the console; touches no shared record field.
#pragma once

#include <cstdint>

namespace waitline {

// Help codes, the help_code of get_report_key: which help H and F1 show on a screen.
constexpr int16_t NO_HELP = 0;         // a screen without help of its own
constexpr int16_t HELP_MM1 = 100;      // the M/M/1 statistics after a single-server run
constexpr int16_t HELP_MM2 = 300;      // the M/M/2 statistics after a parallel run
constexpr int16_t INNER_HELP = 500;    // 500 to 999 show the inner help screen first
constexpr int16_t HELP_ON_HELP = 999;  // the help screens themselves

// Shows the in-context help screen of help_code until the user leaves it. keychoice is the
// navigation key that asked for help; the screens do not depend on it.
void give_help(int16_t keychoice, int16_t help_code);
// The F1 help: only screens without help (NO_HELP) have something to say.
void topic_help(int16_t keychoice, int16_t help_code);

}  // namespace waitline
