// The pieces every animation is built from: clock, counters, queue column, in-service mark and
// the walks along the path tables, paced by repeated writes. Reads anim_speed and the
// timetable asked about of the record given; writes nothing of it. Each element tells
// anim/element_observer.h (for tests) that it starts.
#pragma once

#include <cstdint>

#include "anim/paths.h"
#include "sim/record.h"

namespace waitline {

// Fixed places on the main screen (row, column).
constexpr int CLOCK_ROW = 18, CLOCK_COLUMN = 37;
constexpr int ARRIVAL_LABEL_ROW = 10, ARRIVAL_LABEL_COLUMN = 15;
constexpr int CAPTURED_ROW = 16, RELEASED_ROW = 17;
constexpr int STATION1_LABEL_COLUMN = 37, STATION2_LABEL_COLUMN = 60;
constexpr int IN_SERVICE_ROW = 14;
constexpr int STATION1_IN_SERVICE_COLUMN = 39, STATION2_IN_SERVICE_COLUMN = 62;
constexpr int STATION1_QUEUE_COLUMN = 36, STATION2_QUEUE_COLUMN = 59;
constexpr int QUEUE_TOP_ROW = 4, QUEUE_BOTTOM_ROW = 12, QUEUE_LABEL_ROW = 10;

// A customer waiting or in service: the blinking white face.
constexpr const char* BLINKING_CUSTOMER = "\033[5m\x01\033[0m";
constexpr const char* ARRIVING_CUSTOMER = "\x01";
constexpr const char* RELEASED_CUSTOMER = "\x02";

// "Clock Time %d  " at the clock's place, `count` times (the tick's pace).
void show_clock(int t, int count);
// Whether a service of the timetable (begin, end) of the customers taking part covers the
// tick: begin <= t < end. The in-service marks of every model show it.
bool busy_at(const SimulationRecord& record, const int16_t* begin, const int16_t* end, int t);
// The blinking customer at (row, column) when busy, a space otherwise; once.
void show_in_service(int row, int column, bool busy);
// Clears the queue column (rows 4 to 12), draws up to nine waiting figures bottom-up from
// row 12 and labels the column with the full size at (10, column + 1).
void show_queue(int size, int column);

// "<label> %d   " at (row, column): a counter beside a station, told to the observer as
// `element` with its tick.
void show_counter(const char* element, const char* label, int row, int column, int t);
// The counters beside the stations; t is the tick of the event.
void show_captured1(int t);
void show_released1(int t);
void show_captured2(int t);
void show_released2(int t);

// Trail pass then erase pass along a path: the glyph, then a space, `repeats` times at each
// point in walking order. Nothing is written when repeats is 0 or less.
void walk(WalkPath path, const char* glyph, int repeats);

// "Arrival %d  ", then the arrival path with the white face, anim_speed times per point.
void walk_arrival(const SimulationRecord& record, int t);
// The station-1 release counter, then the release path with the black face, anim_speed times
// per point (single server, and server 1 of the parallel model).
void walk_release1(const SimulationRecord& record, int t);
// Series model: the station-1 release counter, then the transfer walk. The observer is told
// walk_release1, the element it is for the series.
void walk_release1_to_station2(const SimulationRecord& record, int t);
// Series model: the transfer path with the black face, 2 x anim_speed times per point.
void walk_transfer(const SimulationRecord& record);
// The station-2 release counter, then the station-2 release path, 2 x anim_speed per point.
void walk_release2(const SimulationRecord& record, int t);

}  // namespace waitline
