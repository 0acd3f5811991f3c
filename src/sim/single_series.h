// Station timetables of the single-server and series models, and their BEGIN SIMULATION runs
// that check the inputs and compute them (the menu animates the run). Reads population, the
// arrival times and the durations; writes only the station arrays and svr2_arrival.
#pragma once

namespace waitline {

// BEGIN SIMULATION of model 1 and of model 2: the checks, then the timetable of station 1
// (and, for the series, of station 2). Each returns whether the run went ahead; a refused run
// computes nothing.
bool simulate_single();
bool simulate_series();

// Whether every begin and end time of a run of one station (model 1) or two (model 2) on the
// current inputs fits the 16-bit clock; a run is refused when one would not. Write nothing.
bool single_times_fit();
bool series_times_fit();

// Timetable of station 1 from arrival_time and service_svr1, with the size counts.
void compute_station1();
// Timetable of station 2 from the station-1 releases (copied to svr2_arrival) and service_svr2.
void compute_station2();

}  // namespace waitline
