// The pace of the console: each repeated write costs DELAY_UNIT and each line scrolled off the
// top SCROLL_DELAY, held against a deadline by sleeping (never spinning) while typed keys keep
// arriving; the screen is shown at most once a FRAME_INTERVAL while output runs, and always
// before a key is awaited. Reads and writes only its own clock state and the back end.
#pragma once

#include <chrono>

#include "console/backend.h"

namespace waitline {

constexpr std::chrono::nanoseconds DELAY_UNIT = std::chrono::milliseconds(1);
constexpr std::chrono::nanoseconds SCROLL_DELAY = std::chrono::milliseconds(40);       // 25 lines/s
constexpr std::chrono::nanoseconds FRAME_INTERVAL = std::chrono::microseconds(16667);  // 60/s
// A pace that has fallen further behind than this (a slow terminal, a suspended program)
// starts afresh instead of rushing to catch up.
constexpr std::chrono::nanoseconds MAX_LAG = std::chrono::milliseconds(50);

// The back end that shows the screen and whether the pace costs real time, and the question
// whether the output is held (the pace then waits for the key that resumes it).
void pacer_set_backend(const ConsoleBackend* backend, bool (*held)());
// Forgets the deadline and any unshown output.
void pacer_reset();
// Something was written that the device does not show yet.
void pacer_mark_written();
// Shows what was written, if anything.
void pacer_present();
// Holds the pace for this long after the previous deadline (nothing when the back end is not
// paced).
void pacer_charge(std::chrono::nanoseconds delay);
// Sleeps until the output is no longer held, showing the screen and pumping keys.
void pacer_wait_while(bool (*held)());

}  // namespace waitline
