// The SVG writer and the charts built on it: the steps of a count, the thinning of long lines,
// escaped text and the shape of the document.
#include "chart/svg_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/charts.h"

using namespace waitline;

namespace {

// Matches may overlap, because the search resumes one character after the last start: "aa" is
// found twice in "aaa".
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

TEST(CountSteps, OneStepAtEachTickWhereTheNetCountChanges) {
    // Comes at 1 and 2, goes at 4; at 6 one goes and one comes, at 7 too; the last goes at 11.
    const std::vector<CountChange> changes = {{1, +1}, {2, +1}, {4, -1}, {6, -1},
                                              {6, +1}, {7, -1}, {7, +1}, {11, -1}};
    // A step is two points at the same tick, the count before and the count after: at 1 the line
    // goes from {1, 0} to {1, 1}. At 6 and 7 the changes cancel out, so those ticks give no point
    // and the line runs flat from {4, 1} to {11, 1}. The last step falls on the end tick 11 passed
    // below, so the closing point {11, 0} comes twice.
    const std::vector<ChartPoint> expected = {{0, 0}, {1, 0}, {1, 1},  {2, 1},  {2, 2},
                                              {4, 2}, {4, 1}, {11, 1}, {11, 0}, {11, 0}};
    EXPECT_EQ(count_steps(changes, 11), expected);
}

TEST(Thinned, KeepsTheFirstAndTheLastAndNoMoreThanAsked) {
    std::vector<ChartPoint> points;
    // x equals the index, so the x of a kept point tells which original point it was; the last one
    // must be 99999.
    for (int i = 0; i < 100000; i++) points.push_back({double(i), double(i % 7)});
    const std::vector<ChartPoint> kept = thinned(points, STEADY_CHART_MOST_POINTS);
    ASSERT_EQ(kept.size(), STEADY_CHART_MOST_POINTS);
    EXPECT_EQ(kept.front().x, 0);
    EXPECT_EQ(kept.back().x, 99999);
    // A line already under the limit is not padded or cut: two points with room for 1000 stay two.
    EXPECT_EQ(thinned({{1, 1}, {2, 2}}, 1000).size(), 2u);
}

TEST(ChartSvg, TitleFirstThenDescAndEveryLineAPathWithItsTitle) {
    // The title, the description and the second line's name carry the five characters that XML
    // escapes: &, <, >, the double quote and the apostrophe. The one panel has two lines, a band
    // from 0 to 1 and a mark on the point {5, 3}, so each kind of element can be told apart in the
    // output.
    Chart chart{"Waits & <queues>",
                "A \"test\"",
                "Time (time units)",
                true,
                {{"Lq (customers)",
                  false,
                  {{"first", {{0, 1}, {5, 2}}}, {"second's", {{0, 0}, {5, 3}}}},
                  {{"Warm-up", 0, 1}},
                  {{"Cheapest", {5, 3}}}}}};
    const std::string svg = chart_svg(chart);
    // rfind with position 0 can match only at the very start, so this is a test of the prefix,
    // line break after the declaration included.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    // The first '>' after "<svg " closes the root's opening tag, so the title must follow it with
    // no white space between. The 41 is the length of the escaped title element; change it
    // together with the text.
    const size_t root_end = svg.find('>', svg.find("<svg "));
    EXPECT_EQ(svg.substr(root_end + 1, 41), "<title>Waits &amp; &lt;queues&gt;</title>");
    EXPECT_NE(svg.find("<desc>A &quot;test&quot;</desc>"), std::string::npos);
    // One path for each line and no more: the band is a rect and the mark a circle, and axes drawn
    // as paths would upset this count.
    EXPECT_EQ(count_of(svg, "<path "), 2u);
    EXPECT_NE(svg.find("<title>first</title></path>"), std::string::npos);
    EXPECT_NE(svg.find("<title>second&apos;s</title></path>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Warm-up</title></rect>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Cheapest</title></circle>"), std::string::npos);
    EXPECT_NE(svg.find(">Time (time units)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Lq (customers)</text>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(ChartSvg, ALineBreaksWhereItHasNoValue) {
    // The NAN at x 1 cuts the line in two. The point at 0 is left as a lone move, and the part
    // from 2 to 3 starts with a move of its own: two "M" and one "L".
    Chart chart{"t",
                "d",
                "x",
                false,
                {{"y", false, {{"broken", {{0, 1}, {1, NAN}, {2, 1}, {3, 2}}}}, {}, {}}}};
    const std::string svg = chart_svg(chart);
    const size_t d = svg.find("<path d=\"");
    // The 9 is the length of the text searched for, so the search for the closing quote starts at
    // the first character of the path data. The piece cut out still begins with that text, which
    // has no capital M or L to spoil the counts.
    const std::string path = svg.substr(d, svg.find('"', d + 9) - d);
    EXPECT_EQ(count_of(path, "M"), 2u) << path;
    EXPECT_EQ(count_of(path, "L"), 1u) << path;
}

TEST(SteadyChart, AtMostTenLinesOfAThousandPointsAndTheTextbookValue) {
    SteadyChartRequest request{"Long run", "d", {}, true, 9.0, 500};
    // Twelve replications, two over the limit of ten. Each has 4500 points, x from 501 to 5000
    // just after the warm-up of 500, so the thinning has work to do as well.
    for (int r = 0; r < 12; r++) {
        std::vector<ChartPoint> line;
        for (int i = 501; i <= 5000; i++) line.push_back({double(i), 9.0 + r * 0.01});
        request.replications.push_back(line);
    }
    const std::string svg = steady_chart_svg(request);
    EXPECT_EQ(count_of(svg, "<path "), 11u) << "ten replications and the textbook value";
    EXPECT_NE(svg.find("<title>Replication 10</title>"), std::string::npos);
    EXPECT_EQ(svg.find("Replication 11"), std::string::npos);
    EXPECT_NE(svg.find("<title>Textbook Wq = 9</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Warm-up (500 customers, not counted)</title></rect>"),
              std::string::npos);
    const size_t d = svg.find("<path d=\"");
    // The first path in the document has to be a replication: 1000 points are one move and 999
    // lines. The thinning is checked on that path alone.
    EXPECT_EQ(count_of(svg.substr(d, svg.find('"', d + 9) - d), "L"), 999u);
}

TEST(WelchChart, TheSmoothedMeanWithItsWindowTheWarmUpMarkedAndTheTextbookWq) {
    WelchChartRequest request{"Welch", "d", {}, 11, 1234, true, 0.5};
    // The curve climbs from 0 at j = 1 towards the textbook value 0.5, with far more points than
    // the chart may draw.
    for (int j = 1; j <= 100000; j++) request.smoothed.push_back({double(j), 0.5 - 0.5 / j});
    const std::string svg = welch_chart_svg(request);
    EXPECT_NE(svg.find("<title>Mean wait of customer j over the replications, moving average of "
                       "11 customers</title>"),
              std::string::npos);
    EXPECT_NE(svg.find("<title>textbook Wq</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>Warm-up used: 1234 customers</title></rect>"), std::string::npos);
    // The same title stands on the band's rect and on the mark, hence two matches; the check above
    // finds the rect alone.
    EXPECT_EQ(count_of(svg, "Warm-up used: 1234 customers</title>"), 2u) << "band and mark";
    const size_t d = svg.find("<path d=\"");
    // The smoothed mean must be the first path; its first point is the move, so the lines number
    // one less than the points.
    EXPECT_EQ(count_of(svg.substr(d, svg.find('"', d + 9) - d), "L"), WELCH_CHART_MOST_POINTS - 1);
    // No steady state: no textbook line; no warm-up: the mark alone, at the start.
    request.textbook_known = false;
    request.warm_up = 0;
    // The same request is drawn again with only these two fields changed, so the differences come
    // from them.
    const std::string unsteady = welch_chart_svg(request);
    EXPECT_EQ(unsteady.find("textbook Wq"), std::string::npos);
    EXPECT_EQ(count_of(unsteady, "Warm-up used: 0 customers</title>"), 1u);
}

TEST(SolverCharts, LqAndWqInTwoPanelsAndTheCheapestMarked) {
    // Three arrival rates with their Lq and Wq; the NAN in both lists at rate 3 stands for no
    // steady state.
    const std::string what_if = what_if_chart_svg({"What if",
                                                   "d",
                                                   "λ (customers per time unit)",
                                                   false,
                                                   {1, 2, 3},
                                                   {0.5, 1, NAN},
                                                   {0.5, 0.5, NAN}});
    EXPECT_NE(what_if.find("<title>Lq, the mean number waiting</title>"), std::string::npos);
    EXPECT_NE(what_if.find("<title>Wq, the mean wait</title>"), std::string::npos);
    EXPECT_NE(what_if.find(">Wq (time units)</text>"), std::string::npos);
    EXPECT_NE(what_if.find(">λ (customers per time unit)</text>"), std::string::npos);
    EXPECT_EQ(
        count_of(what_if, "<title>No steady state: the queue grows without end</title></rect>"), 2u)
        << "one band in each panel, where λ 3 has no steady state";

    // The last field is an index from 0, not a number of servers: index 2 picks 3 servers at cost
    // 9.25. One server has the cost NAN.
    const std::string cost = cost_chart_svg({"Costs", "d", {1, 2, 3, 4}, {NAN, 12.5, 9.25, 10}, 2});
    EXPECT_NE(cost.find("<title>Cheapest: 3 servers, total cost 9.25</title></circle>"),
              std::string::npos);
}

// The band of no steady state covers the swept values without one, from the first of them: with
// two servers at 1.5, lambda 3.0 on (not 2.9, whose Lq is 27.56); of the costs, one server
// (not two, whose total cost is 6.8).
TEST(SolverCharts, TheBandOfNoSteadyStateBeginsAtTheFirstValueWithoutOne) {
    std::vector<ChartPoint> lq;
    // Dividing a whole number by 10.0 gives exactly 3.0 at i = 30, where adding up steps of 0.1
    // would drift. The sweep runs from 0.5 to 3.5.
    for (int i = 5; i <= 35; i++) lq.push_back({i / 10.0, i < 30 ? 1.0 : NAN});
    std::vector<ChartBand> bands = no_steady_state_bands(lq);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].from, 3.0);
    EXPECT_DOUBLE_EQ(bands[0].to, 3.5);

    // A band starts on its first value without a steady state and ends halfway to the next value
    // that has one: 1 to 1.5, and 4 to 5.5 for the two neighbours 4 and 5, which share one band.
    bands = no_steady_state_bands({{1, NAN}, {2, 6.8}, {3, 5.95}, {4, NAN}, {5, NAN}, {6, 9}});
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0].from, 1);
    EXPECT_DOUBLE_EQ(bands[0].to, 1.5) << "two servers have a steady state";
    EXPECT_DOUBLE_EQ(bands[1].from, 4);
    EXPECT_DOUBLE_EQ(bands[1].to, 5.5);

    // From 3 to 3 the band would have no width, so it starts halfway back to the value before, at
    // 2.5.
    bands = no_steady_state_bands({{1, 0.5}, {2, 1}, {3, NAN}});
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].from, 2.5) << "the last value alone still shows";
    EXPECT_DOUBLE_EQ(bands[0].to, 3);
}

