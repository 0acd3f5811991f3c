// The fixed pictures of the main screen: the block rule, the service stations and the title
// screen with its population, station 1 and exit box. Only draws; reads and writes nothing of
// the simulation record.
#pragma once

namespace waitline {

// Top-left corners of the station pictures.
constexpr int SERIES_STATION_ROW = 13, SERIES_STATION_COL = 60;
constexpr int PARALLEL_STATION_ROW = 19, PARALLEL_STATION_COL = 37;

// 80 full blocks from the cursor: from column 1 it fills the row and leaves the cursor at
// column 1 of the next row.
void draw_block_rule();

// A station picture, three rows of five columns, top-left corner at (row, col).
void draw_station(int row, int col);
// The second station of the series model, at (13, 60).
void draw_series_station();
// The second station of the parallel model, at (19, 37).
void draw_parallel_station();

// Clears the screen and writes the title screen as one stream from (1, 1).
void draw_title_screen();

}  // namespace waitline
