// The simulation record: every input and result of a run, as global fixed-size 16-bit fields
// that live for the whole program. Entries write the inputs, the event computations the
// timetables; animation and reports only read them.
#pragma once

#include <cstdint>

namespace waitline {

constexpr int MAX_POPULATION = 30;

// Markers in the arrays.
constexpr int16_t EMPTY_SLOT = -5;  // empty slot of the parallel model's arrays
constexpr int16_t CONSUMED = -1;    // duration already given out (delay_svr1, delay_svr_2)

// The fields, in their declared order.
extern int16_t results_ready;
extern int16_t arrival_time[MAX_POPULATION];
extern int16_t service_svr1[MAX_POPULATION];
extern int16_t svr1_begin[MAX_POPULATION];
extern int16_t svr1_end[MAX_POPULATION];
extern int16_t q1_add_time[MAX_POPULATION];
extern int16_t q1_add_size[MAX_POPULATION];
extern int16_t q1_subt_time[MAX_POPULATION];
extern int16_t q1_subt_size[MAX_POPULATION];
extern int16_t service_svr2[MAX_POPULATION];
extern int16_t svr2_begin[MAX_POPULATION];
extern int16_t svr2_end[MAX_POPULATION];
extern int16_t q2_add_time[MAX_POPULATION];
extern int16_t q2_add_size[MAX_POPULATION];
extern int16_t q2_subt_time[MAX_POPULATION];
extern int16_t q2_subt_size[MAX_POPULATION];
extern int16_t arrival_mom[MAX_POPULATION];
extern int16_t delay_svr1[MAX_POPULATION];
extern int16_t begin_svr1[MAX_POPULATION];
extern int16_t end_svr_1[MAX_POPULATION];
extern int16_t delay_svr_2[MAX_POPULATION];
extern int16_t begin_svr_2[MAX_POPULATION];
extern int16_t end_svr_2[MAX_POPULATION];
extern int16_t Q_add_time[MAX_POPULATION];
extern int16_t Q_subt_time[MAX_POPULATION];
extern int16_t ID_get_cust[MAX_POPULATION];
extern int16_t Q_add_size[MAX_POPULATION];
extern int16_t Q_subt_size[MAX_POPULATION];
extern int16_t anim_speed;
extern int16_t service_model;
extern int16_t population;
extern int16_t svr2_arrival[MAX_POPULATION];

// The customers taking part: `population`, kept within the arrays whatever it holds.
int customers_taking_part();

// Clears the station-1 results and the parallel timetable for the current population.
void reset_results();

// Puts every field back to its value at program start (the demonstration data). The program
// itself never needs this; tests and the fuzzer start each run from it.
void restore_initial_record();

}  // namespace waitline
