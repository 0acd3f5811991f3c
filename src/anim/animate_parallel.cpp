// Replay of a parallel-model run.
#include "anim/animate_parallel.h"

#include <algorithm>

#include "anim/element_observer.h"
#include "anim/parallel_paths.h"
#include "console/console.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "sim/run_check.h"

namespace waitline {

namespace {

// The walks of the parallel model's own paths go at twice the pace of a step.
int parallel_pace(const SimulationRecord& record) { return 2 * record.inputs.anim_speed; }

// One server as the tick sees it: its timetable, how it is shown, and the marks of the
// releases and captures already shown at this tick (kept apart from the timetable).
struct ServerSide {
    const int16_t* begin;
    const int16_t* end;
    void (*walk_in)(const SimulationRecord&, int);  // a customer arriving straight at the server
    void (*show_captured)(int);
    void (*walk_out)(const SimulationRecord&, int);  // the release walk, its label first
    void (*show_released)(int);
    void (*walk_from_queue)(const SimulationRecord&, int);  // the head of the line taken by it
    bool relabel_before_walk_out;  // server 2 writes its released label again before the walk
    int release_from = 0;          // r1, r2: where the next release search starts
    int capture_from = 0;          // c1, c2: where the next capture search starts
    bool release_handled[MAX_POPULATION] = {};
    bool capture_handled[MAX_POPULATION] = {};
};

ServerSide server1_side(const SimulationRecord& record) {
    const ParallelServerTimes server = parallel_server(record, 0);
    return {server.begin,  server.end,     walk_arrival,   show_captured1,
            walk_release1, show_released1, walk_queue_to1, false};
}

ServerSide server2_side(const SimulationRecord& record) {
    const ParallelServerTimes server = parallel_server(record, 1);
    return {server.begin,       server.end,
            walk_arrival_to2,   show_parallel_captured2,
            walk_release_from2, show_parallel_released2,
            walk_queue_to2,     true};
}

// The first k from `from` on with times[k] = t that is not marked; -1 when there is none.
int first_at(const SimulationRecord& record, const int16_t* times, int from, int t,
             const bool* marked) {
    const int n = customers_taking_part(record);
    for (int k = std::max(from, 0); k < n; k++) {
        if (times[k] == t && !marked[k]) return k;
    }
    return -1;
}

// The next capture at t not shown yet, from the capture search start on; -1 when none.
int take_capture(const SimulationRecord& record, ServerSide& s, int t) {
    const int m = first_at(record, s.begin, s.capture_from, t, s.capture_handled);
    if (m >= 0) {
        s.capture_from = m + 1;
        s.capture_handled[m] = true;
    }
    return m;
}

void show_direct_capture(const SimulationRecord& record, ServerSide& s, int t) {
    s.walk_in(record, t);
    s.show_captured(t);
    show_busy_parallel(record, t);
}

// The head of the line q leaves it for server s at t, after s releases its customer.
void leave_line(const SimulationRecord& record, ServerSide& s, int q, int t) {
    const bool none_marked[MAX_POPULATION] = {};
    const int k = first_at(record, s.end, s.release_from, t, none_marked);
    if (k < 0) {
        show_queue(record.parallel.Q_subt_size[q], STATION1_QUEUE_COLUMN);
        s.walk_from_queue(record, t);
        show_busy_parallel(record, t);
        return;
    }
    s.release_handled[k] = true;
    s.walk_out(record, t);
    s.show_released(t);
    s.release_from = k + 1;
    show_busy_parallel(record, t);
    show_queue(record.parallel.Q_subt_size[q], STATION1_QUEUE_COLUMN);
    s.walk_from_queue(record, t);
    // The first capture at t not marked yet: two customers of the line can reach one server
    // in one tick (after a service of 0), and each capture must be marked once.
    const int m = first_at(record, s.begin, 0, t, s.capture_handled);
    if (m >= 0) {
        s.capture_handled[m] = true;
    } else {
        show_busy_parallel(record, t);
    }
}

// Releases at t not shown with the line; a customer arriving at t to the freed server is shown
// taking it before the leaving one walks out.
void show_other_releases(const SimulationRecord& record, ServerSide& s, int t) {
    const int n = customers_taking_part(record);
    for (int k = std::max(s.release_from, 0); k < n; k++) {
        if (s.end[k] != t || s.release_handled[k]) continue;
        if (take_capture(record, s, t) >= 0) show_direct_capture(record, s, t);
        if (s.relabel_before_walk_out) s.show_released(t);
        s.walk_out(record, t);
        show_busy_parallel(record, t);
    }
}

void show_tick(const SimulationRecord& record, int t) {
    const int n = customers_taking_part(record);
    show_clock(t, record.inputs.anim_speed + 1);
    ServerSide side1 = server1_side(record);
    ServerSide side2 = server2_side(record);

    for (int q = 0; q < n; q++) {
        if (record.parallel.Q_subt_time[q] != t) continue;
        if (record.parallel.ID_get_cust[q] == 1) leave_line(record, side1, q, t);
        if (record.parallel.ID_get_cust[q] == 2) leave_line(record, side2, q, t);
    }
    show_other_releases(record, side1, t);
    show_other_releases(record, side2, t);

    // Customers who arrive at t and find a server free are shown before the one who waits.
    for (int q = 0; q < n; q++) {
        if (record.parallel.Q_add_time[q] != t) continue;
        if (take_capture(record, side1, t) >= 0) show_direct_capture(record, side1, t);
        if (take_capture(record, side2, t) >= 0) show_direct_capture(record, side2, t);
        walk_arrival_to_queue(record, t);
        show_queue(record.parallel.Q_add_size[q], STATION1_QUEUE_COLUMN);
        show_busy_parallel(record, t);
    }

    while (take_capture(record, side1, t) >= 0) show_direct_capture(record, side1, t);
    while (take_capture(record, side2, t) >= 0) show_direct_capture(record, side2, t);
    show_busy_parallel(record, t);
}

}  // namespace

void show_parallel_captured2(int t) {
    show_counter("show_parallel_captured2", "Captured", SERVER2_CAPTURED_ROW, SERVER2_LABEL_COLUMN,
                 t);
}

void show_parallel_released2(int t) {
    show_counter("show_parallel_released2", "Released", SERVER2_RELEASED_ROW, SERVER2_LABEL_COLUMN,
                 t);
}

void show_busy_parallel(const SimulationRecord& record, int t) {
    note_element("show_busy_parallel", t);
    show_in_service(SERVER2_BUSY_ROW, SERVER2_BUSY_COLUMN,
                    busy_at(record, record.parallel.begin_svr_2, record.parallel.end_svr_2, t));
    show_in_service(IN_SERVICE_ROW, STATION1_IN_SERVICE_COLUMN,
                    busy_at(record, record.parallel.begin_svr1, record.parallel.end_svr_1, t));
}

void walk_arrival_to2(const SimulationRecord& record, int t) {
    note_element("walk_arrival_to2", t);
    con_printf("\033[%d;%dfArrival %d  ", ARRIVAL_LABEL_ROW, ARRIVAL_LABEL_COLUMN, t);
    walk(SERVER2_ARRIVAL_WALK, ARRIVING_CUSTOMER, parallel_pace(record));
    show_parallel_captured2(t);
}

void walk_release_from2(const SimulationRecord& record, int t) {
    note_element("walk_release_from2", t);
    show_parallel_released2(t);
    walk(SERVER2_RELEASE_WALK, RELEASED_CUSTOMER, parallel_pace(record));
}

void walk_arrival_to_queue(const SimulationRecord& record, int t) {
    note_element("walk_arrival_to_queue", t);
    con_printf("\033[%d;%dfArrival %d  ", ARRIVAL_LABEL_ROW, ARRIVAL_LABEL_COLUMN, t);
    walk(QUEUE_ARRIVAL_WALK, ARRIVING_CUSTOMER, parallel_pace(record));
}

void walk_queue_to1(const SimulationRecord& record, int t) {
    note_element("walk_queue_to1", t);
    walk(QUEUE_TO_SERVER1_WALK, ARRIVING_CUSTOMER, parallel_pace(record));
    show_captured1(t);
}

void walk_queue_to2(const SimulationRecord& record, int t) {
    note_element("walk_queue_to2", t);
    walk(QUEUE_TO_SERVER2_WALK, ARRIVING_CUSTOMER, parallel_pace(record));
    show_parallel_captured2(t);
}

void animate_parallel(const SimulationRecord& record) {
    // A refused run computed nothing to show.
    if (check_run(Model::parallel, record.inputs).check != RunCheck::passed) return;
    int last = 0;
    if (last_service_end(record, &last)) {
        for (int t = first_tick_shown(record); t <= last; t++) show_tick(record, t);
    }
}

}  // namespace waitline
