// The single-server reports of model 1: options, transaction report, graphs question, the two
// tests, the Postsimulation Report and the M/M/1 statistics (the model table in menu/ hands
// each model its own sequence). Reads the station-1 timetable of the record given; writes nothing
// of it.
#pragma once

#include "sim/record.h"

namespace waitline {

void report_single(const SimulationRecord& record);

}  // namespace waitline
