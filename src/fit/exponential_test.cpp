// The exponential test of one series of durations: its classes, the chi-square figures and the
// histogram screen.
#include "fit/exponential_test.h"

#include <cmath>

#include "console/console.h"

namespace waitline {

namespace {

constexpr FrameText FRAME_TEXTS[] = {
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

constexpr FitFrame EXPONENTIAL_FRAME = {
    .texts = FRAME_TEXTS,
    .table_rule_rows = {1, 4, 11},
    .table_bar_columns = {1, 16, 47, 56, 80},
    .box_left = 47,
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

int count_durations(const FitSeries& series, double lower, double upper) {
    int count = 0;
    for (int i = 0; i < series.count; i++)
        if (lower < series.value[i] && series.value[i] <= upper) count++;
    return count;
}

double exponential_cdf(double lambda, double x) { return 1 - std::exp(-lambda * x); }

}  // namespace

void exponential_test(const FitSeries& series) {
    if (series.count < MIN_DURATIONS) {
        show_conditions_not_met("service times");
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

    draw_fit_frame(EXPONENTIAL_FRAME);
    draw_current_values(series, VALUE_COLUMNS);
}

}  // namespace waitline
