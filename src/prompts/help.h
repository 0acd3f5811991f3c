// In-context help screens (H) and topic help (F1) of the report and statistics screens.
// Writes whole screens through the console; touches no shared record field.
#pragma once

#include <cstdint>

namespace waitline {

// Help code of the help screens themselves (the 500..999 range shows the inner help screen).
constexpr int16_t HELP_ON_HELP = 999;
constexpr int16_t HELP_MM1 = 100;
constexpr int16_t HELP_MM2 = 300;

// Shows the in-context help screen of help_code until the user leaves it. keychoice is the
// navigation key that asked for help; the screens do not depend on it.
void give_help(int16_t keychoice, int16_t help_code);
// The F1 help: only screens without help (code 0) have something to say.
void topic_help(int16_t keychoice, int16_t help_code);

}  // namespace waitline
