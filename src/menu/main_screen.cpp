// The fixed pictures of the main screen: the title banner and picture as texts, the stations.
#include "menu/main_screen.h"

#include "console/console.h"

namespace waitline {

namespace {

// Row 2: the banner around the title; it ends exactly at column 80, so the stream goes on
// at row 3 without a new line.
constexpr const char* TITLE_BANNER =
    "\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB2\xB0\xB0\xB0\xB0\xB0\xB1\xB1\xB1\xB1\xB2\xB0\xB0\xB0"
    "\xB1\xB1"
    "\xB2\xB0\xB0\xB1\xB2\xB0\xB1\xB2\033[7m    Waitline    \033[0m\xB2\xB1\xB0\xB2\xB1\xB0\xB0"
    "\xB2\xB1\xB1\xB0\xB0\xB0\xB2\xB1\xB1\xB1\xB1\xB0\xB0\xB0\xB0\xB0\xB2\xB1\xB1\xB1\xB1\xB1"
    "\xB1\xB1\xB1";

// Rows 3 to 25 of the title screen: the population on rows 4 to 6, station 1 on rows 13 to 15,
// the exit box on rows 20 to 23, the hint on row 24 and the bottom band on row 25 (which gets
// no new line, so the screen never scrolls).
constexpr const char* TITLE_PICTURE =
    "\t    \n"
    "\t    \x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\n"
    "\t    \x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\n"
    "\t    \x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t\t\t\t    \xEF\xEF\xEF\xEF\xEF\n"
    "\t\t\t\t    \xE8   \xE8\n"
    "\t\t\t\t    \xDF\xDF\xDF\xDF\xDF\n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t    \n"
    "\t\t\t                            "
    "\xDE\xDF\xDF\xB0\xB0\xB0\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"
    "\xDF\xDF\xDF\xDD\n"
    "\t\t\t                            \xDE                         \xDD\n"
    "\t\t\t                            \xDE                         \xDD\n"
    "\t\t\t                            "
    "\xDE\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDD\n"
    "\t\t\t\t     \x10 Highlight actions using the arrow keys \x11\n"
    "\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1"
    "\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1"
    "\xB2\xB0\xB0\xB0\xB1\xB1\xB2\xB0\xB0\xB1\xB2\xB0\xB1\xB2";

}  // namespace

void draw_block_rule() {
    for (int i = 0; i < SCREEN_COLS; i++) con_puts("\xDB");
}

void draw_station(int row, int col) {
    con_printf("\033[%d;%df\xEF\xEF\xEF\xEF\xEF", row, col);
    con_printf("\033[%d;%df\xE8   \xE8", row + 1, col);
    con_printf("\033[%d;%df\xDF\xDF\xDF\xDF\xDF", row + 2, col);
}

void draw_series_station() { draw_station(SERIES_STATION_ROW, SERIES_STATION_COL); }

void draw_parallel_station() { draw_station(PARALLEL_STATION_ROW, PARALLEL_STATION_COL); }

void draw_title_screen() {
    con_puts("\033[2J");
    draw_block_rule();
    con_puts(TITLE_BANNER);
    con_puts(TITLE_PICTURE);
}

}  // namespace waitline
