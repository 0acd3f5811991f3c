// The console's printer: a plain text file, waitline-print.txt in the current directory,
// opened for appending at every print. Print screen copies the 25 rows; the printer echo
// copies each line of text written while it is on. Reads the screen; writes only that file.
#pragma once

#include <cstdint>

constexpr const char* PRINTER_FILE = "waitline-print.txt";

// Appends the 25 rows as UTF-8 text (trailing spaces dropped) and a blank line. Returns false
// when the printer file cannot be written.
bool printer_print_screen();

// Printer echo: on/off, and the text drawn while it is on.
void printer_toggle_echo();
bool printer_echo_on();
void printer_echo_glyph(uint8_t glyph);
// Ends the echoed line and appends it. Returns false when it cannot be written.
bool printer_echo_line_end();

// Echo off, no partial line.
void printer_reset();
