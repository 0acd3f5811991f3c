// The entry of GRAPHS & REPORTS for every model, and the single-server reports: options,
// transaction report, graphs question, the two tests, the Postsimulation Report and the M/M/1
// statistics; models 2 and 3 go on to their own sequences. Reads the station-1 timetable of
// the record; writes nothing of it.
#pragma once

namespace waitline {

void report_single();

}  // namespace waitline
