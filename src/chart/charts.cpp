// The three charts: each turns its values into the writer's panels and lines.
#include "chart/charts.h"
#include "maths/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace waitline {

namespace {

// Turns plain request values into panels of lines, bands and marks for chart_svg, and a network of
// stations into boxes and arrows for diagram_svg, with no state kept between calls. Points are
// shaped first, by count_steps for step lines and thinned for long ones; bands and the span of a
// textbook line are then worked out from finished points, so the lines have to be built before
// them. In the what-if and cost charts a y that is not finite stands for no steady state and
// becomes shading. The network drawing settles columns, then box corners, then arrows, because a
// route may lead to a station later in the list.
constexpr const char* TIME_LABEL = "Time (time units)";
constexpr const char* NO_STEADY_STATE = "No steady state: the queue grows without end";

std::string six_digits(double v) { return printed("%.6g", v); }

}  // namespace

// A shaded band over each stretch of the swept values without a steady state: from the first of
// them to half way to the next value (which has one), or to the last value; a band of the last
// value alone starts half way from the value before it, so that it shows.
std::vector<ChartBand> no_steady_state_bands(const std::vector<ChartPoint>& points) {
    std::vector<ChartBand> bands;
    for (size_t i = 0; i < points.size(); i++) {
        if (std::isfinite(points[i].y)) continue;
        // Neighbouring values without a steady state share one band, so the stretch is followed to
        // its end first.
        size_t last = i;
        while (last + 1 < points.size() && !std::isfinite(points[last + 1].y)) last++;
        double from = points[i].x;
        // With x of 1, 2, 3, 4 and no finite y at 1 and 2, the band runs from 1 to 2.5; with none
        // at 3 and 4, it runs from 3 to 4.
        const double to =
            last + 1 < points.size() ? (points[last].x + points[last + 1].x) / 2 : points[last].x;
        // With only the 4 of 1, 2, 3, 4 lacking a finite y, both ends would be 4, so the band
        // starts at 3.5. A single point in all has no value before it and keeps a band of no
        // width.
        if (to == from && i > 0) from = (points[i - 1].x + points[i].x) / 2;
        bands.push_back({NO_STEADY_STATE, from, to});
        // The loop's own step then goes on to the value after the stretch.
        i = last;
    }
    return bands;
}

std::vector<ChartPoint> count_steps(const std::vector<CountChange>& changes, int end) {
    // The map sums the changes of a tick and sorts the ticks, so the changes may come in any
    // order.
    std::map<int, int> net;
    for (const CountChange& c : changes) net[c.time] += c.change;
    // The first key is the earliest tick; only one before 0 moves the start of the line.
    const int first = net.empty() ? 0 : std::min(0, net.begin()->first);
    std::vector<ChartPoint> points{{double(first), 0}};
    int count = 0;
    for (const auto& [time, change] : net) {
        if (change == 0) continue;
        // Two points at one tick, the old count and the new, make the vertical step. Changes of +1
        // at 3, +1 and -1 at 5 and -1 at 8, with end 10, give (0,0), (3,0), (3,1), (8,1), (8,0),
        // (10,0).
        points.push_back({double(time), double(count)});
        count += change;
        points.push_back({double(time), double(count)});
    }
    // The larger of the two ticks keeps the line from turning back when `end` lies before the last
    // step.
    points.push_back({double(std::max(end, int(points.back().x))), double(count)});
    return points;
}

std::string run_chart_svg(const RunChartRequest& request) {
    ChartPanel panel{request.y_label, true, {}, {}, {}};
    for (const CountSeries& s : request.series)
        panel.lines.push_back({s.title, count_steps(s.changes, request.end)});
    return chart_svg({request.title, request.desc, TIME_LABEL, true, {panel}});
}

std::vector<ChartPoint> thinned(const std::vector<ChartPoint>& points, size_t most) {
    // The spacing below divides by most - 1, so a `most` under 2 returns the points whole.
    if (points.size() <= most || most < 2) return points;
    std::vector<ChartPoint> kept;
    // Spacing is counted between points, which keeps both ends: 6 points cut to 4 give 5/3, and
    // the indexes 0, 1.67, 3.33 and 5 round to 0, 2, 3 and 5. It is above 1 here, so no point is
    // taken twice.
    const double spacing = double(points.size() - 1) / double(most - 1);
    for (size_t i = 0; i < most; i++)
        kept.push_back(points[std::min(points.size() - 1, size_t(std::llround(i * spacing)))]);
    return kept;
}

