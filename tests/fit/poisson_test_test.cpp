// The Poisson test: the demonstration's screen, the conditions not met, the counts per period
// and the period search.
#include "fit/poisson_test.h"

#include <gtest/gtest.h>

#include "fit_screen.h"
#include "sim/record.h"

using namespace waitline;

namespace {

using fit_screen::show;
using fit_screen::shown_rows;

// With t = 29.790318 the mean per period is 30/300 x t = 2.979, so P(0) = e^-2.979 = 0.050842, and
// each expected figure is 30 x the probability, 30 x 0.166845 = 5.005 for the class of 4. The time
// line to 300 takes 11 periods: the first holds 10 and 20, the next nine hold three arrivals each,
// and the last holds only 300. That gives the bars of 1, 1 and 9.
TEST(PoissonTest, DemonstrationArrivalsScreen) {
    SimulationRecord record = initial_record();
    ASSERT_EQ(show(record, 1, 1), RunEnd::returned);
    EXPECT_EQ(shown_rows(1, 25),
              R"(╔══════════╦════════════════════════════════╦═════════════════════╦════════════╗
║Arrivals  ║Number                          ║Event                ║Expected    ║
║Per Period║of Periods                      ║Probability          ║# of Periods║
╠══════════╬════════════════════════════════╬═════════════════════╬════════════╣
║ 0 & 1    ║☺                               ║0.050842 / 0.151460  ║6.069062    ║
║ 2        ║☺                               ║0.225602             ║6.768064    ║
║ 3        ║☺☺☺☺☺☺☺☺☺                       ║0.224025             ║6.720759    ║
║ 4        ║                                ║0.166845             ║5.005339    ║
║ 5+       ║                                ║0.181226             ║5.436775    ║
╚══════════╩════════════════════════════════╩═════════════════════╩════════════╝

                                            ╔══════════════════════════════════╗
            Arrival Distribution            ║Current Values                    ║
                    &                       ╠══════════════════════════════════╣
      Chi-Square Goodness of Fit Test       ║10      100       190       280   ║
         for Poisson Distribution           ║20      110       200       290   ║
                                            ║30      120       210       300   ║
                                            ║40      130       220             ║
                                            ║50      140       230             ║
                                            ║60      150       240             ║
 Chi²   = 20.364732                         ║70      160       250             ║
 t      = 29.790318                         ║80      170       260             ║
 lambda = 30/300                            ║90      180       270             ║
                                            ╚══════════════════════════════════╝
)");
    // The whole screen is plain text, so any row number returned here means a cell was left
    // reverse or blinking.
    EXPECT_EQ(fit_screen::rows_with_attributes(), "");
}

// A class with more periods than the bar has room for shows 19 symbols. The first customer
// arriving at 900 stretches the time line to 31 periods, most of them empty.
TEST(PoissonTest, LongBarStopsAtNineteenSymbols) {
    SimulationRecord record = initial_record();
    // The last customer still arrives at 300, so the rate stays 30/300 while the largest arrival
    // becomes 900. Nine periods hold three arrivals and the other 22 hold one or none, three more
    // than the 19 symbols the bar may show.
    record.inputs.arrival_time[0] = 900;
    ASSERT_EQ(show(record, 1, 1), RunEnd::returned);
    EXPECT_EQ(shown_rows(5, 9),
              R"(║ 0 & 1    ║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺             ║0.050361 / 0.150506  ║6.025992    ║
║ 2        ║                                ║0.224896             ║6.746878    ║
║ 3        ║☺☺☺☺☺☺☺☺☺                       ║0.224037             ║6.721107    ║
║ 4        ║                                ║0.167386             ║5.021575    ║
║ 5+       ║                                ║0.182815             ║5.484448    ║)");
}

// This differs from the message for service times only in its second row, and it too ends without
// a line break to match shown_rows.
constexpr const char* ARRIVALS_NOT_MET =
    R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
Conditions, for the chi-square test of arrivals, have not been met.
Try increasing the population size or compressing the overall time frame.
Press the space bar to continue.
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~)";

