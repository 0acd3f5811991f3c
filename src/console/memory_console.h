// The in-memory back end: the program runs on the virtual console alone, its keys come from a
// script, and the pace costs no time. Tests and the fuzzer run whole flows through it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "console/backend.h"

namespace waitline {

// Script syntax: each character is the key that types it on a US keyboard ("\r" or "{Enter}"
// is Enter); names in braces are the other keys: {Enter} {Esc} {Up} {Down} {Left} {Right}
// {F1}..{F10} {PgUp} {PgDn} {Home} {End} {Ins} {Del} {Bksp} {Tab} {Space} {Ctrl-X} {Alt-X}
// {Pause} {PrtSc}; "{{" is a literal "{". Also {F11} {F12}, and "\n" as Enter. An unknown name
// throws std::invalid_argument. Keys are handed over one at a time as the program waits.

// Starts a fresh blank console (cursor at (1, 1), normal attributes, no input pending) with
// the script's keys queued, on the in-memory back end.
void memory_console_begin(const std::string& script);
// Queues more keys after those still waiting.
void memory_console_feed(const std::string& script);
// How many keys of the script are still waiting to be handed over.
size_t memory_console_keys_waiting();
// The number of keys a script holds, as memory_console_begin queues them.
size_t script_key_count(const std::string& script);
// Types the script's keys while output is paced, once the pace charged since
// memory_console_begin reaches `at` (a repeated write charges 1 ms a write, a row scrolled off
// the top 40 ms), as a user types during an animation or a scrolling report. The pace itself
// costs no time here.
void memory_console_type_during_output(std::chrono::milliseconds at, const std::string& script);
// Queues raw key events after those still waiting (the fuzzer's keys, which no script names).
void memory_console_feed_keys(const KeyEvent* keys, size_t count);

enum class RunEnd { returned, script_ended, exited };
struct RunOutcome {
    RunEnd end;
    int status;  // the exit status when end is exited
};
// Runs a routine (any callable; a result it returns is dropped) until it returns, the script
// runs out (the run ends cleanly at the next key wait), or the program exits.
RunOutcome run_on_memory_console(const std::function<void()>& routine);
// Calls hook each time the program waits for a key, the screen as the user would see it then
// (also at the wait where the script runs out). memory_console_begin removes the hook.
void memory_console_on_key_wait(void (*hook)());

// The screen as tests compare it. Rows and columns count from 1.
std::string screen_row(int row);        // the 80 cells as UTF-8 glyphs
std::string screen_row_attrs(int row);  // 80 chars: '.' normal, 'r' reverse, 'b' blink, 'x' both
std::string screen_rows(int first, int last);  // rows joined with '\n'
std::string screen_row_echoes(int row);  // 80 chars: 'e' where typed text echoes, '.' elsewhere
int cursor_row();
int cursor_column();
long bell_count();
long delay_units_charged();

// Counters for tests and benchmarks, since memory_console_begin.
long bytes_interpreted();  // bytes written through the interpreter
long bytes_requested();    // bytes asked of con_*: a repeated write counts count x its length
long lines_scrolled();     // rows scrolled off the top
bool output_held();        // the pause key holds the output now

}  // namespace waitline
