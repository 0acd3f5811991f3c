// The goodness-of-fit driver over every series of the three models, as a table of series.
#include "fit/fit_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "fit_screen.h"
#include "sim/record.h"

using namespace waitline;

namespace {

using fit_screen::show;
using fit_screen::shown_rows;

// Every series its own values, so the screens show which arrays they read: the stations'
// arrivals at 10, 20, ..., station 2's at 20, 40, ..., the parallel copy at 8, 16, ...; the
// parallel durations one and two above the entered ones.
SimulationRecord distinct_series() {
    // The entered series stay as initial_record sets them, and the derived ones are overwritten
    // below. Without this, a screen that read the wrong array could still show the expected
    // numbers.
    SimulationRecord record = initial_record();
    for (int i = 0; i < MAX_POPULATION; i++) {
        // Twice the entered arrivals, so customer 30 reaches station 2 at 600 and lambda there
        // reads 30/600, against 30/300 at the first station.
        record.station2.svr2_arrival[i] = static_cast<int16_t>(20 * (i + 1));
        record.parallel.arrival_mom[i] = static_cast<int16_t>(8 * (i + 1));
        // The offsets 1 and 2 keep the two parallel series apart from the entered durations and
        // from each other: an entered 3 appears as 4 for server 1, and an entered 10 as 12 for
        // server 2.
        record.parallel.delay_svr1[i] = static_cast<int16_t>(record.inputs.service_svr1[i] + 1);
        record.parallel.delay_svr_2[i] = static_cast<int16_t>(record.inputs.service_svr2[i] + 2);
    }
    return record;
}

// The rows double as a check of the array that was read: values run down the table nine to a
// column, so row 17 shows customers 3, 12, 21 and 30, row 22 shows 8, 17 and 26, and row 23 shows
// 9, 18 and 27.
struct SeriesCase {
    int16_t model;
    int16_t kind;
    const char* rows;  // rows 17 (caption), 22 (t or chi) and 23 (lambda)
};

// Arrival series show t in row 22 and service series show chi². Model 1 has no caption in row 17.
// For server 1 of model 3 the divisor is 10 + (240 - 8) = 242, while server 2 of the same model
// shows 240.
const SeriesCase SERIES_CASES[] = {
    {1, 1, R"(                                            ║30      120       210       300   ║
 t      = 29.790318                         ║80      170       260             ║
 lambda = 30/300                            ║90      180       270             ║)"},
    {1, 2, R"(                                              ║3       12      9       11      ║
 Chi²   = 4.2192                              ║22      9       11              ║
 lambda = 30/300                              ║3       9       9               ║)"},
    {2, 1, R"(         Arrival to First Server            ║30      120       210       300   ║
 t      = 29.790318                         ║80      170       260             ║
 lambda = 30/300                            ║90      180       270             ║)"},
    {2, 2, R"(       Service Duration - First Server        ║3       12      9       11      ║
 Chi²   = 4.2192                              ║22      9       11              ║
 lambda = 30/300                              ║3       9       9               ║)"},
    {2, 3, R"(         Arrival to Second Server           ║60      240       420       600   ║
 t      = 62.227238                         ║160     340       520             ║
 lambda = 30/600                            ║180     360       540             ║)"},
    {2, 4, R"(      Service Duration - Second Server        ║10      11      9       32      ║
 Chi²   = 103.89                              ║10      9       11              ║
 lambda = 30/600                              ║8       11      9               ║)"},
    {3, 1, R"(           Arrivals to Servers              ║24      96        168       240   ║
 t      = 23.826905                         ║64      136       208             ║
 lambda = 30/240                            ║72      144       216             ║)"},
    // Server 1's rate sums from the entered first arrival (10) over the copy's intervals.
    {3, 2, R"(         Service Duration - Server 1          ║4       13      10      12      ║
 Chi²   = 6.2384                              ║23      10      12              ║
 lambda = 30/242                              ║4       10      10              ║)"},
    {3, 3, R"(         Service Duration - Server 2          ║12      13      11      34      ║
 Chi²   = 114.67                              ║12      11      13              ║
 lambda = 30/240                              ║10      13      11              ║)"},
};

// One loop covers two kinds for model 1, four for model 2 and three for model 3. A new series
// needs its own row in the table and, in distinct_series, values that no other series has.
TEST(FitTests, EverySeriesShowsItsCaptionValuesAndRate) {
    for (const SeriesCase& c : SERIES_CASES) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " kind " << c.kind);
        const SimulationRecord record = distinct_series();
        ASSERT_EQ(show(record, c.model, c.kind), RunEnd::returned);
        EXPECT_EQ(shown_rows(17, 17) + "\n" + shown_rows(22, 23), c.rows);
    }
}

