// Timetable of the parallel model: two servers fed by one common line. Reads the arrival times
// and both servers' durations; writes arrival_mom, the two working copies of the durations and
// the nine timetable arrays of the first `population` customers. Also the queries the parallel
// animation and report share, and the refill of the working copies they both do.
#pragma once

#include <cstdint>

namespace waitline {

// Why a run of the parallel model cannot be computed from the current inputs.
enum class ParallelRefusal {
    none,              // the run can be computed
    no_population,     // population below 1: there is no customer to serve
    time_out_of_range  // a begin time plus a duration would not fit a 16-bit time
};

// The refusal the current inputs lead to. The animation asks it too, so that it shows nothing
// whenever the computation was refused; it writes nothing.
ParallelRefusal parallel_refusal();
// Whether every begin and end time of a run on the current inputs fits the 16-bit clock.
bool parallel_times_fit();

// The server (1 or 2) that a run on the current inputs gives each customer, into the first
// `population` elements of server_of: the server arrays record no customer numbers, and each
// server takes its customers in their order. False when the run is refused. Writes nothing of
// the record.
bool parallel_servers_of_customers(int16_t* server_of);

// Computes the whole timetable of the run, or, when the inputs are refused, shows why on row
// 24, waits for a key and writes nothing. Returns whether the run went ahead.
bool simulate_parallel();

// What counts as a filled element for last_filled: in a timetable anything but -5; in the
// working copies of the durations (delay_svr1, delay_svr_2) a consumed duration (-1).
enum class Filled { not_empty, consumed };

// The index of the last filled element of one of the parallel model's arrays, scanning the
// first `population` elements from the front: -1 when the first is not filled, population - 1
// when all are. For a working copy of the durations (Filled::consumed) it is the last duration
// given out.
int last_filled(const int16_t* array, Filled filled_means = Filled::not_empty);

// The later of the two servers' last service ends in *last; false (and *last 0) when neither
// has served anybody. The animation runs its clock to it, the transaction report its ticks.
bool last_service_end(int* last);

// The first tick the animation and the transaction report show: idle time before the first
// arrival is skipped, leaving five ticks (0 for a first arrival at 0 or before, 1 up to 20).
int first_tick_shown();

// Puts the entered durations back into their working copies (delay_svr1 from service_svr1,
// delay_svr_2 from service_svr2) for the customers taking part: the parallel animation and the
// parallel report do it when they are done, so the next run and the tests read them whole.
void refill_working_durations();

}  // namespace waitline
