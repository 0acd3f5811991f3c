// The single-server reports, and the common entry of GRAPHS & REPORTS for models 1 and 2:
// options, transaction report, graphs question, the two tests, the Postsimulation Report and
// the M/M/1 statistics. Reads the station-1 timetable of the record; writes nothing of it.
#pragma once

namespace waitline {

void report_single();

}  // namespace waitline