// Each case changes the initial record in at most two ways, the population and the arrivals, and
// names the model whose arrival screen is opened.
struct NotMetCase {
    const char* name;
    int16_t model;
    int16_t population;
    bool arrivals_at_zero;
};

// n x P(4) cannot reach 5 below 26 customers; without customers or with every arrival at 0
// there is no rate and no time line at all. The screen has its own clear: no caption.
constexpr NotMetCase NOT_MET_CASES[] = {
    {"population 25", 1, 25, false},
    {"population 25, series model", 2, 25, false},
    {"population 0", 1, 0, false},
    {"every arrival at 0", 1, 30, true},
};

TEST(PoissonTest, ConditionsNotMetScreen) {
    for (const NotMetCase& c : NOT_MET_CASES) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        // The limit follows from P(4), which is greatest at a mean of 4, where it is about 0.1954.
        // With 25 customers 25 x 0.1954 = 4.88 stays below 5 for every period length, while 26 x
        // 0.1954 = 5.08 can reach it.
        record.inputs.population = c.population;
        // Every entry is cleared, not just the last, so both the rate's divisor and the largest
        // arrival are 0.
        if (c.arrivals_at_zero)
            for (int16_t& t : record.inputs.arrival_time) t = 0;
        ASSERT_EQ(show(record, c.model, 1), RunEnd::returned);
        // Kind 1 must bring up the arrivals message in both models tested, and the rows below must
        // stay empty, so nothing of the tables may have been left behind.
        EXPECT_EQ(shown_rows(1, 5), ARRIVALS_NOT_MET);
        EXPECT_EQ(shown_rows(6, 25), std::string(19, '\n')) << "nothing else on the screen";
    }
}

// The input of a direct call to the counting function, without a console or a record. Only the
// first count entries of values are used; the rest are filler zeros and not arrivals at 0.
struct PeriodCase {
    const char* name;
    int16_t values[6];
    int16_t count;
    double period;
    int16_t expected[6];  // periods holding 0, 1, 2, 3, 4, 5 or more arrivals
};

// For 4, 4, 4, 8 with period 5, [0, 5) holds three arrivals and [5, 10) one. For 1 and 30 with
// period 10 there are three periods: the first holds one arrival and the other two none, since 30
// lies on the end of the last. Six arrivals in a single period go into the last class.
constexpr PeriodCase PERIOD_CASES[] = {
    // [0, 5) and [5, 10); the arrival at 10 lies on the end of the last and is not counted.
    {"upper bounds are exclusive", {0, 5, 10}, 3, 5.0, {0, 2, 0, 0, 0, 0}},
    {"equal arrivals share a period", {4, 4, 4, 8}, 4, 5.0, {0, 1, 0, 1, 0, 0}},
    {"five and more in one class", {1, 1, 1, 1, 1, 2}, 6, 10.0, {0, 0, 0, 0, 0, 1}},
    {"empty periods count as 0", {1, 30}, 2, 10.0, {2, 1, 0, 0, 0, 0}},
};

TEST(PoissonTest, CountsArrivalsPerPeriod) {
    for (const PeriodCase& c : PERIOD_CASES) {
        SCOPED_TRACE(c.name);
        // The braces set every field to zero, which the loop below needs: max starts from 0 and is
        // only ever raised.
        FitSeries series{};
        series.count = c.count;
        for (int i = 0; i < c.count; i++) {
            series.value[i] = c.values[i];
            // The series is built by hand here, so max has to be kept up to date as the end of the
            // time line: 8 with period 5 needs two periods.
            if (c.values[i] > series.max) series.max = c.values[i];
        }
        PeriodTallies tallies = count_arrival_periods(series, c.period);
        // Index 5 collects periods with five or more arrivals. The index is added to the message
        // so a failure tells which class is wrong.
        for (int k = 0; k < 6; k++) EXPECT_EQ(tallies.periods_with[k], c.expected[k]) << k;
    }
}

