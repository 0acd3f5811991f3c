// The measured figures of runs worked out by hand.
#include "figures/run_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/hand_timetables.h"

using namespace waitline;

namespace {

struct Expected {
    const char* name;
    double value;  // a fraction worked out by hand
};

struct Case {
    const char* what;
    // Points at a shared timetable from the header, which outlives the test.
    const Timetable* timetable;
    int length;
    // In the order run_figures returns them, since the test pairs the two lists by index.
    std::vector<Expected> figures;
};

// W figures divide a sum of times by the customers, L figures divide the same sum by T: in model 3
// the waits add up to 3, giving 3 / 4 and 3 / 8. Model 2 lists each station and then the whole
// system, whose sums add both stations (waits 3 + 2 = 5) but still divide by 3 customers, not by 6
// visits. Model 3 has one set of waiting figures for both servers and a busy share for each.
const Case CASES[] = {
    {"model 1: waits 0 2 0 0, stays 3 4 1 4, service 10",
     &HAND_MODEL_1,
     11,
     {{"Wq", 2.0 / 4},
      {"Ws", 12.0 / 4},
      {"Lq", 2.0 / 11},
      {"Ls", 12.0 / 11},
      {"waited", 1.0 / 4},
      {"busy", 10.0 / 11}}},
    {"model 2: waits 0 1 2 and 0 0 2, stays 2 3 3 and 1 3 3, services 5 and 5",
     &HAND_MODEL_2,
     8,
     {{"Wq1", 3.0 / 3},
      {"Ws1", 8.0 / 3},
      {"Lq1", 3.0 / 8},
      {"Ls1", 8.0 / 8},
      {"waited1", 2.0 / 3},
      {"busy1", 5.0 / 8},
      {"Wq2", 2.0 / 3},
      {"Ws2", 7.0 / 3},
      {"Lq2", 2.0 / 8},
      {"Ls2", 7.0 / 8},
      {"waited2", 1.0 / 3},
      {"busy2", 5.0 / 8},
      {"Wq", 5.0 / 3},
      {"Ws", 15.0 / 3},
      {"Lq", 5.0 / 8},
      {"Ls", 15.0 / 8}}},
    {"model 3: waits 0 0 2 1, stays 4 3 7 3, services 6 and 8",
     &HAND_MODEL_3,
     8,
     {{"Wq", 3.0 / 4},
      {"Ws", 17.0 / 4},
      {"Lq", 3.0 / 8},
      {"Ls", 17.0 / 8},
      {"waited", 2.0 / 4},
      {"busy1", 6.0 / 8},
      {"busy2", 8.0 / 8}}},
};

TEST(RunFigures, EqualTheFiguresWorkedOutByHand) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // The length is the latest release, which need not stand in the last row: in model 3
        // customer 3 leaves at 8, while customer 4, listed last, leaves at 6.
        EXPECT_EQ(run_length(*c.timetable), c.length);
        const std::vector<RunMeasure> measures = run_figures(*c.timetable);
        // Stops the test on a different count, because the loop indexes both lists with the same
        // i.
        ASSERT_EQ(measures.size(), c.figures.size());
        for (size_t i = 0; i < measures.size(); i++) {
            EXPECT_EQ(measures[i].name, c.figures[i].name);
            // A figure without a value is marked by this flag, so the number alone would not show
            // that it is missing.
            EXPECT_TRUE(measures[i].defined) << measures[i].name;
            EXPECT_DOUBLE_EQ(measures[i].value, c.figures[i].value) << measures[i].name;
        }
    }
}

// The CSV's numbers give the doubles back (17 significant digits), its lines end in LF.
TEST(RunFigures, CsvHasTheFixedHeaderAndSeventeenSignificantDigits) {
    // Seventeen digits are an upper limit, not padding: 2 / 4 prints as 0.5, while 2 / 11 needs
    // them all.
    EXPECT_EQ(figures_table(HAND_MODEL_1, true), "measure,value\n"
                                                 "Wq,0.5\n"
                                                 "Ws,3\n"
                                                 "Lq,0.18181818181818182\n"
                                                 "Ls,1.0909090909090908\n"
                                                 "waited,0.25\n"
                                                 "busy,0.90909090909090906\n");
}

TEST(RunFigures, TheTextNamesTheUnits) {
    // The whole text is compared, so spacing and the final line end count too. Here the figures
    // have six fixed decimals, unlike the CSV.
    EXPECT_EQ(figures_table(HAND_MODEL_1, false),
              R"(Measured figures of the run: model 1, one server, 4 customers.
T, the run's length, is its last release: 11 time units.
A wait lasts from arrival to service, a stay from arrival to release.

The station
  Wq        0.500000  time units  mean wait
  Ws        3.000000  time units  mean stay
  Lq        0.181818  customers   mean number waiting: sum of waits / T
  Ls        1.090909  customers   mean number present: sum of stays / T
  waited    0.250000  share       share of customers who waited
  busy      0.909091  share       share of T the server was busy: service / T
)");
}

// Wq, Ws and waited divide by the 2 customers and come out as 0; Lq, Ls and busy would divide by T
// = 0.
TEST(RunFigures, ARunOfLength0HasNoFiguresOverT) {
    // Durations of 0 at tick 0: nobody waits, T is 0.
    const Timetable instant = {Model::single, {{1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}}};
    // A figure without a value keeps its line and its comma, so the CSV has the same rows for any
    // run of this model.
    EXPECT_EQ(figures_table(instant, true),
              "measure,value\nWq,0\nWs,0\nLq,\nLs,\nwaited,0\nbusy,\n");
    // Looks just for the note; the rest of the text layout is pinned by the test above.
    EXPECT_NE(figures_table(instant, false).find("(the figures over T have no value)"),
              std::string::npos);
}

}  // namespace
