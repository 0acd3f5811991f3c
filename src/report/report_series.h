// The series reports of model 2: a two-station transaction report, four tests and a
// Postsimulation Report with the backlog and balance lines. Reads the station-1 and station-2
// timetables of the record; writes nothing of it.
#pragma once

#include "sim/record.h"

namespace waitline {

void report_series(const SimulationRecord& record);

}  // namespace waitline
