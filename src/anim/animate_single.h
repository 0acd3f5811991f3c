// Replay of a computed single-server or series run on the main screen, tick by tick from 0 to
// the last release. Reads population, anim_speed and the station timetables of the record
// given; writes nothing of it.
#pragma once

#include "sim/record.h"

namespace waitline {

// Model 1: clock, station-1 queue column, counters, walks in and out, in-service mark.
void animate_single(const SimulationRecord& record);
// Model 2: the same for both stations, with the transfer walk between them.
void animate_series(const SimulationRecord& record);

}  // namespace waitline
