// The charts of Waitline, built on the SVG writer from plain values: the customers present over
// a run (a step chart), the running mean of Wq of the replications of a long run, the what-if
// charts of the solver (Lq and Wq against a swept value; the total cost against the servers),
// and the drawing of a network of queues. Pure: they know neither the record nor the engines
// that made the values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/svg_chart.h"

namespace waitline {

// ---- the run: customers present over time ---------------------------------------------------

// One change of a count at a tick: +1 when a customer comes, -1 when one goes.
struct CountChange {
    int time;
    int change;
};

struct CountSeries {
    std::string title;  // such as "Customers at station 1"
    std::vector<CountChange> changes;
};

struct RunChartRequest {
    std::string title;
    std::string desc;
    std::string y_label;  // with its unit
    std::vector<CountSeries> series;
    int end;  // the last tick drawn (the run's last release)
};

// The corners of the step line of a count that is 0 until its first change: one vertical step
// at each tick where the net change is not 0 (a coming and a going at the same tick draw none),
// level from the first tick (0, or the first change if earlier) to `end`.
std::vector<ChartPoint> count_steps(const std::vector<CountChange>& changes, int end);

std::string run_chart_svg(const RunChartRequest& request);

// ---- the long run: the running mean of Wq ---------------------------------------------------

constexpr size_t STEADY_CHART_MOST_LINES = 10;     // replications drawn
constexpr size_t STEADY_CHART_MOST_POINTS = 1000;  // points of each line

struct SteadyChartRequest {
    std::string title;
    std::string desc;
    // per replication, (customers counted, the running mean of their waits): any number of
    // points, thinned to STEADY_CHART_MOST_POINTS; replications past the tenth are not drawn
    std::vector<std::vector<ChartPoint>> replications;
    bool textbook_known = false;  // false when the queue has no steady state
    double textbook_wq = 0;
    double warm_up = 0;  // the customers of the warm-up, shaded from 0 (0: none)
};

// At most `most` of the points, evenly spaced, the first and the last among them.
std::vector<ChartPoint> thinned(const std::vector<ChartPoint>& points, size_t most);

std::string steady_chart_svg(const SteadyChartRequest& request);

// ---- the long run's warm-up: Welch's plot ---------------------------------------------------

constexpr size_t WELCH_CHART_MOST_POINTS = 2000;

struct WelchChartRequest {
    std::string title;
    std::string desc;
    // (customer j from the start, the mean over the replications of the waits in the queue of
    // customers near j): the moving average; thinned to WELCH_CHART_MOST_POINTS
    std::vector<ChartPoint> smoothed;
    uint64_t window =
        1;  // the customers each point of the moving average takes, said in the legend
    uint64_t warm_up = 0;  // the warm-up used, in customers, marked on the line
    bool textbook_known = false;
    double textbook_wq = 0;
};

std::string welch_chart_svg(const WelchChartRequest& request);

// ---- the what-if tables of the solver -------------------------------------------------------

// Lq and Wq against a swept value: NaN where the queue has no steady state (the lines break).
struct WhatIfChartRequest {
    std::string title;
    std::string desc;
    std::string swept_label;   // with its unit, such as "λ (customers per time unit)"
    bool swept_whole = false;  // the servers are swept: whole-number ticks
    std::vector<double> swept;
    std::vector<double> lq;
    std::vector<double> wq;
};

std::string what_if_chart_svg(const WhatIfChartRequest& request);

// The total cost per time unit against the number of servers, the cheapest marked.
struct CostChartRequest {
    std::string title;
    std::string desc;
    std::vector<int> servers;
    std::vector<double> total_cost;  // NaN where the queue has no steady state
    int cheapest = -1;               // its index in the vectors (-1: none)
};

std::string cost_chart_svg(const CostChartRequest& request);

// ---- a network of queues: its stations and routes --------------------------------------------

struct NetworkChartRoute {
    int to;  // the station's index
    double probability;
};

struct NetworkChartStation {
    std::string name;
    std::string servers;  // as the box says it: "1 server", "2 servers, D service", "delay"
    std::string load;     // "ρ 0.532", or empty
    double arrivals = 0;  // from outside per unit of time; 0: none
    double leaving = 0;   // the chance of leaving the network after a visit
    std::vector<NetworkChartRoute> routes;
};

struct NetworkChartRequest {
    std::string title;
    std::string desc;
    std::vector<NetworkChartStation> stations;
    std::vector<int> entries;  // where customers enter: the stations with arrivals, or the first
};

// A box per station (its name, servers and load) in columns from left to right by the fewest
// routes from an entry (those no route reaches after the rest), an arrow per route labelled
// with its probability (a curve over the boxes where it goes back, or round to the same
// station), and the arrivals and departures at the sides. The canvas grows with the network.
std::string network_chart_svg(const NetworkChartRequest& request);

// The shaded bands of a chart's swept values without a steady state (points whose y is not a
// number): each from the first such value to half way to the next value, or to the last value
// (a band of the last value alone starts half way from the value before it).
std::vector<ChartBand> no_steady_state_bands(const std::vector<ChartPoint>& points);

}  // namespace waitline