// The period found is seen only through the screen, as the t line in row 22, along with the counts
// and probabilities that depend on it.
struct SearchCase {
    const char* name;
    // Zero is a marker for squares and not a spacing. Squares give uneven gaps that end at 30 x 30
    // = 900, while steps 1 and 100 end at 30 and 3000.
    int16_t step;      // arrival i + 1 at step x (i + 1), or at (i + 1) squared when 0
    const char* rows;  // rows 5 to 9, then 21 to 23
};

// The search starts from a step that depends on the length of the time line (up to 100, up to
// 1000, beyond), so each range ends on its own period, counts and chi.
const SearchCase SEARCH_CASES[] = {
    {"time line of 30", 1,
     R"(║ 0 & 1    ║☺                               ║0.050864 / 0.151504  ║6.071035    ║
║ 2        ║☺                               ║0.225634             ║6.769030    ║
║ 3        ║☺☺☺☺☺☺☺☺☺                       ║0.224025             ║6.720739    ║
║ 4        ║                                ║0.166820             ║5.004594    ║
║ 5+       ║                                ║0.181153             ║5.434603    ║
 Chi²   = 20.364695                         ║7       16        25              ║
 t      = 2.978598                          ║8       17        26              ║
 lambda = 30/30                             ║9       18        27              ║)"},
    {"time line of 900, uneven arrivals", 0,
     R"(║ 0 & 1    ║☺                               ║0.029646 / 0.104307  ║4.018571    ║
║ 2        ║☺☺☺                             ║0.183498             ║5.504945    ║
║ 3        ║☺☺☺                             ║0.215209             ║6.456268    ║
║ 4        ║☺                               ║0.189300             ║5.678993    ║
║ 5+       ║☺                               ║0.278041             ║8.341222    ║
 Chi²   = 15.573707                         ║49      256       625             ║
 t      = 105.553116                        ║64      289       676             ║
 lambda = 30/900                            ║81      324       729             ║)"},
    {"time line of 3000", 100,
     R"(║ 0 & 1    ║                                ║0.049333 / 0.148452  ║5.933548    ║
║ 2        ║                                ║0.223357             ║6.700710    ║
║ 3        ║☺☺☺☺☺☺☺☺☺☺                      ║0.224039             ║6.721161    ║
║ 4        ║                                ║0.168542             ║5.056255    ║
║ 5+       ║                                ║0.186278             ║5.588327    ║
 Chi²   = 24.878383                         ║700     1600      2500            ║
 t      = 300.915576                        ║800     1700      2600            ║
 lambda = 30/3000                           ║900     1800      2700            ║)"},
};

// The counts can be checked by hand from t. For the squares t = 105.55, so the first period takes
// 1 to 100, ten arrivals, the second 121 to 196, four arrivals, and the ninth only 900. With step
// 100 and t = 300.92 each of the ten periods holds three arrivals, which leaves the other classes
// empty.
TEST(PoissonTest, PeriodSearchStartsFromTheLengthOfTheTimeLine) {
    for (const SearchCase& c : SEARCH_CASES) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        for (int i = 0; i < MAX_POPULATION; i++) {
            int k = i + 1;
            // The expression is computed as int, so the cast is needed to store it as int16_t; the
            // largest arrival of the 30 customers, 3000, fits easily.
            record.inputs.arrival_time[i] = static_cast<int16_t>(c.step > 0 ? c.step * k : k * k);
        }
        ASSERT_EQ(show(record, 1, 1), RunEnd::returned);
        // Rows 5 to 9 are the five classes, and rows 21 to 23 hold chi², t and lambda; the break
        // between the blocks is added because shown_rows leaves it out.
        EXPECT_EQ(shown_rows(5, 9) + "\n" + shown_rows(21, 23), c.rows);
    }
}

}  // namespace
