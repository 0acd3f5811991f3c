// The goodness-of-fit driver: the series table of the three models, and the frame, caption and
// histogram drawing the two tests share.
#include "fit/fit_tests.h"

#include "console/console.h"
#include "fit/exponential_test.h"
#include "fit/poisson_test.h"
#include "prompts/report_keys.h"

namespace waitline {

namespace {

enum class Branch { poisson, exponential };

// The arrays of a run that a series or its rate is read from.
enum class RunArray {
    arrival_time,
    service_svr1,
    service_svr2,
    svr2_arrival,
    arrival_mom,
    delay_svr1,
    delay_svr_2,
};

const int16_t* run_array(const SimulationRecord& r, RunArray array) {
    switch (array) {
        case RunArray::arrival_time: return r.inputs.arrival_time;
        case RunArray::service_svr1: return r.inputs.service_svr1;
        case RunArray::service_svr2: return r.inputs.service_svr2;
        case RunArray::svr2_arrival: return r.station2.svr2_arrival;
        case RunArray::arrival_mom: return r.parallel.arrival_mom;
        case RunArray::delay_svr1: return r.parallel.delay_svr1;
        case RunArray::delay_svr_2: return r.parallel.delay_svr_2;
    }
    return r.inputs.arrival_time;
}

// The series of every report stage, in the order the reports ask for them.
struct SeriesRow {
    Model model;
    int16_t kind;
    RunArray series;
    RunArray rate;        // arrival stream whose rate the screen uses
    RunArray rate_start;  // the first term of the rate sum
    Branch branch;
    const char* caption;  // nullptr: no caption on row 17
    int16_t caption_column;
};

using A = RunArray;
// The parallel model's durations are its servers' working copies, which the menu refills from
// the entered ones before the parallel report.
constexpr SeriesRow SERIES_TABLE[] = {
    {Model::single, 1, A::arrival_time, A::arrival_time, A::arrival_time, Branch::poisson, nullptr,
     0},
    {Model::single, 2, A::service_svr1, A::arrival_time, A::arrival_time, Branch::exponential,
     nullptr, 0},
    {Model::series, 1, A::arrival_time, A::arrival_time, A::arrival_time, Branch::poisson,
     "\033[%d;%dfArrival to First Server", 10},
    {Model::series, 2, A::service_svr1, A::arrival_time, A::arrival_time, Branch::exponential,
     "\033[%d;%dfService Duration - First Server", 8},
    {Model::series, 3, A::svr2_arrival, A::svr2_arrival, A::svr2_arrival, Branch::poisson,
     "\033[%d;%dfArrival to Second Server", 10},
    {Model::series, 4, A::service_svr2, A::svr2_arrival, A::svr2_arrival, Branch::exponential,
     "\033[%d;%dfService Duration - Second Server", 7},
    {Model::parallel, 1, A::arrival_mom, A::arrival_mom, A::arrival_mom, Branch::poisson,
     "\033[%d;%dfArrivals to Servers", 12},
    // The sum for server 1 starts from the entered first arrival: the same value, as
    // arrival_mom is the run's copy of arrival_time.
    {Model::parallel, 2, A::delay_svr1, A::arrival_mom, A::arrival_time, Branch::exponential,
     "\033[%d;%dfService Duration - Server 1", 10},
    {Model::parallel, 3, A::delay_svr_2, A::arrival_mom, A::arrival_mom, Branch::exponential,
     "\033[%d;%dfService Duration - Server 2", 10},
};

constexpr int CAPTION_ROW = 17;

const SeriesRow* find_series_row(Model model, int16_t kind) {
    for (const SeriesRow& row : SERIES_TABLE)
        if (row.model == model && row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

FitSeries gather_fit_series(const SimulationRecord& record, const int16_t* series,
                            const int16_t* rate, const int16_t* rate_start, Printing printing) {
    FitSeries s{};
    s.symbol = printing == Printing::graphs ? SYMBOL_PRINTED : SYMBOL_SCREEN;
    s.count = customers_taking_part(record);
    for (int i = 0; i < s.count; i++) s.value[i] = series[i];

    // The stage's last arrival time, summed in 16 bits as first arrival plus the intervals.
    int16_t total = s.count > 0 ? rate_start[0] : 0;
    for (int i = 1; i < s.count; i++) total = static_cast<int16_t>(total + (rate[i] - rate[i - 1]));
    // No customers or a last arrival at 0 give no rate; the screens then show 0 for it.
    s.lambda_known = s.count > 0 && total != 0;
    s.lambda = s.lambda_known ? 1.0 / (static_cast<double>(total) / s.count) : 0.0;

    for (int i = 0; i < s.count; i++) {
        if (s.value[i] < s.min) s.min = s.value[i];
        if (s.value[i] > s.max) s.max = s.value[i];
    }
    return s;
}

void fit_tests(const SimulationRecord& record, Model model, int16_t kind, Printing printing) {
    const SeriesRow* row = find_series_row(model, kind);
    if (row == nullptr) return;
    con_printf("\033[2J");
    FitSeries series =
        gather_fit_series(record, run_array(record, row->series), run_array(record, row->rate),
                          run_array(record, row->rate_start), printing);
    if (row->caption != nullptr) con_printf(row->caption, CAPTION_ROW, row->caption_column);
    if (row->branch == Branch::poisson)
        poisson_test(series);
    else
        exponential_test(series);
    wait_any_key();
}

void draw_glyph(int row, int column, char glyph) {
    con_printf("\033[%d;%df%c", row, column, glyph);
}

namespace {

// Box-drawing glyphs of code page 437.
constexpr char RULE = '\xCD', BAR = '\xBA';
constexpr char TOP_LEFT = '\xC9', TOP_JOINT = '\xCB', TOP_RIGHT = '\xBB';
constexpr char LEFT_JOINT = '\xCC', CROSS = '\xCE', RIGHT_JOINT = '\xB9';
constexpr char BOTTOM_LEFT = '\xC8', BOTTOM_JOINT = '\xCA', BOTTOM_RIGHT = '\xBC';

constexpr int16_t BOX_RULE_ROWS[] = {12, 14, 24};
constexpr int BOX_TOP_ROW = 12, BOX_JOINT_ROW = 14, BOX_BOTTOM_ROW = 24, BOX_HEADING_ROW = 13;

}  // namespace

// Every glyph in the order the screens have always been drawn, the corners at column 1 first
// (the middle one is then written over by its joint).
void draw_fit_frame(const FitFrame& frame) {
    const int16_t top = frame.table_rule_rows[0];
    const int16_t middle = frame.table_rule_rows[1];
    const int16_t bottom = frame.table_rule_rows[2];
    const int16_t* bars = frame.table_bar_columns;
    for (const FrameText& text : frame.texts) con_printf(text.format, text.row, text.column);
    for (int column = 2; column <= SCREEN_COLS; column++)
        for (int16_t row : frame.table_rule_rows) draw_glyph(row, column, RULE);
    draw_glyph(top, bars[0], TOP_LEFT);
    draw_glyph(middle, bars[0], BOTTOM_LEFT);
    draw_glyph(bottom, bars[0], BOTTOM_LEFT);
    for (int row = top + 1; row < bottom; row++)
        for (int16_t column : frame.table_bar_columns) draw_glyph(row, column, BAR);
    for (int16_t column : {bars[2], bars[1], bars[3]}) {
        draw_glyph(top, column, TOP_JOINT);
        draw_glyph(bottom, column, BOTTOM_JOINT);
    }
    draw_glyph(top, bars[4], TOP_RIGHT);
    draw_glyph(bottom, bars[4], BOTTOM_RIGHT);
    draw_glyph(middle, bars[0], LEFT_JOINT);
    for (int16_t column : {bars[1], bars[2], bars[3]}) draw_glyph(middle, column, CROSS);
    draw_glyph(middle, bars[4], RIGHT_JOINT);

    const int16_t left = frame.box_left;
    for (int column = left; column <= SCREEN_COLS - 1; column++)
        for (int16_t row : BOX_RULE_ROWS) draw_glyph(row, column, RULE);
    for (int row = BOX_TOP_ROW; row <= BOX_BOTTOM_ROW; row++)
        for (int column : {int{left}, SCREEN_COLS}) draw_glyph(row, column, BAR);
    con_printf("\033[%d;%dfCurrent Values", BOX_HEADING_ROW, left + 1);
    draw_glyph(BOX_BOTTOM_ROW, left, BOTTOM_LEFT);
    draw_glyph(BOX_BOTTOM_ROW, SCREEN_COLS, BOTTOM_RIGHT);
    draw_glyph(BOX_TOP_ROW, left, TOP_LEFT);
    draw_glyph(BOX_TOP_ROW, SCREEN_COLS, TOP_RIGHT);
    draw_glyph(BOX_JOINT_ROW, left, LEFT_JOINT);
    draw_glyph(BOX_JOINT_ROW, SCREEN_COLS, RIGHT_JOINT);
}

void show_conditions_not_met(const char* what) {
    con_printf("\033[2J");
    draw_tilde_rule();
    con_printf("Conditions, for the chi-square test of %s, have not been met.\n", what);
    con_printf("Try increasing the population size or compressing the overall time frame.\n");
    con_printf("Press the space bar to continue.\n");
    draw_tilde_rule();
}

void draw_histogram_symbol(const FitSeries& series, int row, int column) {
    draw_glyph(row, column, series.symbol);
}

void draw_current_values(const FitSeries& series, const int16_t (&columns)[4]) {
    for (int i = 0; i < series.count; i++) {
        int row = 15 + i % 9;
        int column = columns[i / 9];
        if (i / 9 == 0)
            con_printf("\033[%d;%df%d ", row, column, series.value[i]);
        else
            con_printf("\033[%d;%df%d", row, column, series.value[i]);
    }
}

}  // namespace waitline
