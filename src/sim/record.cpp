// The simulation record and its demonstration data.
#include "sim/record.h"

#include <algorithm>

namespace waitline {

namespace {

void fill(int16_t* array, int16_t value) { std::fill(array, array + MAX_POPULATION, value); }

}  // namespace

SimulationRecord initial_record() {
    SimulationRecord r = {};  // every station array 0
    RecordInputs& in = r.inputs;
    in.service_model = DEMO_SERVICE_MODEL;
    in.population = DEMO_POPULATION;
    in.anim_speed = DEMO_ANIM_SPEED;
    for (int i = 0; i < MAX_POPULATION; i++) {
        in.arrival_time[i] = demo_arrival(i);
        in.service_svr1[i] = DEMO_SERVICE_SVR1[i];
        in.service_svr2[i] = DEMO_SERVICE_SVR2[i];
    }
    // The zeros set above would read as filled slots, since last_filled stops only at -5 in a
    // timetable; so all twelve parallel arrays are overwritten with the marker.
    for_each_parallel_array([](int16_t* array) { fill(array, EMPTY_SLOT); }, r.parallel);
    return r;
}

int customers_taking_part(const RecordInputs& inputs) {
    // Loops over the arrays take their bound from here, so it must stay within 0 to 30: a
    // population of -3 gives 0, and 45 gives 30.
    if (inputs.population < 0) return 0;
    return inputs.population > MAX_POPULATION ? MAX_POPULATION : inputs.population;
}

void reset_results(SimulationRecord& r) {
    // Elements past the current population keep their old values, as do the station 2 arrays,
    // arrival_mom and the working durations.
    const int P = customers_taking_part(r.inputs);
    Station1Record& s = r.station1;
    ParallelRecord& p = r.parallel;
    for (int i = 0; i < P; i++) {
        s.svr1_begin[i] = 0;
        s.svr1_end[i] = 0;
        s.q1_add_time[i] = 0;
        s.q1_add_size[i] = 0;
        s.q1_subt_time[i] = 0;
        s.q1_subt_size[i] = 0;
        // Here 0 could be a real moment, so empty is -5.
        p.begin_svr1[i] = EMPTY_SLOT;
        p.end_svr_1[i] = EMPTY_SLOT;
        p.begin_svr_2[i] = EMPTY_SLOT;
        p.end_svr_2[i] = EMPTY_SLOT;
        p.Q_add_time[i] = EMPTY_SLOT;
        p.Q_subt_time[i] = EMPTY_SLOT;
        p.ID_get_cust[i] = EMPTY_SLOT;
        p.Q_add_size[i] = EMPTY_SLOT;
        p.Q_subt_size[i] = EMPTY_SLOT;
    }
}

}  // namespace waitline
