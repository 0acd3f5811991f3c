// The interactive program's session: its one simulation record and whether the last run may be
// reported. The menu's actions read and write it and hand its record to the layers below as a
// parameter; nothing below menu/ sees the session. Its data-set file is menu/session_file.
#pragma once

#include "sim/record.h"

namespace waitline {

struct Session {
    SimulationRecord record = initial_record();  // the demonstration data at program start
    bool results_ready = false;  // set by BEGIN SIMULATION, whatever the run did; cleared by the
                                 // entries, a load and the report that used it
};

// The program's session.
Session& program_session();

// Back to the session of program start (the demonstration data, no run): the program never
// needs it; tests and the fuzzer start each run from it.
void reset_session();

}  // namespace waitline
