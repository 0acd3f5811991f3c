// The forms without a terminal as calls: each takes its command line and returns what it prints,
// so the native program, the tests and the web page run the very same code. A form parses its
// own options; it writes nothing itself (the caller writes `out` and `err` and checks the writes).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/exit_status.h"

namespace waitline {

struct CommandOutput {
    int status = 0;   // the exit status: EXIT_DONE, EXIT_RUN_REFUSED or EXIT_BAD_INPUT
    std::string out;  // for standard output
    std::string err;  // for standard error: whole lines, each "waitline: ..."
};

// What a form may ask of its caller while it runs.
struct CommandHooks {
    // Called now and then by a long computation with the share done (0 to 1) and the seconds
    // it expects to take still; the caller shows it, or not. Empty: nobody is told.
    std::function<void(double done, double seconds_left)> progress;
    // Called at once with a whole line for standard error ("waitline: ...\n") that must be seen
    // before the form ends, even if it never ends (the seed drawn for a long run, told before
    // the run). Empty: the form puts the line in its `err` instead, before anything else.
    std::function<void(const std::string& line)> notice;
};

// The arguments of a form: the command line without the program's name, the form's own option
// (such as "--steady") among them.
using CommandArgs = std::vector<std::string>;

}  // namespace waitline
