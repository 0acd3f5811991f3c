// The console's printer: a plain text file, waitline-print.txt in the current directory,
// opened for appending at every print. Print screen copies the 25 rows; the printer echo
// copies each line of text written while it is on. Reads the screen; writes only that file,
// and hands what it appended to the back end (con_printed).
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace waitline {

constexpr const char* PRINTER_FILE = "waitline-print.txt";

// Appends the 25 rows as UTF-8 text (trailing spaces dropped) and a blank line. Returns false
// when the printer file cannot be written.
bool printer_print_screen();

// Printer echo: the switch, whether it is on, and the text drawn while it is on.
void printer_toggle_echo();
bool printer_echo_is_on();
// A line ends at "\n", at the wrap after column 80, and at 80 glyphs (positioned text has no
// wrap of its own); both calls tell whether that happened and the line was written.
enum class EchoResult { nothing_due, written, failed };
EchoResult printer_echo_glyph(uint8_t glyph);
EchoResult printer_echo_line_end();

// The file the printer must never write into (the data set of the session, by device and
// inode; `any` false: none): a print into it fails as into a file that cannot be written.
void printer_keep_out_of(bool any, dev_t device, ino_t inode);

// Echo off, no partial line.
void printer_reset();

// Prints into pages kept in memory instead of the file (a report made without a terminal):
// each print screen is a page of its own (its 25 rows, no blank line after them), and all the
// echo copies from being switched on until it is switched off is another. Null: the file again.
void printer_print_to_pages(std::vector<std::string>* pages);
// Prints the plain-ASCII stand-ins of the glyphs instead of their UTF-8 characters.
void printer_use_ascii(bool ascii);

}  // namespace waitline
