// The forms on a data set: the start of the full-screen program with a FILE, --report and
// --timetable. Each reads its command line and loads the data set into the record ("-" as FILE:
// from standard input, for the two forms without a terminal).
#pragma once

#include <string>

#include "batch/command.h"
#include "batch/option_table.h"

namespace waitline {

// The option tables of the three forms.
inline constexpr OptionRow INTERACTIVE_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data-set file of the session"},
};
inline constexpr OptionRow REPORT_OPTIONS[] = {
    {"--ascii", OptionKind::flag, "", {}, "", "plain-ASCII glyphs"},
    {"FILE", OptionKind::file, "", {}, "", "the data set", "", true},
};
inline constexpr OptionRow TIMETABLE_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data set", "", true},
};

// The full-screen program's command line: [FILE]. Opens FILE as the session's data-set file
// (menu/session_file: loaded into the record when it exists, refused when it cannot be the
// session's).
struct InteractiveStart {
    CommandOutput refusal;  // status EXIT_DONE: go on
    std::string file;       // the data-set file the session is bound to; empty: none
};
InteractiveStart interactive_start(const CommandArgs& args);

// --report [--ascii] FILE: everything GRAPHS & REPORTS shows, as text.
CommandOutput report_command(const CommandArgs& args);
// --timetable FILE: the run's timetable as CSV.
CommandOutput timetable_command(const CommandArgs& args);

// Loads the FILE of a form without a terminal ("-": standard input) into the record, as a use
// that only reads (a link followed, a FIFO or a pipe read). Empty when loaded; else the refusal
// ("FILE: why").
std::string load_batch_data_set(const std::string& file);
// The name a refusal gives the data set of FILE: FILE itself, or "standard input" for "-".
std::string data_set_name(const std::string& file);

}  // namespace waitline
