// The three charts: each turns its values into the writer's panels and lines.
#include "chart/charts.h"
#include "maths/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace waitline {

namespace {

constexpr const char* TIME_LABEL = "Time (time units)";
constexpr const char* NO_STEADY_STATE = "No steady state: the queue grows without end";

std::string six_digits(double v) { return printed("%.6g", v); }

// A shaded band over each stretch of the swept values without a steady state, from the last
// value with one before it to the first after it.
std::vector<ChartBand> no_steady_state_bands(const std::vector<ChartPoint>& points) {
    std::vector<ChartBand> bands;
    for (size_t i = 0; i < points.size(); i++) {
        if (std::isfinite(points[i].y)) continue;
        size_t last = i;
        while (last + 1 < points.size() && !std::isfinite(points[last + 1].y)) last++;
        const double from = i > 0 ? points[i - 1].x : points[i].x;
        const double to = last + 1 < points.size() ? points[last + 1].x : points[last].x;
        bands.push_back({NO_STEADY_STATE, from, to});
        i = last;
    }
    return bands;
}

}  // namespace

std::vector<ChartPoint> count_steps(const std::vector<CountChange>& changes, int end) {
    std::map<int, int> net;
    for (const CountChange& c : changes) net[c.time] += c.change;
    const int first = net.empty() ? 0 : std::min(0, net.begin()->first);
    std::vector<ChartPoint> points{{double(first), 0}};
    int count = 0;
    for (const auto& [time, change] : net) {
        if (change == 0) continue;
        points.push_back({double(time), double(count)});
        count += change;
        points.push_back({double(time), double(count)});
    }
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
    if (points.size() <= most || most < 2) return points;
    std::vector<ChartPoint> kept;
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
        double first = 0, last = 0;
        bool any = false;
        for (const ChartLine& line : panel.lines)
            for (const ChartPoint& p : line.points) {
                first = any ? std::min(first, p.x) : p.x;
                last = any ? std::max(last, p.x) : p.x;
                any = true;
            }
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
        lq.points.push_back({request.swept[i], i < request.lq.size() ? request.lq[i] : NAN});
        wq.points.push_back({request.swept[i], i < request.wq.size() ? request.wq[i] : NAN});
    }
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
    if (request.cheapest >= 0 && size_t(request.cheapest) < cost.points.size())
        panel.marks.push_back({"Cheapest: " + std::to_string(request.servers[request.cheapest]) +
                                   " servers, total cost " +
                                   six_digits(cost.points[request.cheapest].y),
                               cost.points[request.cheapest]});
    return chart_svg({request.title, request.desc, "Servers (count)", true, {panel}});
}

}  // namespace waitline
