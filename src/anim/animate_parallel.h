// Replay of a parallel-model run on the main screen, server 2 below server 1 and one common
// line. Reads the timetable, population and anim_speed of the record given; writes nothing
// of it (the menu refills the working copies of the durations afterwards).
#pragma once

#include "anim/elements.h"
#include "sim/record.h"

namespace waitline {

// Places of server 2 (row, column).
constexpr int SERVER2_BUSY_ROW = 20, SERVER2_BUSY_COLUMN = 39;
constexpr int SERVER2_CAPTURED_ROW = 22, SERVER2_RELEASED_ROW = 23, SERVER2_LABEL_COLUMN = 37;

// Runs the clock from the first tick to the last service end. Does nothing when the check of
// a run on the inputs refuses it (check_run).
void animate_parallel(const SimulationRecord& record);

// The elements of the parallel replay; t is the tick of the event.
void show_parallel_captured2(int t);
void show_parallel_released2(int t);
// Server 2's busy mark, then server 1's: busy while a service of the server covers t.
void show_busy_parallel(const SimulationRecord& record, int t);
// "Arrival %d  ", the walk to server 2, then server 2's captured label.
void walk_arrival_to2(const SimulationRecord& record, int t);
// Server 2's released label, then the walk from server 2 to the exit.
void walk_release_from2(const SimulationRecord& record, int t);
// "Arrival %d  ", then the walk to the foot of the queue column.
void walk_arrival_to_queue(const SimulationRecord& record, int t);
// The walk from the head of the line to server 1, then server 1's captured label.
void walk_queue_to1(const SimulationRecord& record, int t);
// The walk from the head of the line to server 2, then server 2's captured label.
void walk_queue_to2(const SimulationRecord& record, int t);

// A test follows the order of the elements above through anim/element_observer.h (value: the
// tick).

}  // namespace waitline
