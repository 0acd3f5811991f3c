// The terminal back end: shows the virtual console on an ncursesw terminal (the 80 x 25 picture at
// the top left), decodes its typed bytes into PC keys for the console, and restores the terminal
// however the program ends. Reads the virtual screen; writes nothing of the shared state.
#pragma once

#include <string>

namespace waitline {

// Whether standard input and standard output are both terminals (checked before anything else).
bool terminal_available();

// How terminal_begin went: started, or why the terminal cannot be used.
enum class TerminalStart {
    started,
    no_wake_pipe,   // the pipe through which signals wake the wait for input cannot be made
    unusable_type,  // curses cannot start on this terminal type, or it cannot place the cursor
};

// Sets the locale (glyphs follow the user's, numbers stay "C"), starts curses on the alternate
// screen and makes the terminal the console's back end. When the terminal cannot be used it says
// why, and the caller ends the program (EXIT_NO_TERMINAL).
TerminalStart terminal_begin();
// The reason as the line the user reads (without the program's name).
std::string terminal_start_problem(TerminalStart reason);

// What to do once the terminal is given back, however the program ends (Quit, Ctrl-C or another
// ending signal, a hang-up, an exception nobody caught), before it ends; not after a fault.
// Called once; set before terminal_begin.
void terminal_at_end(void (*farewell)());

// Leaves curses and gives the terminal back as it was; does nothing when curses is not running.
void terminal_end();

}  // namespace waitline
