// Timetable of the parallel model: two servers fed by one common line. Reads the arrival times
// and both servers' durations of the record given; writes its arrival_mom, the two working
// copies of the durations and the nine timetable arrays of the first `population` customers.
// Also the queries of a record that the parallel animation and report share, and the refill of
// the working copies that the menu does after them.
#pragma once

#include <cstdint>

#include "sim/record.h"

namespace waitline {

// Whether every begin and end time of a run on these inputs fits the 16-bit clock (a
// population of 0 fits: it has no times). Writes nothing.
bool parallel_times_fit(const RecordInputs& inputs);

// The server (1 or 2) that a run on these inputs gives each customer, into the first
// `population` elements of server_of: the server arrays record no customer numbers, and each
// server takes its customers in their order. False when the run cannot be computed (no
// population, or times past the clock). Writes nothing of the record.
bool parallel_servers_of_customers(int16_t* server_of, const RecordInputs& inputs);

// Computes the whole timetable of a run on r's inputs into r's parallel arrays. A run that
// cannot be computed (no population, or times past the clock) writes nothing.
void compute_parallel(SimulationRecord& r);

// What counts as a filled element for last_filled: in a timetable anything but -5; in the
// working copies of the durations (delay_svr1, delay_svr_2) a consumed duration (-1).
enum class Filled { not_empty, consumed };

// The index of the last filled element of one of the parallel model's arrays, scanning the
// first `population` elements from the front: -1 when the first is not filled, population - 1
// when all are. For a working copy of the durations (Filled::consumed) it is the last duration
// given out.
int last_filled(const SimulationRecord& r, const int16_t* array,
                Filled filled_means = Filled::not_empty);

// The later of the two servers' last service ends in *last; false (and *last 0) when neither
// has served anybody. The animation runs its clock to it, the transaction report its ticks.
bool last_service_end(const SimulationRecord& r, int* last);

// The first tick the animation and the transaction report show: idle time before the first
// arrival is skipped, leaving five ticks (0 for a first arrival at 0 or before, 1 up to 20).
int first_tick_shown(const SimulationRecord& r);

// Puts the entered durations back into their working copies (delay_svr1 from service_svr1,
// delay_svr_2 from service_svr2) for the customers taking part: the menu does it when the
// parallel animation and the parallel report are done, so the next run reads them whole.
void refill_working_durations(SimulationRecord& r);

}  // namespace waitline
