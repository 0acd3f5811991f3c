// Keys by name, as the web page sends them: the PC key event of each name is the one the terminal's
// decoder gives for the bytes a terminal sends for that key. Pure; reads only the key tables.
#pragma once

#include <string_view>

#include "console/backend.h"

namespace waitline {

// Names: one printable ASCII character (the key that types it); a name of NAMED_KEYS ("Enter",
// "Esc", "Bksp", "Tab", "Space", "Up", "PgUp", "Home", "F1".."F12" ...); "Ctrl-X" and "Alt-X"
// for a letter X (Alt also with any printable character); "Shift-Tab". Stores the key and
// returns true, or returns false for any other name.
bool key_of_name(std::string_view name, KeyEvent* key);

}  // namespace waitline
