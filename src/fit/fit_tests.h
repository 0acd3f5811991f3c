// Goodness-of-fit driver: one chi-square screen for one series of the last run, Poisson for an
// arrival stream, exponential for a server's durations. Only reads the simulation record it is
// given (the first `population` elements of the series and rate arrays); keeps nothing between
// calls.
#pragma once

#include <cstdint>
#include <span>

#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

// The series of one screen, as the driver hands it to its two branches.
struct FitSeries {
    int16_t value[MAX_POPULATION];  // working copy of the first `count` values
    int16_t count;                  // n, the population
    double lambda;                  // arrivals per time unit of the stage's arrival stream
    bool lambda_known;              // false when the stream gives no rate (n or last arrival 0)
    int16_t min;                    // smaller of 0 and the least value
    int16_t max;                    // larger of 0 and the greatest value
    char symbol;                    // histogram glyph chosen by the printing answer
};

// Histogram glyphs: smiling faces on the screen, black squares for print-outs.
constexpr char SYMBOL_SCREEN = '\x01';
constexpr char SYMBOL_PRINTED = '\xfe';
// The printing answer of the graphs question, handed to every screen.
enum class Printing : int16_t {
    graphs,  // the graphs will be printed: black squares
    none,    // they will not: smiling faces
};

// Shows the screen of series `kind` of service model `model` and waits for a key. `printing`
// is Printing::graphs (black squares) or Printing::none (smiling faces). A pair
// (model, kind) that names no series shows nothing and returns at once.
void fit_tests(const SimulationRecord& record, Model model, int16_t kind, Printing printing);

// Builds the series record of one stage from the record: the first `population` values of
// `series`, the rate over `rate` (its sum starting from `rate_start[0]`), min and max.
FitSeries gather_fit_series(const SimulationRecord& record, const int16_t* series,
                            const int16_t* rate, const int16_t* rate_start, Printing printing);

// One glyph at (row, column): by "\033[%d;%df" followed by the glyph.
void draw_glyph(int row, int column, char glyph);

// One text of a frame: `format` takes (row, column) for its cursor position.
struct FrameText {
    int16_t row;
    int16_t column;
    const char* format;
};

// The frame of a test screen: its texts, the double-lined table above (three rules along
// columns 2 to 80, five bars between them, the corners and joints where they meet) and the
// "Current Values" box of rows 12 to 24 from `box_left` to column 80.
struct FitFrame {
    std::span<const FrameText> texts;
    int16_t table_rule_rows[3];    // top, below the headings, bottom
    int16_t table_bar_columns[5];  // left to right; the first is column 1, the last column 80
    int16_t box_left;
};
void draw_fit_frame(const FitFrame& frame);

// The screen a test shows instead of its table when too few values fit its classes; `what`
// is "arrivals" or "service times".
void show_conditions_not_met(const char* what);
// One histogram symbol at (row, column), one output call per symbol.
void draw_histogram_symbol(const FitSeries& series, int row, int column);

// The "Current Values" box contents: value i at row 15 + i mod 9, in the column of i div 9.
void draw_current_values(const FitSeries& series, const int16_t (&columns)[4]);

}  // namespace waitline
