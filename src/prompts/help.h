// In-context help screens (H) and topic help (F1) of the report and statistics screens.
// Writes whole screens through the console; touches no shared record field.
#pragma once

#include <cstdint>

namespace waitline {

// Help codes, the help_code of get_report_key: which help H and F1 show on a screen.
enum class Help : int16_t {
    none,     // a screen without help of its own
    mm1,      // the M/M/1 statistics after a single-server run
    mm2,      // the M/M/2 statistics after a parallel run
    on_help,  // the help screens themselves: they show the inner help screen first
};

enum class NavKey : int16_t;

// Shows the in-context help screen of help_code until the user leaves it. keychoice is the
// navigation key that asked for help; the screens do not depend on it.
void give_help(NavKey keychoice, Help help_code);
// The F1 help: only screens without help (Help::none) have something to say.
void topic_help(NavKey keychoice, Help help_code);

}  // namespace waitline
