// The forms on a data set: the start of the full-screen program with a FILE, --report and
// --timetable. Each reads its command line and loads the data set into the record ("-" as FILE:
// from standard input, for the two forms without a terminal).
#pragma once

#include <string>

#include "batch/command.h"

namespace waitline {

// The full-screen program's command line: [FILE]. Loads FILE into the record when it exists.
struct InteractiveStart {
    CommandOutput refusal;  // status EXIT_DONE: go on
    std::string file;       // the data-set file to bind the session to; empty: none
};
InteractiveStart interactive_start(const CommandArgs& args);

// --report [--ascii] FILE: everything GRAPHS & REPORTS shows, as text.
CommandOutput report_command(const CommandArgs& args);
// --timetable FILE: the run's timetable as CSV.
CommandOutput timetable_command(const CommandArgs& args);

}  // namespace waitline
