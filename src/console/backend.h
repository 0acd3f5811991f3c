// The contract between the virtual console and the device that shows it. A back end shows the
// screen, hands over typed keys and holds the pace; the console does the rest. The terminal
// back end (ncursesw) and the in-memory back end (tests, fuzzing) are the two that exist.
#pragma once

#include <cstdint>

// A PC key event: the character it produces (0 for keys without one: arrows, F1..F10, PgUp,
// PgDn, Home, End, Ins, Del) and its scan code (US layout).
struct KeyEvent {
    uint8_t ch;
    uint8_t scan;
};

struct ConsoleBackend {
    // Shows the virtual screen (and the cursor, when visible) on the device now.
    void (*present)();
    // Reads what the device has typed, waiting up to timeout_ms (-1: until something arrives),
    // and hands every key to console_key_typed. Returns false when no key can ever come again
    // (the in-memory script has run out).
    bool (*pump_input)(int timeout_ms);
    // Drops keys typed ahead that the device still holds.
    void (*discard_device_input)();
    // Rings the bell.
    void (*bell)();
    // Ends the program with this status, the device restored.
    [[noreturn]] void (*exit_program)(int status);
    // Whether the pace costs real time (false: delay units are only counted).
    bool paced;
};

// Makes a back end the current one.
void console_set_backend(const ConsoleBackend* backend);

// Called by a back end for every decoded key. The console keeps the keys it takes itself
// (pause, resume, print screen, printer echo) and queues the rest for the program.
void console_key_typed(KeyEvent key);
