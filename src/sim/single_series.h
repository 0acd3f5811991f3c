// Station timetables of the single-server and series models, and whether a run of them keeps
// the 16-bit clock. Read the inputs of the record given;
// write only its station arrays (svr2_arrival among them).
#pragma once

#include "sim/record.h"

namespace waitline {

// The timetable of a run of model 1 (station 1) and of model 2 (station 1, then station 2).
void compute_single(SimulationRecord& r);
void compute_series(SimulationRecord& r);

// Whether every begin and end time of a run of one station (model 1) or two (model 2) on
// these inputs fits the 16-bit clock; a run is refused when one would not. Write nothing.
bool single_times_fit(const RecordInputs& inputs);
bool series_times_fit(const RecordInputs& inputs);

// Timetable of station 1 from arrival_time and service_svr1, with the size counts.
void compute_station1(SimulationRecord& r);
// Timetable of station 2 from the station-1 releases (copied to svr2_arrival) and service_svr2.
void compute_station2(SimulationRecord& r);

}  // namespace waitline
