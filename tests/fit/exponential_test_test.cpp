// The exponential test: the demonstration's screen, the conditions not met, and the classes.
#include "fit/exponential_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fit_screen.h"
#include "sim/record.h"

using namespace waitline;

namespace {

using fit_screen::show;
using fit_screen::shown_rows;

// Classes include their upper bound: 8 durations go up to 3, 10 lie in (3, 9], 5 in (9, 11] and 7
// in (11, 43]. The rate column is count / 30, and the expected column is 30 x (e^(-0.1 x lower) -
// e^(-0.1 x upper)), which gives 7.7755 for 0 to 3. Chi² adds (observed - expected)² / expected:
// about 0.0066 for the first two classes, 3.518 for the third and 0.694 for the last make 4.2192.
TEST(ExponentialTest, DemonstrationDurationsOfServerOneScreen) {
    // Kind 2 of model 1 selects the service durations. ASSERT stops the test if the run does not
    // return normally, because the rows read afterwards would then not be those of a completed
    // screen.
    SimulationRecord record = initial_record();
    ASSERT_EQ(show(record, 1, 2), RunEnd::returned);
    // The chi line is rewritten for every class; the figure of an earlier class (0.0065535)
    // is longer than the final one and must leave nothing behind.
    EXPECT_EQ(shown_rows(1, 25),
              R"(╔══════════════╦══════════════════════════════╦════════╦═══════════════════════╗
║Class         ║Distribution                  ║Observed║Expected Distribution  ║
║Ranges        ║of combined classes           ║Rate    ║of Combined Classes    ║
╠══════════════╬══════════════════════════════╬════════╬═══════════════════════╣
║  0.00   3.00 ║☺☺☺☺☺☺☺☺                      ║0.27    ║7.7755                 ║
║  3.00   9.00 ║☺☺☺☺☺☺☺☺☺☺                    ║0.33    ║10.027                 ║
║  9.00  11.00 ║☺☺☺☺☺                         ║0.17    ║2.211                  ║
║ 11.00  43.00 ║☺☺☺☺☺☺☺                       ║0.23    ║9.5791                 ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
╚══════════════╩══════════════════════════════╩════════╩═══════════════════════╝
                                              ╔════════════════════════════════╗
             Service Distribution             ║Current Values                  ║
                      &                       ╠════════════════════════════════╣
       Chi-Square Goodness of Fit Test        ║3       3       9       11      ║
        for Exponential Distribution          ║12      12      9       9       ║
                                              ║3       12      9       11      ║
                                              ║43      3       11              ║
                                              ║12      3       9               ║
                                              ║18      3       11              ║
                                              ║3       8       9               ║
 Chi²   = 4.2192                              ║22      9       11              ║
 lambda = 30/300                              ║3       9       9               ║
                                              ╚════════════════════════════════╝
)");
    // The helper returns the numbers of the rows that hold a marked cell, so an empty string means
    // all 25 rows are plain and a failure names the offending rows.
    EXPECT_EQ(fit_screen::rows_with_attributes(), "");
}

// The text has no line break at its end because shown_rows puts one only between rows; adding one
// would make the comparison with rows 1 to 5 fail.
constexpr const char* SERVICE_NOT_MET =
    R"(~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
Conditions, for the chi-square test of service times, have not been met.
Try increasing the population size or compressing the overall time frame.
Press the space bar to continue.
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~)";

// Nine durations are the last count refused; the other side of the limit is the case of ten
// durations in CLASS_CASES, which must run the test. Change both together if the limit moves.
TEST(ExponentialTest, ConditionsNotMetBelowTenDurations) {
    struct Case {
        int16_t model, kind, population;
    };
    // Kinds are numbered separately in each model: service times are kind 2 in model 1, kind 4 at
    // the second station of model 2 and kind 3 for server 2 of model 3. The last case covers a run
    // without customers.
    constexpr Case cases[] = {{1, 2, 9}, {2, 4, 9}, {3, 3, 9}, {1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.model << "/" << c.kind << " population " << c.population);
        SimulationRecord record = initial_record();
        // Only the population is lowered; the arrays keep their initial values, so the message
        // must come from the number of durations and not from what they hold.
        record.inputs.population = c.population;
        ASSERT_EQ(show(record, c.model, c.kind), RunEnd::returned);
        EXPECT_EQ(shown_rows(1, 5), SERVICE_NOT_MET);
        // Rows 6 to 25 are twenty empty rows, and twenty rows are joined by 19 line breaks.
        EXPECT_EQ(shown_rows(6, 25), std::string(19, '\n')) << "nothing else on the screen";
    }
}

// One data set for server 1 with the part of the screen it must produce. The rows are compared as
// text, so spacing and rounding count as much as the figures.
struct ClassCase {
    const char* name;
    // The length of this list also becomes the population, so it must not exceed the room in the
    // record's service array.
    std::vector<int16_t> durations;  // the population's durations of server 1
    // This is the divisor in the lambda line: 300 with 30 customers shows 30/300, 100 with ten
    // customers shows 10/100, and 0 leaves no usable rate.
    int16_t last_arrival;            // arrival_time of the last customer (the others spaced 10)
    const char* rows;                // rows 5 to 10, 22 and 23
};