// Kind 1 draws the bars of the Poisson screen and kind 2 those of the exponential one, so both
// kinds of graph are covered.
TEST(FitTests, PrintedGraphsUseBlackSquaresAndNothingElseChanges) {
    for (int16_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        SimulationRecord record = initial_record();
        ASSERT_EQ(show(record, 1, kind, Printing::none), RunEnd::returned);
        std::string on_screen = shown_rows(1, 25);
        // Starting the console again discards the first screen, which is why its text was saved in
        // on_screen before this run.
        ASSERT_EQ(show(record, 1, kind, Printing::graphs), RunEnd::returned);
        std::string printed = shown_rows(1, 25);

        // Without a single face on the screen the replacement would do nothing, and the comparison
        // would pass without testing the bars.
        ASSERT_NE(on_screen.find("☺"), std::string::npos);
        // The search starts from the beginning each time and ends because the square put in
        // contains no face. The length replaced is that of the whole symbol in bytes, since it
        // takes several bytes in UTF-8.
        for (size_t at; (at = on_screen.find("☺")) != std::string::npos;)
            on_screen.replace(at, std::string("☺").size(), "■");
        EXPECT_EQ(printed, on_screen);
    }
}

// With an empty script the run can only end at the wait for a key, so script_ended proves that the
// screen asks for one.
TEST(FitTests, WaitsForAKeyAfterTheScreen) {
    SimulationRecord record = initial_record();
    EXPECT_EQ(show(record, 1, 2, Printing::none, ""), RunEnd::script_ended);
    // The lambda row must already stand when the script runs out, which shows that the wait comes
    // after the drawing.
    EXPECT_EQ(shown_rows(23, 23),
              " lambda = 30/300                              ║3       9       9               ║");
}

// Model 1 has only kinds 1 and 2, so 0 and 3 lie just outside on both sides. Because the script is
// empty, a normal return also proves that no key was requested.
TEST(FitTests, ASeriesTheModelDoesNotHaveShowsNothing) {
    for (int16_t kind : {0, 3}) {
        SimulationRecord record = initial_record();
        EXPECT_EQ(show(record, 1, kind, Printing::none, ""), RunEnd::returned)
            << "no key is waited for";
        // All 25 rows are empty, joined by 24 line breaks.
        EXPECT_EQ(shown_rows(1, 25), std::string(24, '\n'));
    }
}

// Zero takes part in both extremes: 3, 5, 9 has minimum 0 and -3, -2, -7 has maximum 0, while -4,
// 2, -1 spans zero and keeps its own ends. The exponential screens rely on this when their first
// class opens at 0.00 although the least duration is 3.
TEST(FitTests, MinAndMaxIncludeZero) {
    struct Case {
        int16_t values[3];
        int16_t min, max;
    };
    constexpr Case cases[] = {{{3, 5, 9}, 0, 9}, {{-4, 2, -1}, -4, 2}, {{-3, -2, -7}, -7, 0}};
    for (const Case& c : cases) {
        SimulationRecord record = initial_record();
        // The population must match the three entries of the case's array, because the series is
        // gathered over the population and a larger one would read past the end.
        record.inputs.population = 3;
        FitSeries s = gather_fit_series(record, c.values, record.inputs.arrival_time,
                                        record.inputs.arrival_time, Printing::none);
        EXPECT_EQ(s.min, c.min);
        EXPECT_EQ(s.max, c.max);
    }
}

}  // namespace
