// The exponential test of one series of durations: its classes, the chi-square figures and the
// histogram screen.
#include "fit/exponential_test.h"

#include <cmath>
#include <iterator>

#include "console/console.h"
#include "prompts/report_keys.h"

namespace waitline {

namespace {

struct FrameText {
    int16_t row;
    int16_t column;
    const char* format;
};

constexpr FrameText EXPONENTIAL_FRAME_TEXTS[] = {
    {13, 14, "\033[%d;%dfService Distribution"},
    {14, 23, "\033[%d;%df&"},
    {15, 8, "\033[%d;%dfChi-Square Goodness of Fit Test"},
    {16, 9, "\033[%d;%dffor Exponential Distribution"},
    {2, 2, "\033[%d;%dfClass"},
    {3, 2, "\033[%d;%dfRanges"},
    {2, 17, "\033[%d;%dfDistribution"},
    {3, 17, "\033[%d;%dfof combined classes"},
    {2, 48, "\033[%d;%dfObserved"},
    {3, 48, "\033[%d;%dfRate"},
    {2, 57, "\033[%d;%dfExpected Distribution"},
    {3, 57, "\033[%d;%dfof Combined Classes"},
};

constexpr int16_t TABLE_RULE_ROWS[] = {1, 4, 11};
constexpr int16_t TABLE_BAR_COLUMNS[] = {1, 16, 47, 56, 80};

constexpr FrameGlyph TABLE_CORNERS[] = {{1, 1, '\xC9'}, {4, 1, '\xC8'}, {11, 1, '\xC8'}};

constexpr FrameGlyph TABLE_JOINTS[] = {
    {1, 47, '\xCB'},  {11, 47, '\xCA'}, {1, 16, '\xCB'},  {11, 16, '\xCA'}, {1, 56, '\xCB'},
    {11, 56, '\xCA'}, {1, 80, '\xBB'},  {11, 80, '\xBC'}, {4, 1, '\xCC'},   {4, 16, '\xCE'},
    {4, 47, '\xCE'},  {4, 56, '\xCE'},  {4, 80, '\xB9'},
};

constexpr int16_t BOX_RULE_ROWS[] = {12, 14, 24};
constexpr int16_t BOX_BAR_COLUMNS[] = {47, 80};

constexpr FrameGlyph BOX_CORNERS[] = {
    {24, 47, '\xC8'}, {24, 80, '\xBC'}, {12, 47, '\xC9'},
    {12, 80, '\xBB'}, {14, 47, '\xCC'}, {14, 80, '\xB9'},
};

constexpr int16_t VALUE_COLUMNS[4] = {48, 56, 64, 72};

constexpr double CLASS_STEP = 1.0;
constexpr int MIN_CLASS_COUNT = 5;
constexpr double BELOW_MIN = 0.00001;
constexpr double MIN_SHARE = 0.001;
constexpr double MIN_EXPECTED = 0.00001;
constexpr int MAX_CLASSES = 20;
constexpr int MIN_DURATIONS = 10;
constexpr int CHI_ROW = 22;

void draw_glyphs(const FrameGlyph* glyphs, int count) {
    for (int i = 0; i < count; i++) draw_glyph(glyphs[i].row, glyphs[i].column, glyphs[i].glyph);
}

int count_durations(const FitSeries& series, double lower, double upper) {
    int count = 0;
    for (int i = 0; i < series.count; i++)
        if (lower < series.value[i] && series.value[i] <= upper) count++;
    return count;
}

double exponential_cdf(double lambda, double x) { return 1 - std::exp(-lambda * x); }

}  // namespace

void show_service_conditions_not_met() {
    con_printf("\033[2J");
    draw_tilde_rule();
    con_printf("Conditions, for the chi-square test of service times, have not been met.\n");
    con_printf("Try increasing the population size or compressing the overall time frame.\n");
    con_printf("Press the space bar to continue.\n");
    draw_tilde_rule();
}

void draw_exponential_frame() {
    for (const FrameText& text : EXPONENTIAL_FRAME_TEXTS)
        con_printf(text.format, text.row, text.column);
    for (int column = 2; column <= 80; column++)
        for (int16_t row : TABLE_RULE_ROWS) draw_glyph(row, column, '\xCD');
    draw_glyphs(TABLE_CORNERS, std::size(TABLE_CORNERS));
    for (int row = 2; row <= 10; row++)
        for (int16_t column : TABLE_BAR_COLUMNS) draw_glyph(row, column, '\xBA');
    draw_glyphs(TABLE_JOINTS, std::size(TABLE_JOINTS));
    for (int column = 47; column <= 79; column++)
        for (int16_t row : BOX_RULE_ROWS) draw_glyph(row, column, '\xCD');
    for (int row = 12; row <= 24; row++)
        for (int16_t column : BOX_BAR_COLUMNS) draw_glyph(row, column, '\xBA');
    con_printf("\033[%d;%dfCurrent Values", 13, 48);
    draw_glyphs(BOX_CORNERS, std::size(BOX_CORNERS));
}

void exponential_test(const FitSeries& series) {
    if (series.count < MIN_DURATIONS) {
        show_service_conditions_not_met();
        return;
    }
    const double n = series.count;
    const double min = series.min;
    const double max = series.max;
    double lower = 0.0;
    double upper = 0.0;
    double previous_lower = 0.0;
    int16_t c = 0;
    double chi = 0.0;
    double previous_term = 0.0;  // the previous class's part of chi, taken out on a join
    bool previous_is_first = false;

    for (int i = 0; i < MAX_CLASSES; i++) {
        previous_lower = lower;
        lower = upper;
        upper = lower + CLASS_STEP;
        if (i == 0) lower = min - BELOW_MIN;
        c = c + 1;
        int count = count_durations(series, lower, upper);
        while (count < MIN_CLASS_COUNT && upper < max) {
            upper = upper + CLASS_STEP;
            count = count_durations(series, lower, upper);
        }
        bool is_first = i == 0;
        if (count < MIN_CLASS_COUNT && upper == max && i > 0) {
            // Too few durations left: they join the previous class, written over its row. (A
            // first class reaching max holds every duration, so it never has one to join.)
            is_first = previous_is_first;
            lower = is_first ? min - BELOW_MIN : previous_lower;
            c = c - 1;
            count = count_durations(series, lower, upper);
            chi = chi - previous_term;
            // The joined class's figures may be shorter than those they replace.
            con_printf("\033[%d;%df\033[K", c + 4, 1);
        }
        if (is_first) lower = min;

        con_printf("\033[%d;%df%6.2lf %6.2lf", c + 4, 2, lower, upper);
        con_printf("\033[%d;%dflambda = %d/%1.0lf", 23, 2, series.count,
                   series.lambda_known ? n / series.lambda : 0.0);
        for (int j = 0; j < count; j++) draw_histogram_symbol(series, c + 4, 17 + j);

        const double share = count / n;
        double term = 0.0;
        if (!series.lambda_known) {
            // Without a rate no expected number can be worked out: 0 stands for it and chi.
            con_printf("\033[%d;%df%0.2g", c + 4, 48, share);
            con_printf("\033[%d;%df%1.5g", c + 4, 57, 0.0);
            con_printf("\033[%d;%df\033[K", CHI_ROW, 1);
            con_printf("\033[%d;%dfChi\xfd   = %1.5g", CHI_ROW, 2, 0.0);
        } else if (series.lambda > 0) {
            double expected =
                n * (exponential_cdf(series.lambda, upper) - exponential_cdf(series.lambda, lower));
            // Far below zero the distribution overflows: no expected number, 0 stands for it.
            if (!std::isfinite(expected)) expected = 0.0;
            if (share > MIN_SHARE && expected > MIN_EXPECTED) {
                term = std::pow(count - expected, 2) / expected;
                chi = chi + term;
            }
            con_printf("\033[%d;%df%0.2g", c + 4, 48, share);
            con_printf("\033[%d;%df%1.5g", c + 4, 57, expected);
            // Rewritten for every class: clear what a longer figure before left behind.
            con_printf("\033[%d;%df\033[K", CHI_ROW, 1);
            con_printf("\033[%d;%dfChi\xfd   = %1.5g", CHI_ROW, 2, chi);
        }
        previous_term = term;
        previous_is_first = is_first;

        if (lower >= max || upper >= max) break;
    }

    draw_exponential_frame();
    draw_current_values(series, VALUE_COLUMNS);
}

}  // namespace waitline
