// The animation elements over the main screen.
#include "anim/elements.h"

#include "anim/element_observer.h"
#include "console/console.h"
#include "sim/record.h"

namespace waitline {

namespace {

// Draws the replay's elements by writing cursor positions and characters straight over the main
// screen. Pace comes from repetition, not from a timer: a walk writes each point anim_speed times,
// or twice that on the transfer and station-2 release paths. A larger element calls smaller ones,
// so the observer hears the outer name before the inner. No picture is remembered here, so each
// element must itself overwrite or erase what it drew before.
int single_pace(const SimulationRecord& record) { return record.inputs.anim_speed; }
int double_pace(const SimulationRecord& record) { return 2 * record.inputs.anim_speed; }

}  // namespace

void show_clock(int t, int count) {
    note_element("show_clock", t);
    con_repeat(count, "\033[%d;%dfClock Time %d  ", CLOCK_ROW, CLOCK_COLUMN, t);
}

void show_in_service(int row, int column, bool busy) {
    note_element("show_in_service", busy, column);
    if (busy) {
        con_printf("\033[%d;%df%s", row, column, BLINKING_CUSTOMER);
    } else {
        con_printf("\033[%d;%df ", row, column);
    }
}

bool busy_at(const SimulationRecord& record, const int16_t* begin, const int16_t* end, int t) {
    const int n = customers_taking_part(record);
    for (int k = 0; k < n; k++) {
        // The end tick is already free: a service from 3 to 5 covers 3 and 4, and one with equal
        // begin and end covers no tick.
        if (begin[k] <= t && t < end[k]) return true;
    }
    return false;
}

void show_queue(int size, int column) {
    note_element("show_queue", size, column);
    for (int row = QUEUE_TOP_ROW; row <= QUEUE_BOTTOM_ROW; row++)
        con_printf("\033[%d;%df ", row, column);
    // Rows 4 to 12 hold 12 - 4 + 1 = 9 figures; a queue of 11 draws nine, while the label still
    // says 11.
    const int figures_max = QUEUE_BOTTOM_ROW - QUEUE_TOP_ROW + 1;
    const int figures = size > figures_max ? figures_max : size;
    for (int k = 0; k < figures; k++)
        con_printf("\033[%d;%df%s", QUEUE_BOTTOM_ROW - k, column, BLINKING_CUSTOMER);
    // The trailing blanks wipe the digit left over when the size drops from 10 to 9.
    con_printf("\033[%d;%dfQueue = %d  ", QUEUE_LABEL_ROW, column + 1, size);
}

void show_counter(const char* element, const char* label, int row, int column, int t) {
    note_element(element, t);
    con_printf("\033[%d;%df%s %d   ", row, column, label, t);
}

void show_captured1(int t) {
    show_counter("show_captured1", "Captured", CAPTURED_ROW, STATION1_LABEL_COLUMN, t);
}

void show_released1(int t) {
    show_counter("show_released1", "Released", RELEASED_ROW, STATION1_LABEL_COLUMN, t);
}

void show_captured2(int t) {
    show_counter("show_captured2", "Captured", CAPTURED_ROW, STATION2_LABEL_COLUMN, t);
}

void show_released2(int t) {
    show_counter("show_released2", "Released", RELEASED_ROW, STATION2_LABEL_COLUMN, t);
}

void walk(WalkPath path, const char* glyph, int repeats) {
    if (repeats <= 0) return;
    // The whole trail is laid before any of it is erased, so the path stands complete for a
    // moment. Points are stored column first, but the escape sequence takes the row first.
    for (int k = 0; k < path.count; k++)
        con_repeat(repeats, "\033[%d;%df%s", path.points[k].row, path.points[k].column, glyph);
    for (int k = 0; k < path.count; k++)
        con_repeat(repeats, "\033[%d;%df ", path.points[k].row, path.points[k].column);
}

void walk_arrival(const SimulationRecord& record, int t) {
    note_element("walk_arrival", t);
    con_printf("\033[%d;%dfArrival %d  ", ARRIVAL_LABEL_ROW, ARRIVAL_LABEL_COLUMN, t);
    walk(ARRIVAL_WALK, ARRIVING_CUSTOMER, single_pace(record));
}

void walk_release1(const SimulationRecord& record, int t) {
    note_element("walk_release1", t);
    show_released1(t);
    walk(RELEASE_WALK, RELEASED_CUSTOMER, single_pace(record));
}

void walk_release1_to_station2(const SimulationRecord& record, int t) {
    // The observer hears walk_release1, then show_released1, then walk_transfer, the last with 0
    // because no tick is handed on to it.
    note_element("walk_release1", t);
    show_released1(t);
    walk_transfer(record);
}

void walk_transfer(const SimulationRecord& record) {
    note_element("walk_transfer", 0);
    walk(TRANSFER_WALK, RELEASED_CUSTOMER, double_pace(record));
}

void walk_release2(const SimulationRecord& record, int t) {
    note_element("walk_release2", t);
    show_released2(t);
    walk(STATION2_RELEASE_WALK, RELEASED_CUSTOMER, double_pace(record));
}

}  // namespace waitline
