// The Poisson test of one arrival stream: the period search, the counts per period, the
// chi-square figures and the histogram screen.
#include "fit/poisson_test.h"

#include <cmath>

#include "console/console.h"
#include "maths/factorial.h"

namespace waitline {

namespace {

// The class labels at the end stand on rows 5 to 9, the rows that poisson_test reaches as
// FIRST_CLASS_ROW + c, so moving one means moving the other.
constexpr FrameText FRAME_TEXTS[] = {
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

constexpr FitFrame POISSON_FRAME = {
    .texts = FRAME_TEXTS,
    .table_rule_rows = {1, 4, 10},
    .table_bar_columns = {1, 12, 45, 67, 80},
    .box_left = 45,
};

constexpr int16_t VALUE_COLUMNS[4] = {46, 54, 64, 74};

// Six tallies fold into five classes: 0 and 1 arrivals share the first, and 5 or more share the
// last.
constexpr int CLASS_COUNT = 5;
constexpr int FIRST_CLASS_ROW = 5;
constexpr int HISTOGRAM_LENGTH = 19;

}  // namespace

double poisson_pmf(double x, double m) {
    return std::pow(m, x) * std::exp(-m) / nearest_factorial(x);
}

double poisson_cdf(double k, double m) {
    double sum = 0.0;
    // Adds from x = k down to x = 0; k = 4 gives five terms, and a k of -1 or less gives 0.
    for (double x = k; x > -1; x = x - 1) sum = sum + poisson_pmf(x, m);
    return sum;
}

double search_poisson_period(double n, double lambda, double max_time) {
    double period;
    double growth;
    // The value serves both as the first period and as its relative growth per pass. With max_time
    // = 300 both are 300 / 1500 = 0.2, so the next period is 0.2 + 0.2 x 0.2 = 0.24.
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
            // The step at the end of the pass makes this 48, so the loop cannot run out while the
            // count stays between 4 and 5. Once it leaves the band, two more passes end the
            // search.
            k = 47;
        }
        if (n * poisson_pmf(4, lambda * period) < 5) period = period + growth * period;
        // Must come after the band check, so that 100 overrides its 47 and the search also ends
        // when the count never leaves the band.
        if (period >= max_time) k = 100;
        k = k + 1;
    }
    return period;
}

PeriodTallies count_arrival_periods(const FitSeries& series, double period) {
    PeriodTallies tallies{};
    double lower = 0.0;
    // The last period may reach past the end: with max = 30 and a period of 7 the starts are 0, 7,
    // 14, 21 and 28. The period must be above 0, or lower would never advance.
    while (lower < series.max) {
        double upper = lower + period;
        int arrivals = 0;
        // The lower bound belongs to the period and the upper one does not, so an arrival on a
        // border is counted once, in the later period.
        for (int i = 0; i < series.count; i++)
            if (lower <= series.value[i] && series.value[i] < upper) arrivals++;
        tallies.periods_with[arrivals < 5 ? arrivals : 5]++;
        lower = upper;
    }
    return tallies;
}

void poisson_test(const FitSeries& series) {
    const double n = series.count;
    const double max_time = series.max;
    const double period = search_poisson_period(n, series.lambda, max_time);
    const double m = series.lambda * period;
    // P(4) is largest at m = 4, about 0.195, so n x P(4) can reach 5 only from n = 26 on; 25 gives
    // at most about 4.88.
    if (n * poisson_pmf(4, m) < 5) {
        show_conditions_not_met("arrivals");
        return;
    }
    const PeriodTallies tallies = count_arrival_periods(series, period);

    // The last class takes all that the other four leave, so the five probabilities add up to 1.
    // The order must match observed below.
    const double probability[CLASS_COUNT] = {poisson_pmf(0, m) + poisson_pmf(1, m),
                                             poisson_pmf(2, m), poisson_pmf(3, m),
                                             poisson_pmf(4, m), 1 - poisson_cdf(4, m)};
    const int16_t* t = tallies.periods_with;
    const int observed[CLASS_COUNT] = {t[0] + t[1], t[2], t[3], t[4], t[5]};

    draw_fit_frame(POISSON_FRAME);
    for (int c = 0; c < CLASS_COUNT; c++)
        con_printf("\033[%d;%df%lf", FIRST_CLASS_ROW + c, 68, n * probability[c]);
    con_printf("\033[%d;%df%lf / %lf", 5, 46, poisson_pmf(0, m), poisson_pmf(1, m));
    for (int c = 1; c < CLASS_COUNT; c++)
        con_printf("\033[%d;%df%lf", FIRST_CLASS_ROW + c, 46, probability[c]);
    con_printf("\033[%d;%dflambda = %d/%d", 23, 2, series.count, series.max);
    con_printf("\033[%d;%dft      = %lf", 22, 2, period);

    // Draws column by column across all classes. A class with 3 periods fills columns 13 to 15;
    // one with more than 19 stops at column 31.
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
