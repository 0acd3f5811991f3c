// The Poisson test of one arrival stream: the period search, the counts per period, the
// chi-square figures and the histogram screen.
#include "fit/poisson_test.h"

#include <cmath>
#include <iterator>

#include "console/console.h"
#include "maths/factorial.h"
#include "prompts/report_keys.h"

namespace waitline {

namespace {

struct FrameText {
    int16_t row;
    int16_t column;
    const char* format;
};

constexpr FrameText POISSON_FRAME_TEXTS[] = {
    {13, 13, "\033[%d;%dfArrival Distribution"},
    {14, 21, "\033[%d;%df&"},
    {15, 7, "\033[%d;%dfChi-Square Goodness of Fit Test"},
    {16, 10, "\033[%d;%dffor Poisson Distribution"},
    {2, 2, "\033[%d;%dfArrivals"},
    {3, 2, "\033[%d;%dfPer Period"},
    {2, 13, "\033[%d;%dfNumber"},
    {3, 13, "\033[%d;%dfof Periods"},
    {2, 46, "\033[%d;%dfEvent"},
    {3, 46, "\033[%d;%dfProbability"},
    {2, 68, "\033[%d;%dfExpected"},
    {3, 68, "\033[%d;%df# of Periods"},
    {5, 3, "\033[%d;%df0 & 1"},
    {6, 3, "\033[%d;%df2"},
    {7, 3, "\033[%d;%df3"},
    {8, 3, "\033[%d;%df4"},
    {9, 3, "\033[%d;%df5+"},
};

constexpr int16_t TABLE_RULE_ROWS[] = {1, 4, 10};
constexpr int16_t TABLE_BAR_COLUMNS[] = {1, 12, 45, 67, 80};

constexpr FrameGlyph TABLE_CORNERS[] = {{1, 1, '\xC9'}, {4, 1, '\xC8'}, {10, 1, '\xC8'}};

constexpr FrameGlyph TABLE_JOINTS[] = {
    {1, 45, '\xCB'},  {10, 45, '\xCA'}, {1, 12, '\xCB'},  {10, 12, '\xCA'}, {1, 67, '\xCB'},
    {10, 67, '\xCA'}, {1, 80, '\xBB'},  {10, 80, '\xBC'}, {4, 1, '\xCC'},   {4, 12, '\xCE'},
    {4, 45, '\xCE'},  {4, 67, '\xCE'},  {4, 80, '\xB9'},
};

constexpr int16_t BOX_RULE_ROWS[] = {12, 14, 24};
constexpr int16_t BOX_BAR_COLUMNS[] = {45, 80};

constexpr FrameGlyph BOX_CORNERS[] = {
    {24, 45, '\xC8'}, {24, 80, '\xBC'}, {12, 45, '\xC9'},
    {12, 80, '\xBB'}, {14, 45, '\xCC'}, {14, 80, '\xB9'},
};

constexpr int16_t VALUE_COLUMNS[4] = {46, 54, 64, 74};

constexpr int CLASS_COUNT = 5;
constexpr int FIRST_CLASS_ROW = 5;
constexpr int HISTOGRAM_LENGTH = 19;

void draw_glyphs(const FrameGlyph* glyphs, int count) {
    for (int i = 0; i < count; i++) draw_glyph(glyphs[i].row, glyphs[i].column, glyphs[i].glyph);
}

}  // namespace

double poisson_pmf(double x, double m) {
    return std::pow(m, x) * std::exp(-m) / nearest_factorial(x);
}

double poisson_cdf(double k, double m) {
    double sum = 0.0;
    for (double x = k; x > -1; x = x - 1) sum = sum + poisson_pmf(x, m);
    return sum;
}

double search_poisson_period(double n, double lambda, double max_time) {
    double period;
    double growth;
    if (max_time > 1000)
        period = growth = max_time / 10000;
    else if (max_time > 100)
        period = growth = max_time / 1500;
    else
        period = growth = max_time / 150;

    int k = 0;
    while (k < 50) {
        double expected = n * poisson_pmf(4, lambda * period);
        if (expected > 4 && expected < 5) {
            // Close to the goal: creep on in fine steps for as long as the count stays in the band.
            growth = max_time > 100 ? max_time / 200000 : max_time / 20000;
            k = 47;
        }
        if (n * poisson_pmf(4, lambda * period) < 5) period = period + growth * period;
        if (period >= max_time) k = 100;
        k = k + 1;
    }
    return period;
}

PeriodTallies count_arrival_periods(const FitSeries& series, double period) {
    PeriodTallies tallies{};
    double lower = 0.0;
    while (lower < series.max) {
        double upper = lower + period;
        int arrivals = 0;
        for (int i = 0; i < series.count; i++)
            if (lower <= series.value[i] && series.value[i] < upper) arrivals++;
        tallies.periods_with[arrivals < 5 ? arrivals : 5]++;
        lower = upper;
    }
    return tallies;
}

void show_arrival_conditions_not_met() {
    con_printf("\033[2J");
    draw_tilde_rule();
    con_printf("Conditions, for the chi-square test of arrivals, have not been met.\n");
    con_printf("Try increasing the population size or compressing the overall time frame.\n");
    con_printf("Press the space bar to continue.\n");
    draw_tilde_rule();
}

void draw_poisson_frame() {
    for (const FrameText& text : POISSON_FRAME_TEXTS)
        con_printf(text.format, text.row, text.column);
    for (int column = 2; column <= 80; column++)
        for (int16_t row : TABLE_RULE_ROWS) draw_glyph(row, column, '\xCD');
    draw_glyphs(TABLE_CORNERS, std::size(TABLE_CORNERS));
    for (int row = 2; row <= 9; row++)
        for (int16_t column : TABLE_BAR_COLUMNS) draw_glyph(row, column, '\xBA');
    draw_glyphs(TABLE_JOINTS, std::size(TABLE_JOINTS));
    for (int column = 45; column <= 79; column++)
        for (int16_t row : BOX_RULE_ROWS) draw_glyph(row, column, '\xCD');
    for (int row = 12; row <= 24; row++)
        for (int16_t column : BOX_BAR_COLUMNS) draw_glyph(row, column, '\xBA');
    con_printf("\033[%d;%dfCurrent Values", 13, 46);
    draw_glyphs(BOX_CORNERS, std::size(BOX_CORNERS));
}

void poisson_test(const FitSeries& series) {
    const double n = series.count;
    const double max_time = series.max;
    const double period = search_poisson_period(n, series.lambda, max_time);
    const double m = series.lambda * period;
    if (n * poisson_pmf(4, m) < 5) {
        show_arrival_conditions_not_met();
        return;
    }
    const PeriodTallies tallies = count_arrival_periods(series, period);

    const double probability[CLASS_COUNT] = {poisson_pmf(0, m) + poisson_pmf(1, m),
                                             poisson_pmf(2, m), poisson_pmf(3, m),
                                             poisson_pmf(4, m), 1 - poisson_cdf(4, m)};
    const int16_t* t = tallies.periods_with;
    const int observed[CLASS_COUNT] = {t[0] + t[1], t[2], t[3], t[4], t[5]};

    draw_poisson_frame();
    for (int c = 0; c < CLASS_COUNT; c++)
        con_printf("\033[%d;%df%lf", FIRST_CLASS_ROW + c, 68, n * probability[c]);
    con_printf("\033[%d;%df%lf / %lf", 5, 46, poisson_pmf(0, m), poisson_pmf(1, m));
    for (int c = 1; c < CLASS_COUNT; c++)
        con_printf("\033[%d;%df%lf", FIRST_CLASS_ROW + c, 46, probability[c]);
    con_printf("\033[%d;%dflambda = %d/%d", 23, 2, series.count, series.max);
    con_printf("\033[%d;%dft      = %lf", 22, 2, period);

    for (int j = 1; j <= HISTOGRAM_LENGTH; j++)
        for (int c = 0; c < CLASS_COUNT; c++)
            if (observed[c] >= j) draw_histogram_symbol(series, FIRST_CLASS_ROW + c, 12 + j);

    double chi = 0.0;
    for (int c = 0; c < CLASS_COUNT; c++) {
        double expected = n * probability[c];
        chi = chi + std::pow(observed[c] - expected, 2) / expected;
    }
    con_printf("\033[%d;%dfChi\xfd   = %lf", 21, 2, chi);

    draw_current_values(series, VALUE_COLUMNS);
}

}  // namespace waitline
