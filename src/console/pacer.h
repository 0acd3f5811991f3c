// The pace of the console: each repeated write costs DELAY_UNIT and each line scrolled off the
// top SCROLL_DELAY. The pace owed is added up against a deadline; once it reaches the next frame
// (at most FRAME_INTERVAL apart) the screen is shown and the pacer sleeps (never spins) until the
// deadline, taking typed keys meanwhile. Before a key is awaited the pace still owed is paid and
// the screen shown. Esc typed during paced output finishes it with no pace at all, up to the next
// key wait. Reads and writes only its own clock state and the back end.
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
// Forgets the deadline, any unshown output and the pace charged.
void pacer_reset();
// Something was written that the device does not show yet.
void pacer_mark_written();
// Shows what was written, if anything.
void pacer_present();
// Adds this much pace after the previous deadline, and sleeps when a frame is due (nothing of
// that when the back end is not paced: it is then only asked for the keys typed by now).
void pacer_charge(std::chrono::nanoseconds delay);
// Sleeps until the output is no longer held, showing the screen and pumping keys.
void pacer_wait_while(bool (*held)());
// Esc during paced output: everything up to the next key wait is written without pace.
void pacer_finish_output();
// A key is about to be awaited: the pace owed is paid (unless output was finished by Esc) and
// the pace starts afresh after the key.
void pacer_before_key_wait();
// The pace charged since the reset, paced or not (the in-memory console types its timed keys
// by it).
std::chrono::nanoseconds pacer_charged();

}  // namespace waitline
