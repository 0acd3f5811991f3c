// Decoding of terminal input: the bytes a terminal sends for a key press become the key event a
// PC keyboard gives (character and US scan code). Pure functions over a byte buffer; reads only
// the constant key tables, keeps no state.
#pragma once

#include <cstdint>

#include "console/backend.h"
#include "console/scancodes.h"

namespace waitline {

// The Pause key, where a terminal passes it (the Linux console, kitty): a key of no character,
// which the console takes for itself.
constexpr KeyEvent PAUSE_KEY = {0, SCAN_PAUSE};

// What the bytes at the front of the buffer are.
enum class DecodeStatus {
    key,      // one key: `key`, made of the first `length` bytes
    partial,  // the start of a longer sequence: wait for more bytes (up to 50 ms), then ask again
    skipped,  // `length` bytes that are no PC key (a sequence of no known key, a non-ASCII
              // character)
};

struct Decoded {
    DecodeStatus status;
    int length;
    KeyEvent key;
};

// How long a lone Esc waits for the rest of an escape sequence before it counts as the Esc key.
constexpr int ESCAPE_WAIT_MS = 50;

// Decodes the first key of bytes[0 .. length), length >= 1. With `more_may_come` false (the
// escape wait has passed with nothing more) nothing is partial: a lone Esc is the Esc key, Esc
// and a character is Alt with that key, and an unfinished sequence is skipped.
Decoded decode_key(const uint8_t* bytes, int length, bool more_may_come);

// Whether a decoded key is the terminal's interrupt (Ctrl-C) or suspend (Ctrl-Z): in raw mode the
// terminal passes them as bytes, and the back end acts on them instead of handing them on.
bool is_interrupt_key(KeyEvent key);
bool is_suspend_key(KeyEvent key);

}  // namespace waitline
