// The console every screen writes to and every key is read from: a DOS-style text console of
// 25 x 80 code page 437 cells with reverse and blink, a keyboard of PC key events (character
// and scan code), line input of numbers, and the pace of repeated writes. Nothing above this
// folder knows which back end (terminal, in-memory or web page) runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/scancodes.h"

namespace waitline {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// ---- output -------------------------------------------------------------------------------
// Writes formatted text through the console's rules: "\033[%d;%df", "\033[2J", "\033[K",
// "\033[7m", "\033[5m", "\033[0m", "\033[%dC", "\n", "\t", the wrap after column 80, the
// scroll from row 25, 0x07 rings the bell; other escape sequences and control bytes are ignored.
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void con_puts(const char* text);

// Writes the formatted text `count` times in a row, one delay unit of pace per write; a count
// of 0 or less writes nothing and waits for nothing. The text starts with a cursor position,
// so the work is O(1) whatever the count.
void con_repeat(int count, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Puts everything written so far onto the terminal (done by itself before any key is read).
void con_flush();

// ---- keys ---------------------------------------------------------------------------------
// Codes of the keys the program acts on, as con_getch and read_key give them. Up and Down come
// as their scan codes, which are also the character codes of "H" (72) and "P" (80).
constexpr int KEY_CODE_ENTER = 13;
constexpr int KEY_CODE_ESC = 27;
constexpr int KEY_CODE_UP = SCAN_UP;
constexpr int KEY_CODE_DOWN = SCAN_DOWN;

// One code of the next key, not echoed: its character, or 0 and then (on the next call) its
// scan code for a key without a character.
int con_getch();
// The same, echoing the character at the cursor.
int con_getche();
// One key, not echoed: its character code, or the scan code of a key without a character.
int read_key();
// Reads one key, whatever it is, then discards all pending input.
void wait_any_key();
// Discards all pending input: the rest of a typed line, a pending scan code, keys typed ahead.
void discard_pending_input();
// The scan code of the next key, whatever Shift, Caps Lock, Ctrl or Alt.
int read_scan_key();

// Formatted input of a decimal whole number ("%d") from a typed line with echo: leading blanks
// and empty lines are skipped, the number (clamped to -32768..32767) is stored, and what follows
// it on the line stays pending for the next read. Pending text that does not begin with a number
// rings the bell once and is dropped up to and including its Enter; the echo this read made is
// erased (the screen is put back as it was when the read began to take lines) and a new line is
// read, the target untouched until a number comes. Returns 1, the number of values stored.
int read_number(int16_t* target);
// What an Esc typed while a line is read does: nothing (it is no character), or it leaves.
enum class OnEsc { ignore, leave };
// The same for a real number in decimal notation ("%lf"); "nan", "inf", hexadecimal and
// values beyond a double's range are not numbers. With OnEsc::leave, an Esc typed while a line
// is read ends the read: its echo is erased, the target untouched, and 0 is returned.
int read_real(double* target, OnEsc on_esc = OnEsc::ignore);

// ---- the screen as a whole -----------------------------------------------------------------
// The screen as it stands (cells, attributes, cursor), and putting it back as it was: a prompt
// that Esc leaves shows the screen as it was before it. ScreenState is console/screen.h's.
struct ScreenState;
ScreenState con_screen();
void con_restore_screen(const ScreenState& state);

// ---- what the device may show beside the screen -------------------------------------------
// Each is handed to the back end's hook of the same name, where it has one (console/backend.h).
// A place of the screen that a pointer can choose (an item of a menu waiting for its key), and
// the keys that choose it from where the menu stands.
struct ScreenZone {
    int row;                        // from 1
    int first_column, last_column;  // from 1, both in the zone
    std::string keys;               // key names (console/key_names.h), separated by spaces
};

// The places of the screen a pointer can choose while the next key is awaited, and their keys;
// forgotten once that key is read.
void con_zones(const ScreenZone* zones, int count);
// The text the printer has just appended to its file.
void con_printed(std::string_view text);
// The whole text of the session's data-set file, just written.
void con_saved(std::string_view text);
// A sentence to say beside the screen ("The simulation has ended.").
void con_notice(std::string_view text);

// ---- program end --------------------------------------------------------------------------
// Shows the last screen, restores the device and ends the program with this status (one of
// console/exit_status.h) through the back end. Only the program's entries call it: the layers
// return their status instead.
[[noreturn]] void con_exit(int status);

}  // namespace waitline
