// The parallel reports of model 3: a transaction report of both servers and the common line,
// three tests, a Postsimulation Report with the optimal number of servers, then the economic
// optimisation and the M/M/2 statistics. Reads the parallel timetable of the record; refills
// only the two working copies of the durations, delay_svr1 and delay_svr_2.
#pragma once

#include "sim/record.h"

namespace waitline {

void report_parallel(const SimulationRecord& record);

}  // namespace waitline
