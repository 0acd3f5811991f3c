// Single-server and series animation drivers.
#include "anim/animate_single.h"

#include <cstdint>

#include "anim/elements.h"
#include "sim/record.h"

namespace waitline {

namespace {

// Replays a computed run by asking at each tick which timetable entries equal it and drawing the
// elements that match. The lookups scan the customers taking part and give an index or NONE; the
// two drivers turn a hit into a walk, a counter or a queue column. Nothing is carried from tick to
// tick, so the picture rests on the order within one: queue departures and releases, then arrivals
// and queue entries, then service starts, and the in-service mark last.
constexpr int NONE = -1;

// The lowest customer index whose element equals the tick, or NONE.
int first_at(const SimulationRecord& record, const int16_t* times, int t) {
    const int P = customers_taking_part(record);
    for (int j = 0; j < P; j++) {
        if (times[j] == t) return j;
    }
    return NONE;
}

bool any_at(const SimulationRecord& record, const int16_t* times, int t) {
    return first_at(record, times, t) != NONE;
}

void show_queue_at(const SimulationRecord& record, const int16_t* times, const int16_t* sizes,
                   int t, int column) {
    // The two arrays run in parallel, so the index found in `times` reads `sizes`. A tick without
    // an entry leaves the column as it stands.
    const int j = first_at(record, times, t);
    if (j != NONE) show_queue(sizes[j], column);
}

int clock_pace(const SimulationRecord& record) { return 3 * record.inputs.anim_speed; }

}  // namespace

void animate_single(const SimulationRecord& record) {
    const int P = customers_taking_part(record);
    // Without customers the index P - 1 below would be -1.
    if (P == 0) return;
    const int last = record.station1.svr1_end[P - 1];
    // The last end tick is included: its release walk is due then, and the mark still has to be
    // cleared.
    for (int t = 0; t <= last; t++) {
        show_clock(t, clock_pace(record));
        show_queue_at(record, record.station1.q1_subt_time, record.station1.q1_subt_size, t,
                      STATION1_QUEUE_COLUMN);
        if (any_at(record, record.station1.svr1_end, t)) walk_release1(record, t);
        if (any_at(record, record.inputs.arrival_time, t)) walk_arrival(record, t);
        show_queue_at(record, record.station1.q1_add_time, record.station1.q1_add_size, t,
                      STATION1_QUEUE_COLUMN);
        if (any_at(record, record.station1.svr1_begin, t)) show_captured1(t);
        // Drawn at every tick, not just on events, since this call also erases the mark: a service
        // from 3 to 5 shows at 3 and 4 and is blanked at 5.
        show_in_service(IN_SERVICE_ROW, STATION1_IN_SERVICE_COLUMN,
                        busy_at(record, record.station1.svr1_begin, record.station1.svr1_end, t));
    }
}

void animate_series(const SimulationRecord& record) {
    const int P = customers_taking_part(record);
    if (P == 0) return;
    const int last = record.station2.svr2_end[P - 1];
    for (int t = 0; t <= last; t++) {
        show_clock(t, clock_pace(record));
        show_queue_at(record, record.station2.q2_subt_time, record.station2.q2_subt_size, t,
                      STATION2_QUEUE_COLUMN);
        show_queue_at(record, record.station1.q1_subt_time, record.station1.q1_subt_size, t,
                      STATION1_QUEUE_COLUMN);
        // Station 2 goes first, so its customer has left before the next one walks over from
        // station 1.
        if (any_at(record, record.station2.svr2_end, t)) walk_release2(record, t);
        if (any_at(record, record.station1.svr1_end, t)) walk_release1_to_station2(record, t);
        if (any_at(record, record.inputs.arrival_time, t)) walk_arrival(record, t);
        show_queue_at(record, record.station2.q2_add_time, record.station2.q2_add_size, t,
                      STATION2_QUEUE_COLUMN);
        show_queue_at(record, record.station1.q1_add_time, record.station1.q1_add_size, t,
                      STATION1_QUEUE_COLUMN);
        if (any_at(record, record.station2.svr2_begin, t)) show_captured2(t);
        if (any_at(record, record.station1.svr1_begin, t)) show_captured1(t);
        show_in_service(IN_SERVICE_ROW, STATION2_IN_SERVICE_COLUMN,
                        busy_at(record, record.station2.svr2_begin, record.station2.svr2_end, t));
        show_in_service(IN_SERVICE_ROW, STATION1_IN_SERVICE_COLUMN,
                        busy_at(record, record.station1.svr1_begin, record.station1.svr1_end, t));
    }
}

}  // namespace waitline