// The tick labels of the axes, in their order: the texts anchored at their middle (x) or end (y)
// that are numbers.
std::vector<std::string> tick_labels(const std::string& svg, const char* anchor) {
    std::vector<std::string> labels;
    // The mark ends in the quote and '>' of the tag, so a text is found only if text-anchor is the
    // last attribute of its element.
    const std::string mark = std::string("text-anchor=\"") + anchor + "\">";
    for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        const size_t from = at + mark.size();
        const std::string text = svg.substr(from, svg.find('<', from) - from);
        // Axis titles may share the anchor of the tick labels; a single character outside this
        // set, such as a space or most letters, keeps them out.
        if (!text.empty() && text.find_first_not_of("0123456789.e-") == std::string::npos)
            labels.push_back(text);
    }
    return labels;
}

// At extreme scales the ticks read in significant digits with an exponent, short enough for the
// room beside the y axis and apart along the x axis; at ordinary scales, in decimals as ever.
TEST(SolverCharts, TickLabelsAtExtremeScalesAreShortWithAnExponent) {
    const std::string tiny =
        what_if_chart_svg({"What if",
                           "d",
                           "λ",
                           false,
                           {1e-7, 2e-7, 3e-7, 4e-7, 5e-7, 6e-7, 7e-7, 8e-7, 9e-7},
                           {2e-19, 4e-19, 6e-19, 8e-19, 1e-18, 1e-18, 1e-18, 1e-18, 1e-18},
                           {1e6, 2e6, 3e6, 4e6, 5e6, 6e6, 7e6, 8e6, 9e6}});
    // Both panels put their y labels in the one list y, in document order: Lq near 1e-19 first,
    // then Wq in millions. That is why "4e-19" and "4e6" are both looked for there.
    const std::vector<std::string> x = tick_labels(tiny, "middle"), y = tick_labels(tiny, "end");
    EXPECT_NE(std::find(x.begin(), x.end(), "2e-7"), x.end());
    EXPECT_NE(std::find(y.begin(), y.end(), "4e-19"), y.end());
    EXPECT_NE(std::find(y.begin(), y.end(), "1e-18"), y.end());
    EXPECT_NE(std::find(y.begin(), y.end(), "4e6"), y.end());
    for (const std::string& label : x) EXPECT_LE(label.size(), 6u) << label;
    for (const std::string& label : y) EXPECT_LE(label.size(), 7u) << label;

    const std::string ordinary =
        what_if_chart_svg({"What if", "d", "λ", false, {0.5, 1, 1.5}, {0.5, 1, 2}, {1, 2, 3}});
    const std::vector<std::string> plain = tick_labels(ordinary, "middle");
    // Without this check the loop below would pass on an empty list and prove nothing.
    EXPECT_FALSE(plain.empty());
    for (const std::string& label : plain)
        EXPECT_EQ(label.find('e'), std::string::npos) << label << ": in decimals";
}

}  // namespace