std::string steady_chart_svg(const SteadyChartRequest& request) {
    ChartPanel panel{"Running mean of Wq (time units)", false, {}, {}, {}};
    const size_t drawn = std::min(request.replications.size(), STEADY_CHART_MOST_LINES);
    for (size_t r = 0; r < drawn; r++)
        panel.lines.push_back({"Replication " + std::to_string(r + 1),
                               thinned(request.replications[r], STEADY_CHART_MOST_POINTS)});
    if (request.textbook_known) {
        // The textbook line spans the x range of the lines drawn so far, so it is added after this
        // search. Thinning kept the ends of each line, so it doesn't narrow the range.
        double first = 0, last = 0;
        bool any = false;
        for (const ChartLine& line : panel.lines)
            for (const ChartPoint& p : line.points) {
                first = any ? std::min(first, p.x) : p.x;
                last = any ? std::max(last, p.x) : p.x;
                any = true;
            }
        // The line starts at 0 even where the first point lies later, and so also crosses the
        // warm-up's band.
        ChartLine textbook{
            "Textbook Wq = " + six_digits(request.textbook_wq),
            {{std::min(first, 0.0), request.textbook_wq}, {last, request.textbook_wq}},
            LineStyle::dashed,
            CHART_INK};
        panel.lines.push_back(textbook);
    }
    if (request.warm_up > 0)
        panel.bands.push_back(
            {"Warm-up (" + six_digits(request.warm_up) + " customers, not counted)", 0,
             request.warm_up});
    return chart_svg({request.title, request.desc, "Customers served (count)", true, {panel}});
}

std::string welch_chart_svg(const WelchChartRequest& request) {
    ChartPanel panel{"Mean wait in the queue (time units)", false, {}, {}, {}};
    panel.lines.push_back({"Mean wait of customer j over the replications, moving average of " +
                               std::to_string(request.window) + " customers",
                           thinned(request.smoothed, WELCH_CHART_MOST_POINTS)});
    // Taken from the full series; the thinned line ends at the same point.
    const double last = request.smoothed.empty() ? 0 : request.smoothed.back().x;
    if (request.textbook_known)
        panel.lines.push_back({"textbook Wq",
                               {{0, request.textbook_wq}, {last, request.textbook_wq}},
                               LineStyle::dashed,
                               CHART_INK});
    const std::string warm_up = "Warm-up used: " + std::to_string(request.warm_up) + " customers";
    if (request.warm_up > 0) panel.bands.push_back({warm_up, 0, double(request.warm_up)});
    // The mark sits on the line at the warm-up's end (its first point past it).
    for (const ChartPoint& p : request.smoothed)
        if (p.x >= double(request.warm_up) && std::isfinite(p.y)) {
            // The search walks the full series, so the mark can sit on a point that thinning left
            // out of the line. Points whose y is not finite are passed over, and no mark is made
            // when none is left.
            panel.marks.push_back({warm_up, p});
            break;
        }
    return chart_svg(
        {request.title, request.desc, "Customer j from the start (count)", true, {panel}});
}

std::string what_if_chart_svg(const WhatIfChartRequest& request) {
    ChartLine lq{"Lq, the mean number waiting", {}};
    ChartLine wq{"Wq, the mean wait", {}, LineStyle::solid, 1};
    for (size_t i = 0; i < request.swept.size(); i++) {
        // A figure missing from a shorter vector becomes NaN, so it breaks the line and is shaded
        // like a value without a steady state.
        lq.points.push_back({request.swept[i], i < request.lq.size() ? request.lq[i] : NAN});
        wq.points.push_back({request.swept[i], i < request.wq.size() ? request.wq[i] : NAN});
    }
    // Customers and time units need scales of their own, hence two panels over the same swept
    // values, each with bands from its own points.
    return chart_svg({request.title,
                      request.desc,
                      request.swept_label,
                      request.swept_whole,
                      {{"Lq (customers)", false, {lq}, no_steady_state_bands(lq.points), {}},
                       {"Wq (time units)", false, {wq}, no_steady_state_bands(wq.points), {}}}});
}

std::string cost_chart_svg(const CostChartRequest& request) {
    ChartPanel panel{"Total cost (per time unit)", false, {}, {}, {}};
    ChartLine cost{"Total cost: servers and waiting", {}};
    for (size_t i = 0; i < request.servers.size(); i++)
        cost.points.push_back({double(request.servers[i]),
                               i < request.total_cost.size() ? request.total_cost[i] : NAN});
    panel.lines.push_back(cost);
    panel.bands = no_steady_state_bands(cost.points);
    // The sign is tested before the cast, which would turn -1 into a huge index. cost.points has
    // one point per entry of servers, so this bound holds for both lookups below.
    if (request.cheapest >= 0 && size_t(request.cheapest) < cost.points.size())
        panel.marks.push_back({"Cheapest: " + std::to_string(request.servers[request.cheapest]) +
                                   " servers, total cost " +
                                   six_digits(cost.points[request.cheapest].y),
                               cost.points[request.cheapest]});
    return chart_svg({request.title, request.desc, "Servers (count)", true, {panel}});
}

