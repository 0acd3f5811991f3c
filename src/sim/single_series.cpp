// Station timetables of the single-server and series models, and their clock checks.
#include "sim/single_series.h"

#include <cstdint>

namespace waitline {

namespace {

constexpr int32_t CLOCK_MIN = INT16_MIN;
constexpr int32_t CLOCK_MAX = INT16_MAX;

void compute_station(const StationArrays& s, int P) {
    if (P == 0) return;
    s.begin[0] = s.arrive[0];
    for (int i = 1; i < P; i++) {
        const int32_t release = int32_t{s.begin[i - 1]} + s.duration[i - 1];
        s.begin[i] = static_cast<int16_t>(release < s.arrive[i] ? s.arrive[i] : release);
    }
    for (int i = 0; i < P; i++)
        s.end[i] = static_cast<int16_t>(int32_t{s.begin[i]} + s.duration[i]);
    for (int i = 0; i < P; i++) s.add_time[i] = s.arrive[i];
    for (int i = 0; i < P; i++) s.subt_time[i] = s.end[i];

    // Tick by tick, the arrivals of a tick before its releases; events outside 0..last release
    // are not counted and keep their size fields.
    int n = 0;
    const int last = s.end[P - 1];
    for (int t = 0; t <= last; t++) {
        for (int j = 0; j < P; j++) {
            if (s.arrive[j] == t) s.add_size[j] = static_cast<int16_t>(n++);
        }
        for (int j = 0; j < P; j++) {
            if (s.end[j] != t) continue;
            if (n > 0) n--;
            s.subt_size[j] = static_cast<int16_t>(n);
        }
    }
}

// Works one station's begin and end times out in 32 bits. Returns false when one of them
// leaves the 16-bit clock; the ends go to `end` for the next station.
bool station_times_fit(const int32_t* arrive, const int16_t* duration, int P, int32_t* end) {
    int32_t begin = P > 0 ? arrive[0] : 0;
    for (int i = 0; i < P; i++) {
        if (i > 0) begin = end[i - 1] < arrive[i] ? arrive[i] : end[i - 1];
        end[i] = begin + duration[i];
        if (begin < CLOCK_MIN || begin > CLOCK_MAX || end[i] < CLOCK_MIN || end[i] > CLOCK_MAX)
            return false;
    }
    return true;
}

// Whether the whole timetable (of station 1, or of both stations) fits the 16-bit record.
bool timetable_fits(const RecordInputs& inputs, int stations) {
    const int P = customers_taking_part(inputs);
    int32_t arrive[MAX_POPULATION];
    int32_t end1[MAX_POPULATION];
    int32_t end2[MAX_POPULATION];
    for (int i = 0; i < P; i++) arrive[i] = inputs.arrival_time[i];
    if (!station_times_fit(arrive, inputs.service_svr1, P, end1)) return false;
    return stations == 1 || station_times_fit(end1, inputs.service_svr2, P, end2);
}

}  // namespace

void compute_single(SimulationRecord& r) { compute_station1(r); }

void compute_series(SimulationRecord& r) {
    compute_station1(r);
    compute_station2(r);
}

bool single_times_fit(const RecordInputs& inputs) { return timetable_fits(inputs, 1); }

bool series_times_fit(const RecordInputs& inputs) { return timetable_fits(inputs, 2); }

void compute_station1(SimulationRecord& r) {
    compute_station(station1_arrays(r), customers_taking_part(r.inputs));
}

void compute_station2(SimulationRecord& r) {
    const int P = customers_taking_part(r.inputs);
    for (int i = 0; i < P; i++) r.station2.svr2_arrival[i] = r.station1.svr1_end[i];
    compute_station(station2_arrays(r), P);
}

}  // namespace waitline