// In the first case all 30 durations share the class 0 to 1, where 30 x (1 - e^-0.1) = 2.8549 are
// expected, so chi² is (30 - 2.8549)² / 2.8549 = 258.1. In the second, 15 ones fill the first
// class, and 11 twos with 4 nines make 15 in the class that then runs to 9. With a least duration
// of -2 the first class holds 9 values, and the exponent turns positive at its lower bound: 30 x
// (e^0.2 - e^-0.3) = 14.418.
const ClassCase CLASS_CASES[] = {
    {"all durations 0: one class, stopped at once", std::vector<int16_t>(30, 0), 300,
     R"(║  0.00   1.00 ║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺║1       ║2.8549                 ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
 Chi²   = 258.1                               ║0       0       0               ║
 lambda = 30/300                              ║0       0       0               ║)"},
    // (1, 2] holds 11 (0.37) and takes in the 4 nines: its row must show 0.5, not 0.57.
    {"joined class leaves no digits of the class it replaces",
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 9, 9, 9, 9},
     300,
     R"(║  0.00   1.00 ║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺               ║0.5     ║2.8549                 ║
║  1.00   9.00 ║☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺               ║0.5     ║14.948                 ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
 Chi²   = 51.668                              ║1       2       2               ║
 lambda = 30/300                              ║1       2       9               ║)"},
    {"negative least duration opens the first class",
     {-2, -1, 3, 43, 12, 18, 3,  22, 3,  3, 12, 12, 3,  3, 3,
      8,  9,  9, 9,  9,  9,  11, 9,  11, 9, 11, 9,  11, 9, 11},
     300,
     R"(║ -2.00   3.00 ║☺☺☺☺☺☺☺☺☺                     ║0.3     ║14.418                 ║
║  3.00   9.00 ║☺☺☺☺☺☺☺☺☺☺                    ║0.33    ║10.027                 ║
║  9.00  11.00 ║☺☺☺☺☺                         ║0.17    ║2.211                  ║
║ 11.00  43.00 ║☺☺☺☺☺☺                        ║0.2     ║9.5791                 ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
 Chi²   = 6.8913                              ║22      9       11              ║
 lambda = 30/300                              ║3       9       9               ║)"},
    {"ten durations run the test",
     {3, 12, 3, 43, 12, 18, 3, 22, 3, 3},
     100,
     R"(║  0.00   3.00 ║☺☺☺☺☺                         ║0.5     ║2.5918                 ║
║  3.00  43.00 ║☺☺☺☺☺                         ║0.5     ║7.2725                 ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
 Chi²   = 2.9477                              ║22                              ║
 lambda = 10/100                              ║3                               ║)"},
    // A last arrival at 0 gives no rate: the classes and shares stand, 0 for what needs it.
    {"no arrival rate",
     {3, 12, 3, 43, 12, 18, 3,  22, 3,  3, 12, 12, 3,  3, 3,
      8, 9,  9, 9,  9,  9,  11, 9,  11, 9, 11, 9,  11, 9, 11},
     0,
     R"(║  0.00   3.00 ║☺☺☺☺☺☺☺☺                      ║0.27    ║0                      ║
║  3.00   9.00 ║☺☺☺☺☺☺☺☺☺☺                    ║0.33    ║0                      ║
║  9.00  11.00 ║☺☺☺☺☺                         ║0.17    ║0                      ║
║ 11.00  43.00 ║☺☺☺☺☺☺☺                       ║0.23    ║0                      ║
║              ║                              ║        ║                       ║
║              ║                              ║        ║                       ║
 Chi²   = 0                                   ║22      9       11              ║
 lambda = 30/0                                ║3       9       9               ║)"},
};

// Each case overwrites a fresh initial record, so no durations or arrivals carry over from the
// case before.
TEST(ExponentialTest, BuildsClassesWidensAndJoins) {
    for (const ClassCase& c : CLASS_CASES) {
        SCOPED_TRACE(c.name);
        SimulationRecord record = initial_record();
        record.inputs.population = static_cast<int16_t>(c.durations.size());
        // Only the first population entries are replaced; with ten durations the later entries
        // keep their initial values and must not show up in the value table or the counts.
        std::copy(c.durations.begin(), c.durations.end(), record.inputs.service_svr1);
        // This write must follow the population, which gives the index of the last customer.
        // Arrivals before it stay at 10, 20, and so on.
        record.inputs.arrival_time[record.inputs.population - 1] = c.last_arrival;
        ASSERT_EQ(show(record, 1, 2), RunEnd::returned);
        // The break between the two blocks is added by hand because shown_rows ends without one.
        // Rows 5 to 10 are the six class rows, including the unused ones that must be blank, and
        // rows 22 and 23 hold chi² and lambda.
        EXPECT_EQ(shown_rows(5, 10) + "\n" + shown_rows(22, 23), c.rows);
    }
}

}  // namespace
