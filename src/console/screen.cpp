// The virtual screen and its byte interpreter.
#include "console/screen.h"

#include <cstring>

namespace waitline {

namespace {

constexpr int PARAM_LIMIT = 9999;  // larger parameters saturate (all are clamped anyway)

// What screen_reset puts back at once; the hooks are bound apart, by screen_set_hooks.
struct ScreenUnit {
    ScreenState screen;
    bool echoing = false;
    long bytes_interpreted = 0;
    long lines_scrolled = 0;
};

ScreenUnit unit;
ScreenState& screen = unit.screen;
const ScreenHooks* hooks = nullptr;

constexpr Cell blank_cell(uint8_t attr) { return Cell{' ', attr}; }

void notify_line_end() {
    if (hooks && hooks->line_end) hooks->line_end();
}

void scroll_up() {
    std::memmove(&screen.cells[0], &screen.cells[1], sizeof(screen.cells[0]) * (SCREEN_ROWS - 1));
    for (Cell& cell : screen.cells[SCREEN_ROWS - 1]) cell = blank_cell(0);
    std::memmove(&screen.echoed[0], &screen.echoed[1],
                 sizeof(screen.echoed[0]) * (SCREEN_ROWS - 1));
    std::memset(screen.echoed[SCREEN_ROWS - 1], 0, sizeof screen.echoed[0]);
    unit.lines_scrolled++;
    if (hooks && hooks->scrolled) hooks->scrolled();
}

// Column 1 of the next row, scrolling from row 25.
void next_line() {
    screen.column = 0;
    if (screen.row == SCREEN_ROWS - 1)
        scroll_up();
    else
        screen.row++;
}

// Writing into column 80 moves the cursor to the next row at once.
void put_glyph(uint8_t ch) {
    screen.cells[screen.row][screen.column] = Cell{ch, screen.attr};
    screen.echoed[screen.row][screen.column] = unit.echoing;
    if (hooks && hooks->text) hooks->text(ch);
    if (++screen.column == SCREEN_COLS) {
        notify_line_end();
        next_line();
    }
}

void erase_to_end_of_row() {
    for (int c = screen.column; c < SCREEN_COLS; c++) {
        screen.cells[screen.row][c] = blank_cell(screen.attr);
        screen.echoed[screen.row][c] = false;
    }
}

void clear_screen() {
    for (auto& row : screen.cells)
        for (Cell& cell : row) cell = blank_cell(screen.attr);
    std::memset(screen.echoed, 0, sizeof screen.echoed);
    screen.row = 0;
    screen.column = 0;
}

int param(int index, int absent) {
    return index < screen.param_count ? screen.params[index] : absent;
}

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void set_attributes() {
    int count = screen.param_count == 0 ? 1 : screen.param_count;
    for (int i = 0; i < count; i++) {
        switch (param(i, 0)) {
            case 0: screen.attr = 0; break;
            case 5: screen.attr |= ATTR_BLINK; break;
            case 7: screen.attr |= ATTR_REVERSE; break;
            default: break;  // colours and the rest: not part of this console
        }
    }
}

// A complete CSI sequence: only the console's own sequences act, the rest are dropped.
void run_csi(uint8_t final_byte) {
    if (screen.csi_private) return;
    switch (final_byte) {
        case 'f':  // row, column; 0 or absent means 1, beyond the screen is clamped
            screen.row = clamp(param(0, 1), 1, SCREEN_ROWS) - 1;
            screen.column = clamp(param(1, 1), 1, SCREEN_COLS) - 1;
            break;
        case 'J':
            if (param(0, 0) == 2) clear_screen();
            break;
        case 'K':
            if (param(0, 0) == 0) erase_to_end_of_row();
            break;
        case 'm': set_attributes(); break;
        case 'C':  // stops at column 80, never wraps
            screen.column =
                clamp(screen.column + clamp(param(0, 1), 1, SCREEN_COLS), 0, SCREEN_COLS - 1);
            break;
        default: break;
    }
}

void start_csi() {
    screen.escape = EscapeState::csi;
    screen.csi_private = false;
    screen.param_count = 0;
    std::memset(screen.params, 0, sizeof screen.params);
}

void interpret_plain(uint8_t byte) {
    switch (byte) {
        case 0x00: break;
        case 0x07:
            if (hooks && hooks->bell) hooks->bell();
            break;
        case 0x08: break;  // the console never writes it; line editing uses screen_erase_back
        case '\t':         // spaces up to the next stop 9, 17, ..., 73; from 73 on, the next row
            do put_glyph(' ');
            while (screen.column % 8 != 0);
            break;
        case '\n':
            notify_line_end();
            next_line();
            break;
        case '\r': screen.column = 0; break;
        case 0x0C: break;
        case 0x1B: screen.escape = EscapeState::escape; break;
        default: put_glyph(byte); break;
    }
}

void interpret(uint8_t byte) {
    switch (screen.escape) {
        case EscapeState::none: interpret_plain(byte); return;
        case EscapeState::escape:
            if (byte == '[') {
                start_csi();
            } else if (byte >= 0x20 && byte <= 0x2F) {
                // intermediate bytes ("\033(B"): the sequence goes on to its final byte
            } else {
                // The final byte ends a sequence that is dropped; anything else breaks it off
                // and is taken as it comes.
                screen.escape = EscapeState::none;
                if (byte < 0x20 || byte >= 0x7F) interpret_plain(byte);
            }
            return;
        case EscapeState::csi:
            if (byte >= '0' && byte <= '9') {
                if (screen.param_count == 0) screen.param_count = 1;
                int& p = screen.params[screen.param_count - 1];
                p = p * 10 + (byte - '0');
                if (p > PARAM_LIMIT) p = PARAM_LIMIT;
            } else if (byte == ';') {
                if (screen.param_count == 0) screen.param_count = 1;
                if (screen.param_count < CSI_MAX_PARAMS)
                    screen.params[screen.param_count++] = 0;
                else
                    screen.csi_private = true;  // too many parameters: not one of ours
            } else if (byte >= 0x3C && byte <= 0x3F) {
                screen.csi_private = true;  // "<=>?" markers
            } else if (byte >= 0x20 && byte <= 0x2F) {
                screen.csi_private = true;  // intermediate bytes
            } else if (byte >= 0x40 && byte <= 0x7E) {
                screen.escape = EscapeState::none;
                run_csi(byte);
            } else {
                // A control or 8-bit byte breaks off the sequence and is taken as it comes.
                screen.escape = EscapeState::none;
                interpret_plain(byte);
            }
            return;
    }
}

}  // namespace

void screen_reset() { unit = {}; }

void screen_set_hooks(const ScreenHooks* new_hooks) { hooks = new_hooks; }

void screen_write(const char* bytes, int length) {
    for (int i = 0; i < length; i++) interpret(static_cast<uint8_t>(bytes[i]));
    unit.bytes_interpreted += length;
}

void screen_erase_back() {
    if (screen.column > 0) {
        screen.column--;
    } else if (screen.row > 0) {
        screen.row--;
        screen.column = SCREEN_COLS - 1;
    } else {
        return;
    }
    screen.cells[screen.row][screen.column] = blank_cell(screen.attr);
    screen.echoed[screen.row][screen.column] = false;
}

void screen_set_echo(bool on) { unit.echoing = on; }

const ScreenState& screen_state() { return screen; }

void screen_restore(const ScreenState& state) { screen = state; }

bool operator==(const ScreenState& a, const ScreenState& b) {
    static_assert(sizeof(Cell) == 2, "cells compare as bytes");
    return a.row == b.row && a.column == b.column && a.attr == b.attr && a.escape == b.escape &&
           a.csi_private == b.csi_private && a.param_count == b.param_count &&
           std::memcmp(a.params, b.params, sizeof a.params) == 0 &&
           std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

Cell screen_cell(int row, int column) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLS) return blank_cell(0);
    return screen.cells[row - 1][column - 1];
}

bool screen_cell_echoed(int row, int column) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLS) return false;
    return screen.echoed[row - 1][column - 1];
}

int screen_cursor_row() { return screen.row + 1; }
int screen_cursor_column() { return screen.column + 1; }
long screen_bytes_interpreted() { return unit.bytes_interpreted; }
long screen_lines_scrolled() { return unit.lines_scrolled; }

}  // namespace waitline
