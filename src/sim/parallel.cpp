// Timetable of the parallel model.
#include "sim/parallel.h"

#include <algorithm>
#include <limits>

namespace waitline {

namespace {

// The run as it is computed, in 32 bits, so that a time past 32,767 is found before anything
// is written to the record's 16-bit fields: the twelve arrays under their record names.
struct ParallelRun {
    int32_t arrival_mom[MAX_POPULATION];
    int32_t delay_svr1[MAX_POPULATION];
    int32_t begin_svr1[MAX_POPULATION];
    int32_t end_svr_1[MAX_POPULATION];
    int32_t delay_svr_2[MAX_POPULATION];
    int32_t begin_svr_2[MAX_POPULATION];
    int32_t end_svr_2[MAX_POPULATION];
    int32_t Q_add_time[MAX_POPULATION];
    int32_t Q_subt_time[MAX_POPULATION];
    int32_t ID_get_cust[MAX_POPULATION];
    int32_t Q_add_size[MAX_POPULATION];
    int32_t Q_subt_size[MAX_POPULATION];
    int n;                              // customers taking part
    int16_t server_of[MAX_POPULATION];  // by customer: the server (1 or 2) that served it
};

template <typename T> int last_filled_of(const T* array, int n, Filled filled_means) {
    for (int i = 0; i < n; i++) {
        bool filled =
            filled_means == Filled::consumed ? array[i] == CONSUMED : array[i] != EMPTY_SLOT;
        if (!filled) return i - 1;
    }
    return n - 1;
}

int next_slot(const int32_t* array, int n) {
    return last_filled_of(array, n, Filled::not_empty) + 1;
}

// A server's last end; false while it has served nobody.
bool last_end(const int32_t* end, int n, int32_t* e) {
    int k = last_filled_of(end, n, Filled::not_empty);
    if (k < 0) return false;
    *e = end[k];
    return true;
}

void put(int32_t* array, int slot, int n, int32_t value) {
    if (slot < n) array[slot] = value;  // a full array only happens with marker-colliding input
}

// The customer starts at a server at moment m, with that server's next unconsumed duration.
void start_service(int32_t* delay, int32_t* begin, int32_t* end, int32_t m, int n) {
    int d_slot = last_filled_of(delay, n, Filled::consumed) + 1;
    // Durations entered as -1 read as consumed; once every one reads so, the next is that -1.
    int32_t d = d_slot < n ? delay[d_slot] : CONSUMED;
    put(delay, d_slot, n, CONSUMED);
    put(begin, next_slot(begin, n), n, m);
    put(end, next_slot(end, n), n, m + d);
}

void book_customers(ParallelRun& r) {
    const int n = r.n;
    r.begin_svr1[0] = r.arrival_mom[0];
    r.end_svr_1[0] = r.begin_svr1[0] + r.delay_svr1[0];
    r.delay_svr1[0] = CONSUMED;
    r.server_of[0] = 1;
    for (int i = 1; i < n; i++) {
        const int32_t a = r.arrival_mom[i];
        int32_t e1 = 0, e2 = 0;
        const bool served1 = last_end(r.end_svr_1, n, &e1);
        const bool served2 = last_end(r.end_svr_2, n, &e2);
        if (!served1 || a >= e1) {
            start_service(r.delay_svr1, r.begin_svr1, r.end_svr_1, a, n);
            r.server_of[i] = 1;
        } else if (!served2 || e2 <= a) {
            start_service(r.delay_svr_2, r.begin_svr_2, r.end_svr_2, a, n);
            r.server_of[i] = 2;
        } else {
            put(r.Q_add_time, next_slot(r.Q_add_time, n), n, a);
            const bool to1 = e1 <= e2;  // a tie goes to server 1
            r.server_of[i] = to1 ? 1 : 2;
            put(r.Q_subt_time, next_slot(r.Q_subt_time, n), n, to1 ? e1 : e2);
            put(r.ID_get_cust, next_slot(r.ID_get_cust, n), n, to1 ? 1 : 2);
            if (to1) {
                start_service(r.delay_svr1, r.begin_svr1, r.end_svr_1, e1, n);
            } else {
                start_service(r.delay_svr_2, r.begin_svr_2, r.end_svr_2, e2, n);
            }
        }
    }
}

void count_line_lengths(ParallelRun& r) {
    const int n = r.n;
    if (r.Q_add_time[0] == EMPTY_SLOT) return;  // nobody waited
    int32_t e1 = 0, e2 = 0;
    const bool served1 = last_end(r.end_svr_1, n, &e1);
    const bool served2 = last_end(r.end_svr_2, n, &e2);
    if (!served1 && !served2) return;
    const int32_t last = !served2 ? e1 : !served1 ? e2 : std::max(e1, e2);
    int32_t length = 0;
    for (int32_t t = r.Q_add_time[0]; t <= last; t++) {
        for (int j = 0; j < n; j++) {
            if (r.Q_add_time[j] == t) r.Q_add_size[j] = ++length;
            if (r.Q_subt_time[j] == t) r.Q_subt_size[j] = --length;
        }
    }
}

bool fits_16_bits(const int32_t* array, int n) {
    return std::all_of(array, array + n, [](int32_t v) {
        return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    });
}

// Why a run cannot be computed.
enum class Uncomputable { none, no_population, times_past_clock };

// Books every customer onto a server; says why when it cannot be done.
Uncomputable compute_run(const RecordInputs& inputs, ParallelRun& r) {
    r.n = customers_taking_part(inputs);
    if (r.n < 1) return Uncomputable::no_population;
    for (int i = 0; i < r.n; i++) {
        r.arrival_mom[i] = inputs.arrival_time[i];
        r.delay_svr1[i] = inputs.service_svr1[i];
        r.delay_svr_2[i] = inputs.service_svr2[i];
    }
    // Every run starts from an empty timetable, also when the last one was not cleared.
    for (int32_t* array : {r.begin_svr1, r.end_svr_1, r.begin_svr_2, r.end_svr_2, r.Q_add_time,
                           r.Q_subt_time, r.ID_get_cust, r.Q_add_size, r.Q_subt_size})
        std::fill(array, array + r.n, EMPTY_SLOT);
    book_customers(r);
    // Every other array holds an arrival or one of these ends.
    if (!fits_16_bits(r.end_svr_1, r.n) || !fits_16_bits(r.end_svr_2, r.n)) {
        return Uncomputable::times_past_clock;
    }
    count_line_lengths(r);
    return Uncomputable::none;
}

}  // namespace

bool parallel_times_fit(const RecordInputs& inputs) {
    ParallelRun run;
    return compute_run(inputs, run) != Uncomputable::times_past_clock;
}

bool parallel_servers_of_customers(int16_t* server_of, const RecordInputs& inputs) {
    ParallelRun run;
    if (compute_run(inputs, run) != Uncomputable::none) return false;
    for (int i = 0; i < run.n; i++) server_of[i] = run.server_of[i];
    return true;
}

void compute_parallel(SimulationRecord& r) {
    ParallelRun run;
    if (compute_run(r.inputs, run) != Uncomputable::none) return;
    const int n = run.n;
    for_each_parallel_array(
        [n](const int32_t* from, int16_t* to) {
            for (int i = 0; i < n; i++) to[i] = static_cast<int16_t>(from[i]);
        },
        run, r.parallel);
}

int last_filled(const SimulationRecord& r, const int16_t* array, Filled filled_means) {
    return last_filled_of(array, customers_taking_part(r), filled_means);
}

bool last_service_end(const SimulationRecord& r, int* last) {
    const ParallelRecord& p = r.parallel;
    const int k1 = last_filled(r, p.end_svr_1);
    const int k2 = last_filled(r, p.end_svr_2);
    *last = 0;
    if (k1 < 0 && k2 < 0) return false;
    if (k2 < 0) {
        *last = p.end_svr_1[k1];
    } else if (k1 < 0) {
        *last = p.end_svr_2[k2];
    } else {
        *last = std::max(p.end_svr_1[k1], p.end_svr_2[k2]);
    }
    return true;
}

int first_tick_shown(const SimulationRecord& r) {
    const int first_arrival = r.parallel.begin_svr1[0];
    if (first_arrival <= 0) return 0;
    if (first_arrival <= 20) return 1;
    return first_arrival - 5;
}

void refill_working_durations(SimulationRecord& r) {
    const int n = customers_taking_part(r);
    for (int k = 0; k < PARALLEL_SERVER_COUNT; k++) {
        const ParallelServer server = parallel_server(r, k);
        std::copy(server.service, server.service + n, server.delay);
    }
}

}  // namespace waitline
