// The simulation record and its demonstration data.
#include "sim/record.h"

#include <algorithm>

namespace waitline {

namespace {

void fill(int16_t* array, int16_t value) { std::fill(array, array + MAX_POPULATION, value); }

}  // namespace

int16_t results_ready = 0;
int16_t arrival_time[MAX_POPULATION];
int16_t service_svr1[MAX_POPULATION];
int16_t svr1_begin[MAX_POPULATION];
int16_t svr1_end[MAX_POPULATION];
int16_t q1_add_time[MAX_POPULATION];
int16_t q1_add_size[MAX_POPULATION];
int16_t q1_subt_time[MAX_POPULATION];
int16_t q1_subt_size[MAX_POPULATION];
int16_t service_svr2[MAX_POPULATION];
int16_t svr2_begin[MAX_POPULATION];
int16_t svr2_end[MAX_POPULATION];
int16_t q2_add_time[MAX_POPULATION];
int16_t q2_add_size[MAX_POPULATION];
int16_t q2_subt_time[MAX_POPULATION];
int16_t q2_subt_size[MAX_POPULATION];
int16_t arrival_mom[MAX_POPULATION];
int16_t delay_svr1[MAX_POPULATION];
int16_t begin_svr1[MAX_POPULATION];
int16_t end_svr_1[MAX_POPULATION];
int16_t delay_svr_2[MAX_POPULATION];
int16_t begin_svr_2[MAX_POPULATION];
int16_t end_svr_2[MAX_POPULATION];
int16_t Q_add_time[MAX_POPULATION];
int16_t Q_subt_time[MAX_POPULATION];
int16_t ID_get_cust[MAX_POPULATION];
int16_t Q_add_size[MAX_POPULATION];
int16_t Q_subt_size[MAX_POPULATION];
int16_t anim_speed = DEMO_ANIM_SPEED;
int16_t service_model = DEMO_SERVICE_MODEL;
int16_t population = DEMO_POPULATION;
int16_t svr2_arrival[MAX_POPULATION];

void restore_initial_record() {
    results_ready = 0;
    for (int i = 0; i < MAX_POPULATION; i++) {
        arrival_time[i] = demo_arrival(i);
        service_svr1[i] = DEMO_SERVICE_SVR1[i];
        service_svr2[i] = DEMO_SERVICE_SVR2[i];
    }
    int16_t* cleared[] = {svr1_begin,   svr1_end,     q1_add_time, q1_add_size, q1_subt_time,
                          q1_subt_size, svr2_begin,   svr2_end,    q2_add_time, q2_add_size,
                          q2_subt_time, q2_subt_size, svr2_arrival};
    for (int16_t* array : cleared) fill(array, 0);
    for_each_parallel_array([](int16_t* array) { fill(array, EMPTY_SLOT); }, PARALLEL_RECORD);
    anim_speed = DEMO_ANIM_SPEED;
    service_model = DEMO_SERVICE_MODEL;
    population = DEMO_POPULATION;
}

namespace {
// The record holds the demonstration data before program entry.
[[maybe_unused]] const bool record_initialised = (restore_initial_record(), true);
}  // namespace

int customers_taking_part() {
    if (population < 0) return 0;
    return population > MAX_POPULATION ? MAX_POPULATION : population;
}

void reset_results() {
    const int P = customers_taking_part();
    for (int i = 0; i < P; i++) {
        svr1_begin[i] = 0;
        svr1_end[i] = 0;
        q1_add_time[i] = 0;
        q1_add_size[i] = 0;
        q1_subt_time[i] = 0;
        q1_subt_size[i] = 0;
        begin_svr1[i] = EMPTY_SLOT;
        end_svr_1[i] = EMPTY_SLOT;
        begin_svr_2[i] = EMPTY_SLOT;
        end_svr_2[i] = EMPTY_SLOT;
        Q_add_time[i] = EMPTY_SLOT;
        Q_subt_time[i] = EMPTY_SLOT;
        ID_get_cust[i] = EMPTY_SLOT;
        Q_add_size[i] = EMPTY_SLOT;
        Q_subt_size[i] = EMPTY_SLOT;
    }
}

}  // namespace waitline
