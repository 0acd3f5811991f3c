// The program's exit statuses, the one list for every way it ends. Layers return them (the batch
// forms in their results, the main menu when Quit is chosen); only the entries (main.cpp,
// web_main.cpp) and the back ends, through con_exit, end the process with them.
#pragma once

namespace waitline {

constexpr int EXIT_DONE = 0;         // Quit chosen, or a form that did its work
constexpr int EXIT_RUN_REFUSED = 1;  // the simulation refused the data set
constexpr int EXIT_BAD_INPUT = 2;    // a bad command line, data-set file or value
constexpr int EXIT_NO_TERMINAL = 1;  // the interactive form found no terminal it can use
constexpr int EXIT_NOT_SAVED = 1;    // Quit chosen with the last entries not in the data-set file

}  // namespace waitline