// ---- a network of queues -------------------------------------------------------------------

namespace {

constexpr double BOX_WIDTH = 260;  // 32 characters of a name in bold
constexpr double BOX_HEIGHT = 64;
constexpr double COLUMN_GAP = 120;
// Holds the 32 of a departure's arrow from the box above and the 30 of a loop over the box below.
// Together they exceed the gap, but they stand apart sideways: the loop spans 0.35 to 0.65 of the
// box's width, the departure is at 0.85.
constexpr double ROW_GAP = 50;
constexpr double SIDE = 100;  // the arrivals' arrows on the left, the departures' on the right
constexpr double ABOVE = 80;  // the curves of the routes that go back
// Shorter than SIDE and COLUMN_GAP, so an arrival's arrow fits before a box of any column.
constexpr double SIDE_ARROW = 70;
constexpr double DOWN_ARROW = 32;

// The column of each station: the fewest routes from an entry, the unreached after the rest.
std::vector<int> columns_of(const NetworkChartRequest& r) {
    const int n = static_cast<int>(r.stations.size());
    // -1 marks a station not reached yet; it also makes a repeated entry count once.
    std::vector<int> column(static_cast<size_t>(n), -1);
    std::vector<int> next;
    for (int e : r.entries)
        if (e >= 0 && e < n && column[e] < 0) {
            column[e] = 0;
            next.push_back(e);
        }
    // A breadth-first walk: `next` grows while it is read, hence the index rather than an
    // iterator. Stations come up in order of column, so the first column given is the smallest.
    // With entry 0 and routes 0 to 1, 0 to 2 and 1 to 2, stations 1 and 2 both get column 1, and
    // an unreached station 3 gets column 2.
    for (size_t at = 0; at < next.size(); at++)
        for (const NetworkChartRoute& route : r.stations[next[at]].routes)
            if (route.to >= 0 && route.to < n && column[route.to] < 0) {
                column[route.to] = column[next[at]] + 1;
                next.push_back(route.to);
            }
    // Needs at least one station, which network_chart_svg checks before the call. With no valid
    // entry the maximum is -1 and all stations land in column 0.
    const int last = *std::max_element(column.begin(), column.end());
    for (int& c : column)
        if (c < 0) c = last + 1;
    return column;
}

std::string chance_text(double p) { return printed("%.4g", p); }

}  // namespace

