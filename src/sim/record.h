// The simulation record: every input and result of a run, as global fixed-size 16-bit fields
// that live for the whole program. Entries write the inputs and the event computations the
// timetables; animation and reports read them, with one exception: when the parallel animation
// and the parallel report are done, they refill the two working copies of the durations
// (delay_svr1, delay_svr_2) from the entered ones, through refill_working_durations (sim/parallel).
#pragma once

#include <cstdint>

namespace waitline {

constexpr int MAX_POPULATION = 30;

// Markers in the arrays.
constexpr int16_t EMPTY_SLOT = -5;  // empty slot of the parallel model's arrays
constexpr int16_t CONSUMED = -1;    // duration already given out (delay_svr1, delay_svr_2)

// The demonstration data: the inputs the record holds at program start.
// clang-format off
inline constexpr int16_t DEMO_SERVICE_SVR1[MAX_POPULATION] = {3,  12, 3, 43, 12, 18, 3, 22, 3, 3,
                                                              12, 12, 3, 3,  3,  8,  9, 9,  9, 9,
                                                              9,  11, 9, 11, 9,  11, 9, 11, 9, 11};
inline constexpr int16_t DEMO_SERVICE_SVR2[MAX_POPULATION] = {4, 32, 10, 6,  6, 6,  8, 10, 8, 9,
                                                              9, 11, 9,  11, 9, 11, 9, 11, 9, 11,
                                                              9, 11, 9,  11, 9, 11, 9, 11, 9, 32};
// clang-format on
constexpr int16_t DEMO_ANIM_SPEED = 5;
constexpr int16_t DEMO_SERVICE_MODEL = 2;
constexpr int16_t DEMO_POPULATION = 30;
// Customer i + 1 of the demonstration arrives at 10 (i + 1).
constexpr int16_t demo_arrival(int i) { return static_cast<int16_t>(10 * (i + 1)); }

// The fields, in their declared order. Element i of an array belongs to customer i + 1 (or to
// the (i + 1)-th service or wait, where so said); only the first `population` take part.

// ---- the run ------------------------------------------------------------------------------
extern int16_t results_ready;                 // 5 while the last run may be reported, else 0
extern int16_t arrival_time[MAX_POPULATION];  // moment each customer arrives (every model)

// ---- station 1, models 1 and 2 ------------------------------------------------------------
extern int16_t service_svr1[MAX_POPULATION];  // entered durations of station 1 (model 3: server 1)
extern int16_t svr1_begin[MAX_POPULATION];    // moment the customer's service begins
extern int16_t svr1_end[MAX_POPULATION];      // moment the customer is released
extern int16_t q1_add_time[MAX_POPULATION];   // moment the customer joins (its arrival)
extern int16_t q1_add_size[MAX_POPULATION];   // customers present before that join
extern int16_t q1_subt_time[MAX_POPULATION];  // moment the customer leaves (its release)
extern int16_t q1_subt_size[MAX_POPULATION];  // customers left after that release

// ---- station 2, model 2 -------------------------------------------------------------------
extern int16_t service_svr2[MAX_POPULATION];  // entered durations of station 2 (model 3: server 2)
extern int16_t svr2_begin[MAX_POPULATION];    // moment the customer's service begins
extern int16_t svr2_end[MAX_POPULATION];      // moment the customer is released
extern int16_t q2_add_time[MAX_POPULATION];   // moment the customer joins (its station-1 release)
extern int16_t q2_add_size[MAX_POPULATION];   // customers present before that join
extern int16_t q2_subt_time[MAX_POPULATION];  // moment the customer leaves (its release)
extern int16_t q2_subt_size[MAX_POPULATION];  // customers left after that release

// ---- parallel model (-5 marks an empty slot) ----------------------------------------------
extern int16_t arrival_mom[MAX_POPULATION];  // the run's copy of arrival_time
extern int16_t delay_svr1[MAX_POPULATION];   // working copy of service_svr1; -1 once given out
extern int16_t begin_svr1[MAX_POPULATION];   // moment server 1's (k + 1)-th service begins
extern int16_t end_svr_1[MAX_POPULATION];    // moment server 1's (k + 1)-th service ends
extern int16_t delay_svr_2[MAX_POPULATION];  // working copy of service_svr2; -1 once given out
extern int16_t begin_svr_2[MAX_POPULATION];  // moment server 2's (k + 1)-th service begins
extern int16_t end_svr_2[MAX_POPULATION];    // moment server 2's (k + 1)-th service ends
extern int16_t Q_add_time[MAX_POPULATION];   // moment the (q + 1)-th one to wait joins the line
extern int16_t Q_subt_time[MAX_POPULATION];  // moment that customer leaves the line
extern int16_t ID_get_cust[MAX_POPULATION];  // the server (1 or 2) that takes that customer
extern int16_t Q_add_size[MAX_POPULATION];   // line length just after that join
extern int16_t Q_subt_size[MAX_POPULATION];  // line length just after that departure

// ---- settings -----------------------------------------------------------------------------
extern int16_t anim_speed;     // times each animation step is written (0 or less: no walks)
extern int16_t service_model;  // 1 single server, 2 two stations in series, 3 two in parallel
extern int16_t population;     // customers taking part, 0 to 30 (see customers_taking_part)

// ---- station 2, model 2 (declared last) ---------------------------------------------------
extern int16_t svr2_arrival[MAX_POPULATION];  // moment the customer reaches station 2 (svr1_end)

// The customers taking part: `population`, kept within the arrays whatever it holds.
int customers_taking_part();

// Clears the station-1 results and the parallel timetable for the current population.
void reset_results();

// Puts every field back to its value at program start (the demonstration data). The program
// itself never needs this; tests and the fuzzer start each run from it.
void restore_initial_record();

// ---- the fields grouped as the computations, animations and reports use them --------------

// One station of models 1 and 2: what it reads and the timetable written for it.
struct StationArrays {
    const int16_t* arrive;
    const int16_t* duration;
    int16_t* begin;
    int16_t* end;
    int16_t* add_time;
    int16_t* add_size;
    int16_t* subt_time;
    int16_t* subt_size;
};
inline constexpr StationArrays STATION1_ARRAYS = {arrival_time, service_svr1, svr1_begin,
                                                  svr1_end,     q1_add_time,  q1_add_size,
                                                  q1_subt_time, q1_subt_size};
inline constexpr StationArrays STATION2_ARRAYS = {svr2_arrival, service_svr2, svr2_begin,
                                                  svr2_end,     q2_add_time,  q2_add_size,
                                                  q2_subt_time, q2_subt_size};

// One server of the parallel model: its entered durations, their working copy, its timetable.
struct ParallelServer {
    const int16_t* service;
    int16_t* delay;
    int16_t* begin;
    int16_t* end;
};
inline constexpr ParallelServer PARALLEL_SERVERS[2] = {
    {service_svr1, delay_svr1, begin_svr1, end_svr_1},
    {service_svr2, delay_svr_2, begin_svr_2, end_svr_2},
};

// The twelve arrays of the parallel model under their record names, in their declared order:
// ParallelArrays<int16_t*> points at the record (PARALLEL_RECORD); the computation holds its
// run in ParallelArrays<int32_t[MAX_POPULATION]> before anything is written to the record.
template <typename Array> struct ParallelArrays {
    Array arrival_mom;
    Array delay_svr1;
    Array begin_svr1;
    Array end_svr_1;
    Array delay_svr_2;
    Array begin_svr_2;
    Array end_svr_2;
    Array Q_add_time;
    Array Q_subt_time;
    Array ID_get_cust;
    Array Q_add_size;
    Array Q_subt_size;
};
inline constexpr ParallelArrays<int16_t*> PARALLEL_RECORD = {
    arrival_mom, delay_svr1, begin_svr1,  end_svr_1,   delay_svr_2, begin_svr_2,
    end_svr_2,   Q_add_time, Q_subt_time, ID_get_cust, Q_add_size,  Q_subt_size};

// Calls each(a, b, ...) once for every one of the twelve arrays, with the array of that name
// from each grouping given (for instance a run and PARALLEL_RECORD).
template <typename Each, typename... Groups>
void for_each_parallel_array(Each each, Groups&... groups) {
    each(groups.arrival_mom...);
    each(groups.delay_svr1...);
    each(groups.begin_svr1...);
    each(groups.end_svr_1...);
    each(groups.delay_svr_2...);
    each(groups.begin_svr_2...);
    each(groups.end_svr_2...);
    each(groups.Q_add_time...);
    each(groups.Q_subt_time...);
    each(groups.ID_get_cust...);
    each(groups.Q_add_size...);
    each(groups.Q_subt_size...);
}

}  // namespace waitline
