// The forms that need no terminal: the report of a data set (everything GRAPHS & REPORTS
// shows, as the printer has it) and its timetable as CSV. Both run the program's own menu
// actions on the in-memory console with the keys a user would press, so their text is what
// the interactive program shows. Read the data set of the program's session (menu/session);
// write its results. The timetable of a run without the menu is run_timetable_of (sim/timetable).
#pragma once

#include <string>

#include "console/exit_status.h"

namespace waitline {

struct BatchResult {
    int status;           // EXIT_DONE or EXIT_RUN_REFUSED
    std::string text;     // for standard output
    std::string refusal;  // the refusal's message, when the run was refused
};

// Runs the simulation of the record's data set at speed 0 and its report with the
// transaction report viewed and the graphs printed. The text is the transaction report as the
// printer echo copies it, then every screen from the first test screen on as print screen
// copies it (25 rows, trailing blanks trimmed), a form feed between them. `ascii` prints the
// plain-ASCII stand-ins of the glyphs.
BatchResult batch_report(bool ascii);

// Runs the simulation of the record's data set and gives its timetable as CSV (RFC 4180, a
// header row, CRLF line ends): one row per customer and station (models 1 and 2) or server
// (model 3): customer, arrival at that station or server, station or server, begin, end, and
// the wait in the queue (begin - arrival).
BatchResult batch_timetable();

}  // namespace waitline
