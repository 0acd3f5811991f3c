// Entry of the customers' arrival times and of the stations' service durations, one prompt per
// customer on row 24 and a confirmation on row 25. Reads population and service_model; writes
// arrival_time, service_svr1 and delay_svr1, service_svr2 and delay_svr_2.
#pragma once

#include "sim/record.h"

namespace waitline {

// Clears all 30 arrival times, then asks one per customer of the population.
void enter_arrival_times(SimulationRecord& record);
// The same for the durations of station 1 (and their working copy); for models 2 and 3 it goes
// on with station 2 by itself.
void enter_service_times(SimulationRecord& record);
// The same for the durations of station 2 (and their working copy).
void enter_station2_times(SimulationRecord& record);

}  // namespace waitline
