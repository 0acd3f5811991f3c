// The console's printer: a plain text file, waitline-print.txt in the current directory,
// opened for appending at every print. Print screen copies the 25 rows; the printer echo
// copies each line of text written while it is on. Reads the screen; writes only that file.
#pragma once

#include <cstdint>

namespace waitline {

constexpr const char* PRINTER_FILE = "waitline-print.txt";

// Appends the 25 rows as UTF-8 text (trailing spaces dropped) and a blank line. Returns false
// when the printer file cannot be written.
bool printer_print_screen();

// Printer echo: the switch, and the text drawn while it is on.
void printer_toggle_echo();
// A line ends at "\n", at the wrap after column 80, and at 80 glyphs (positioned text has no
// wrap of its own); both calls tell whether that happened and the line was written.
enum class EchoResult { nothing_due, written, failed };
EchoResult printer_echo_glyph(uint8_t glyph);
EchoResult printer_echo_line_end();

// Echo off, no partial line.
void printer_reset();

}  // namespace waitline
