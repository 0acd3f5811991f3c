// Replay of a computed single-server or series run on the main screen, tick by tick from 0 to
// the last release. Reads population, anim_speed and the station timetables; writes nothing
// of the record.
#pragma once

namespace waitline {

// Model 1: clock, station-1 queue column, counters, walks in and out, in-service mark.
void animate_single();
// Model 2: the same for both stations, with the transfer walk between them.
void animate_series();

}  // namespace waitline
