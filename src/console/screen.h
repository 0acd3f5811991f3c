// The virtual screen: 25 x 80 cells of a code page 437 byte with reverse and blink flags, the
// cursor, the current attributes, and the interpreter of the bytes written to it (escape
// sequences, new line, tab, wrap, scroll). Writes only its own state; tells its hooks of the
// bell, of each line scrolled off the top and of the text it draws (for the printer echo).
#pragma once

#include <cstdint>

#include "console/console.h"

namespace waitline {

constexpr uint8_t ATTR_REVERSE = 1;
constexpr uint8_t ATTR_BLINK = 2;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

// Where the interpreter stands inside an escape sequence.
enum class EscapeState : uint8_t { none, escape, csi };
constexpr int CSI_MAX_PARAMS = 8;

// A default ScreenState is the blank screen with the cursor at (1, 1).
struct ScreenState {
    Cell cells[SCREEN_ROWS][SCREEN_COLS] = {};
    bool echoed[SCREEN_ROWS][SCREEN_COLS] = {};  // the cells that show the echo of typed text
    int row = 0;                                 // cursor, 0-based
    int column = 0;                              // cursor, 0-based
    uint8_t attr = 0;
    EscapeState escape = EscapeState::none;
    bool csi_private = false;  // a CSI sequence with a marker byte or intermediates: dropped whole
    int param_count = 0;
    int params[CSI_MAX_PARAMS] = {};
};
// Whole-state comparison of what shows (cells compared as one block of bytes; the echo marks are
// not compared).
bool operator==(const ScreenState& a, const ScreenState& b);

// What the screen tells the console while it interprets bytes. Any hook may be null.
struct ScreenHooks {
    void (*bell)();
    void (*scrolled)();           // one row scrolled off the top
    void (*text)(uint8_t glyph);  // a glyph drawn (tabs as the spaces they cover)
    void (*line_end)();           // a new line or a wrap after column 80
};

// Blank screen, cursor at (1, 1), normal attributes, no escape sequence under way.
void screen_reset();
void screen_set_hooks(const ScreenHooks* hooks);
// Interprets the bytes in order; an escape sequence may be split between calls.
void screen_write(const char* bytes, int length);
// Line editing: moves the cursor back one cell (over the wrap to the row above) and blanks
// that cell, leaving the cursor on it.
void screen_erase_back();
// While on, the glyphs drawn are the echo of typed text: each such cell stays marked until
// something else is drawn on it, it is erased or it scrolls off.
void screen_set_echo(bool on);
// Whether the cell (1-based) shows the echo of typed text; false outside the screen.
bool screen_cell_echoed(int row, int column);

// The whole state, as the console compares it around repeated writes.
const ScreenState& screen_state();
// Puts back a state taken earlier, its echo marks included (the counters of bytes and scrolled
// rows go on counting).
void screen_restore(const ScreenState& state);
Cell screen_cell(int row, int column);  // 1-based; a blank cell outside the screen
int screen_cursor_row();                // 1-based
int screen_cursor_column();             // 1-based
long screen_bytes_interpreted();        // since the last screen_reset
long screen_lines_scrolled();           // since the last screen_reset

}  // namespace waitline
