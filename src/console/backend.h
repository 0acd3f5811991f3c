// The contract between the virtual console and the device that shows it. A back end shows the
// screen, hands over typed keys and holds the pace; the console does the rest. The terminal
// back end (ncursesw), the in-memory back end (tests, fuzzing) and the web page's back end (the
// browser edition) are the three that exist.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/scancodes.h"

namespace waitline {

// A PC key event: the character it produces (0 for keys without one: arrows, F1..F10, PgUp,
// PgDn, Home, End, Ins, Del) and its scan code (US layout).
struct KeyEvent {
    uint8_t ch;
    uint8_t scan;
};

struct ConsoleBackend {
    // Shows the virtual screen (and the cursor, when visible) on the device now.
    void (*present)();
    // Reads what the device has typed, waiting up to timeout_ms (-1: until something arrives;
    // 0: only what is typed by now), and hands every key to console_key_typed. Returns false
    // when no key can ever come again (the in-memory script has run out).
    bool (*pump_input)(int timeout_ms);
    // Drops keys typed ahead that the device still holds.
    void (*discard_device_input)();
    // Rings the bell.
    void (*bell)();
    // Ends the program with this status, the device restored.
    void (*exit_program)(int status);  // must not return
    // Whether the pace costs real time (false: delay units are only counted).
    bool paced;
    // The hooks below may be null: a device without a use for them leaves them out.
    // The zones a pointer can choose until the next key is read (count 0: none any more).
    void (*zones)(const ScreenZone* zones, int count);
    // The text the printer has just appended to its file, whole lines in UTF-8.
    void (*printed)(std::string_view text);
    // The whole text of the session's data-set file, just written.
    void (*saved)(std::string_view text);
    // A line of scrolling output (a report that scrolls), in UTF-8 without its line end: once
    // the screen scrolls, every line ended since the last key wait, then each as it ends. Lines
    // of a screen that does not scroll are not handed over.
    void (*output_line)(std::string_view text);
    // A sentence to say beside the screen (a screen reader's status): what happened where the
    // screen shows it only as a picture or by clearing an entry.
    void (*notice)(std::string_view text);
};

// Makes a back end the current one.
void console_set_backend(const ConsoleBackend* backend);

// Back to the start: blank screen, cursor at (1, 1), normal attributes, no keys or typed text
// pending, output not held, printer echo off, counters at zero.
void console_reset();
// Delay units charged by con_repeat since the reset (counted whether or not the pace is kept).
long console_delay_units();
// Bytes the program asked to write since the reset, each of a repeated write's count included.
long console_bytes_requested();
// Whether the pause key holds the output now.
bool console_output_held();
// Whether the cursor should show: a typed line is being read.
bool console_cursor_wanted();

// Called by a back end for every decoded key. The console keeps the keys it takes itself
// (pause, resume, print screen, printer echo, and Esc typed while output runs rather than at
// a key wait: it finishes that output without pace) and queues the rest for the program.
void console_key_typed(KeyEvent key);

// ---- the console's own keys ---------------------------------------------------------------
// console_key_typed takes these and never queues them for the program.
// By scan code (console/scancodes.h), with no character: SCAN_PAUSE holds all output;
// SCAN_PRTSC and SCAN_F12 (terminals pass F12) print the 25 rows; SCAN_CTRL_PRTSC turns the
// printer echo on or off. By character:
constexpr uint8_t CH_CTRL_S = 0x13;  // Ctrl-S: holds all output, like Pause
constexpr uint8_t CH_CTRL_Q = 0x11;  // Ctrl-Q: resumes held output (any key does)
constexpr uint8_t CH_CTRL_P = 0x10;  // Ctrl-P: printer echo on/off
// While output is held, the next key of any kind resumes it and is not queued.

// Thrown by the console's key reads when pump_input answers that no key can ever come again;
// run_on_memory_console catches it so that a script that runs out ends the run cleanly.
struct ConsoleInputEnded {};

}  // namespace waitline
