// Timetable of the parallel model: two servers fed by one common line. Reads the arrival times
// and both servers' durations; writes arrival_mom, the two working copies of the durations and
// the nine timetable arrays of the first `population` customers.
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

// The server (1 or 2) that a run on the current inputs gives each customer, into the first
// `population` elements of server_of: the server arrays record no customer numbers, and each
// server takes its customers in their order. False when the run is refused. Writes nothing of
// the record.
bool parallel_servers_of_customers(int16_t* server_of);

// Computes the whole timetable of the run, or, when the inputs are refused, shows why on row
// 24, waits for a key and writes nothing.
void simulate_parallel();

// The index of the last filled element of one of the parallel model's arrays, scanning the
// first `population` elements from the front: -1 when the first is already empty, population
// - 1 when none is. Empty means -5, except in delay_svr1 and delay_svr_2, where filled means
// consumed (-1), so the result there is the last duration given out.
int last_filled(const int16_t* array);

}  // namespace waitline
