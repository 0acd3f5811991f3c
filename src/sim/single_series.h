// Station timetables of the single-server and series models, and the BEGIN SIMULATION run
// that checks the inputs and computes them (the menu animates the run). Reads population, the
// arrival times and the durations; writes only the station arrays and svr2_arrival.
#pragma once

namespace waitline {

// Runs the checks and the station timetables (station 2 for the series model only) of the
// current model. Returns whether the run went ahead; a refused run computes nothing.
bool simulate_single_series();

// Timetable of station 1 from arrival_time and service_svr1, with the size counts.
void compute_station1();
// Timetable of station 2 from the station-1 releases (copied to svr2_arrival) and service_svr2.
void compute_station2();

}  // namespace waitline
