// The simulation record: every input and result of a run, as fixed-size 16-bit fields in one
// struct of groups. There is no record of the program here: whoever runs a record owns it (the
// interactive program's lives in its session, menu/session) and hands it on as a parameter.
// Entries write the inputs and the event computations the timetables; animation and reports
// only read them. The menu refills the two working copies of the durations (delay_svr1,
// delay_svr_2) from the entered ones after a parallel replay and report, through
// refill_working_durations (sim/parallel).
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

// The groups of fields. Element i of an array belongs to customer i + 1 (or to the (i + 1)-th
// service or wait, where so said); only the first `population` take part.

// ---- the inputs: what the entries write and a data set holds --------------------------------
struct RecordInputs {
    int16_t service_model;  // 1 single server, 2 two stations in series, 3 two in parallel
    int16_t population;     // customers taking part, 0 to 30 (see customers_taking_part)
    int16_t anim_speed;     // times each animation step is written (0 or less: no walks)
    int16_t arrival_time[MAX_POPULATION];  // moment each customer arrives (every model)
    int16_t service_svr1[MAX_POPULATION];  // entered durations of station 1 (model 3: server 1)
    int16_t service_svr2[MAX_POPULATION];  // entered durations of station 2 (model 3: server 2)
};

// ---- station 1, models 1 and 2 ----------------------------------------------------------------
struct Station1Record {
    int16_t svr1_begin[MAX_POPULATION];    // moment the customer's service begins
    int16_t svr1_end[MAX_POPULATION];      // moment the customer is released
    int16_t q1_add_time[MAX_POPULATION];   // moment the customer joins (its arrival)
    int16_t q1_add_size[MAX_POPULATION];   // customers present before that join
    int16_t q1_subt_time[MAX_POPULATION];  // moment the customer leaves (its release)
    int16_t q1_subt_size[MAX_POPULATION];  // customers left after that release
};

// ---- station 2, model 2 -----------------------------------------------------------------------
struct Station2Record {
    int16_t svr2_arrival[MAX_POPULATION];  // moment the customer reaches station 2 (svr1_end)
    int16_t svr2_begin[MAX_POPULATION];    // moment the customer's service begins
    int16_t svr2_end[MAX_POPULATION];      // moment the customer is released
    int16_t q2_add_time[MAX_POPULATION];   // moment the customer joins (its station-1 release)
    int16_t q2_add_size[MAX_POPULATION];   // customers present before that join
    int16_t q2_subt_time[MAX_POPULATION];  // moment the customer leaves (its release)
    int16_t q2_subt_size[MAX_POPULATION];  // customers left after that release
};

// ---- the parallel model, model 3 (-5 marks an empty slot) -------------------------------------
struct ParallelRecord {
    int16_t arrival_mom[MAX_POPULATION];  // the run's copy of arrival_time
    int16_t delay_svr1[MAX_POPULATION];   // working copy of service_svr1; -1 once given out
    int16_t begin_svr1[MAX_POPULATION];   // moment server 1's (k + 1)-th service begins
    int16_t end_svr_1[MAX_POPULATION];    // moment server 1's (k + 1)-th service ends
    int16_t delay_svr_2[MAX_POPULATION];  // working copy of service_svr2; -1 once given out
    int16_t begin_svr_2[MAX_POPULATION];  // moment server 2's (k + 1)-th service begins
    int16_t end_svr_2[MAX_POPULATION];    // moment server 2's (k + 1)-th service ends
    int16_t Q_add_time[MAX_POPULATION];   // moment the (q + 1)-th one to wait joins the line
    int16_t Q_subt_time[MAX_POPULATION];  // moment that customer leaves the line
    int16_t ID_get_cust[MAX_POPULATION];  // the server (1 or 2) that takes that customer
    int16_t Q_add_size[MAX_POPULATION];   // line length just after that join
    int16_t Q_subt_size[MAX_POPULATION];  // line length just after that departure
};

struct SimulationRecord {
    RecordInputs inputs;
    Station1Record station1;
    Station2Record station2;
    ParallelRecord parallel;
};

// The record as it is at program start: the demonstration data, no results.
SimulationRecord initial_record();

// The customers taking part: `population`, kept within the arrays whatever it holds.
int customers_taking_part(const RecordInputs& inputs);
inline int customers_taking_part(const SimulationRecord& r) {
    return customers_taking_part(r.inputs);
}

// Clears the station-1 results and the parallel timetable of `r` for its current population.
void reset_results(SimulationRecord& r);

// ---- the fields grouped as the computations, animations and reports use them ----------------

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
constexpr StationArrays station1_arrays(SimulationRecord& r) {
    Station1Record& s = r.station1;
    return {r.inputs.arrival_time, r.inputs.service_svr1, s.svr1_begin,   s.svr1_end,
            s.q1_add_time,         s.q1_add_size,         s.q1_subt_time, s.q1_subt_size};
}
constexpr StationArrays station2_arrays(SimulationRecord& r) {
    Station2Record& s = r.station2;
    return {s.svr2_arrival, r.inputs.service_svr2, s.svr2_begin,   s.svr2_end,
            s.q2_add_time,  s.q2_add_size,         s.q2_subt_time, s.q2_subt_size};
}

// One server of the parallel model: its entered durations, their working copy, its timetable.
struct ParallelServer {
    const int16_t* service;
    int16_t* delay;
    int16_t* begin;
    int16_t* end;
};
// The same, to read only.
struct ParallelServerTimes {
    const int16_t* service;
    const int16_t* delay;
    const int16_t* begin;
    const int16_t* end;
};
constexpr int PARALLEL_SERVER_COUNT = 2;
// Server `k` (0 or 1) of r's parallel model.
constexpr ParallelServer parallel_server(SimulationRecord& r, int k) {
    ParallelRecord& p = r.parallel;
    return k == 0
               ? ParallelServer{r.inputs.service_svr1, p.delay_svr1, p.begin_svr1, p.end_svr_1}
               : ParallelServer{r.inputs.service_svr2, p.delay_svr_2, p.begin_svr_2, p.end_svr_2};
}
constexpr ParallelServerTimes parallel_server(const SimulationRecord& r, int k) {
    const ParallelRecord& p = r.parallel;
    return k == 0
               ? ParallelServerTimes{r.inputs.service_svr1, p.delay_svr1, p.begin_svr1, p.end_svr_1}
               : ParallelServerTimes{r.inputs.service_svr2, p.delay_svr_2, p.begin_svr_2,
                                     p.end_svr_2};
}

// Calls each(a, b, ...) once for every one of the parallel model's twelve arrays, with the
// array of that name from each grouping given (for instance a run and record.parallel).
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