std::string network_chart_svg(const NetworkChartRequest& r) {
    Diagram d;
    d.title = r.title;
    d.desc = r.desc;
    if (r.stations.empty()) {
        d.width = d.height = 100;
        return diagram_svg(d);
    }
    const std::vector<int> column = columns_of(r);
    const int columns = *std::max_element(column.begin(), column.end()) + 1;
    std::vector<int> rows_in(static_cast<size_t>(columns), 0);
    std::vector<ChartPoint> corner;  // the top left of each box
    for (size_t i = 0; i < r.stations.size(); i++) {
        // Takes the next free row of the column, so stations stack in list order.
        const int row = rows_in[column[i]]++;
        // Column 1, row 1 gives x = 100 + 380 = 480 and y = 80 + 114 = 194.
        corner.push_back(
            {SIDE + column[i] * (BOX_WIDTH + COLUMN_GAP), ABOVE + row * (BOX_HEIGHT + ROW_GAP)});
    }
    const int rows = *std::max_element(rows_in.begin(), rows_in.end());
    d.width = 2 * SIDE + columns * BOX_WIDTH + (columns - 1) * COLUMN_GAP;
    // The 40 at the bottom leaves room for the departure arrows of the last row. Two columns of
    // one row make a canvas of 840 by 184.
    d.height = ABOVE + rows * BOX_HEIGHT + (rows - 1) * ROW_GAP + 40;
    for (size_t i = 0; i < r.stations.size(); i++) {
        const NetworkChartStation& s = r.stations[i];
        const ChartPoint c = corner[i];
        DiagramBox box{s.name + ": " + s.servers + (s.load.empty() ? "" : ", " + s.load),
                       {s.name, s.servers},
                       c.x,
                       c.y,
                       BOX_WIDTH,
                       BOX_HEIGHT};
        if (!s.load.empty()) box.lines.push_back(s.load);
        d.boxes.push_back(box);
        const double middle = c.y + BOX_HEIGHT / 2;
        if (s.arrivals > 0) {
            DiagramArrow in{"arrivals at " + s.name + ": " + six_digits(s.arrivals) +
                                " per unit of time",
                            "λ " + six_digits(s.arrivals),
                            {{c.x - SIDE_ARROW, middle}, {c.x, middle}},
                            false,
                            {c.x - SIDE_ARROW / 2, middle - 6}};
            d.arrows.push_back(in);
        }
        if (s.leaving > 0) {  // down from the box's bottom right, into the gap below it
            const double x = c.x + BOX_WIDTH * 0.85;
            const double bottom = c.y + BOX_HEIGHT;
            DiagramArrow out{"departures from " + s.name + ": " + chance_text(s.leaving),
                             "out " + chance_text(s.leaving),
                             {{x, bottom}, {x, bottom + DOWN_ARROW}},
                             false,
                             {x + 32, bottom + DOWN_ARROW - 4}};
            d.arrows.push_back(out);
        }
        for (size_t k = 0; k < s.routes.size(); k++) {
            const NetworkChartRoute& route = s.routes[k];
            // columns_of passes over the same out-of-range targets; here the check also guards the
            // lookups in corner, column and stations.
            if (route.to < 0 || route.to >= static_cast<int>(r.stations.size())) continue;
            const ChartPoint t = corner[route.to];
            DiagramArrow a;
            a.title =
                s.name + " to " + r.stations[route.to].name + ": " + chance_text(route.probability);
            a.label = chance_text(route.probability);
            // Tested first, since a station shares its own column and would otherwise take the
            // branch for routes within a column.
            if (static_cast<int>(i) == route.to) {  // round to itself, over the box
                a.points = {{c.x + BOX_WIDTH * 0.65, c.y},
                            {c.x + BOX_WIDTH / 2, c.y - 30},
                            {c.x + BOX_WIDTH * 0.35, c.y}};
                a.curved = true;
                a.label_at = {c.x + BOX_WIDTH / 2, c.y - 22};
            } else if (column[route.to] > column[i]) {  // on to the right
                // A route leads at most one column to the right, because columns count the fewest
                // routes from an entry, so this straight line crosses the gap and no box. It
                // leaves at 0.4 of the height while the way back uses 0.75, which keeps a pair of
                // opposite routes apart.
                const double y = c.y + BOX_HEIGHT * 0.4;
                const ChartPoint from{c.x + BOX_WIDTH, y}, to{t.x, t.y + BOX_HEIGHT / 2};
                a.points = {from, to};
                a.label_at = {from.x + (to.x - from.x) * 0.6, from.y + (to.y - from.y) * 0.6 - 5};
            } else if (column[route.to] + 1 == column[i]) {  // back by one column, in the gap
                const ChartPoint from{c.x, c.y + BOX_HEIGHT * 0.75},
                    to{t.x + BOX_WIDTH, t.y + BOX_HEIGHT * 0.75};
                // The middle point is lowered by 14 to bend the curve, and the label goes 14
                // further down.
                a.points = {from, {(from.x + to.x) / 2, (from.y + to.y) / 2 + 14}, to};
                a.curved = true;
                a.label_at = {(from.x + to.x) / 2, (from.y + to.y) / 2 + 28};
            } else if (column[route.to] == column[i]) {  // within a column: out to its right
                const ChartPoint from{c.x + BOX_WIDTH, c.y + BOX_HEIGHT * 0.2},
                    to{t.x + BOX_WIDTH, t.y + BOX_HEIGHT * 0.2};
                // The bulge of 45 stays within the gap of 120 to the next column.
                const ChartPoint mid{c.x + BOX_WIDTH + 45, (from.y + to.y) / 2};
                a.points = {from, mid, to};
                a.curved = true;
                a.label_at = {mid.x + 18, mid.y};
            } else {  // further back: a curve over the boxes
                const ChartPoint from{c.x + BOX_WIDTH * 0.5, c.y}, to{t.x + BOX_WIDTH * 0.5, t.y};
                // Each column crossed lifts the curve by 8, so longer routes pass above shorter
                // ones: between top-row boxes at y 80, two columns back peak at 39 and three at
                // 31.
                const double top =
                    std::min(from.y, to.y) - 25 - 8 * std::abs(column[i] - column[route.to]);
                // Six columns back from the top row would give 7; the floor of 8 keeps the curve
                // and its label, 4 higher, on the canvas.
                const ChartPoint mid{(from.x + to.x) / 2, std::max(top, 8.0)};
                a.points = {from, mid, to};
                a.curved = true;
                a.label_at = {mid.x, mid.y - 4};
            }
            d.arrows.push_back(a);
        }
    }
    return diagram_svg(d);
}

}  // namespace waitline
