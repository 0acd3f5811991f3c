// One small SVG writer for line charts: a title (the root's first child), a description, one or
// more panels stacked over a shared x axis, each with its axes, ticks, labelled units, legend,
// shaded x ranges and marked points, and each series one <path> with its own <title>; and for
// diagrams of boxes joined by labelled arrows, laid out by the caller. Pure: the chart's values
// in, the SVG text out.
#pragma once

#include <string>
#include <vector>

namespace waitline {

struct ChartPoint {
    double x;
    double y;  // NaN: no value here; the line breaks
    bool operator==(const ChartPoint&) const = default;
};

enum class LineStyle { solid, dashed };

constexpr int CHART_INK = -2;  // the colour of the text and axes, for a reference line

// A series, drawn as one path from point to point.
struct ChartLine {
    std::string title;  // the path's <title> and its legend entry
    std::vector<ChartPoint> points;
    LineStyle style = LineStyle::solid;
    int colour = -1;  // a colour of the palette, CHART_INK, or -1: by the line's place in its panel
};

// An x range shaded across the panel (a warm-up).
struct ChartBand {
    std::string title;
    double from;
    double to;
};

// A point marked with a ring (the cheapest, say).
struct ChartMark {
    std::string title;
    ChartPoint at;
};

struct ChartPanel {
    std::string y_label;   // with its unit, such as "Lq (customers)"
    bool whole_y = false;  // ticks at whole numbers only
    std::vector<ChartLine> lines;
    std::vector<ChartBand> bands;
    std::vector<ChartMark> marks;
};

struct Chart {
    std::string title;    // the <title> and the heading shown
    std::string desc;     // the <desc>
    std::string x_label;  // with its unit
    bool whole_x = false;
    std::vector<ChartPanel> panels;  // top to bottom; each y axis starts at 0 or below
};

// The chart as a standalone SVG document (UTF-8, ending in a newline).
std::string chart_svg(const Chart& chart);

// A box of a diagram, in pixels from the top left: its lines of text centred in it.
struct DiagramBox {
    std::string title;  // its <title>
    std::vector<std::string> lines;
    double x, y, width, height;
};

// An arrow through its points (at least two), drawn straight from point to point or, with
// `curved`, as a smooth curve that passes through the middle ones; its head at the last point,
// its label beside the point `label_at`.
struct DiagramArrow {
    std::string title;  // its <title>
    std::string label;  // may be empty
    std::vector<ChartPoint> points;
    bool curved = false;
    ChartPoint label_at{0, 0};
};

struct Diagram {
    std::string title;     // the <title> and the heading shown
    std::string desc;      // the <desc>
    double width, height;  // of the drawing below the heading
    std::vector<DiagramBox> boxes;
    std::vector<DiagramArrow> arrows;
};

// The diagram as a standalone SVG document (UTF-8, ending in a newline): boxes over arrows.
std::string diagram_svg(const Diagram& diagram);

// The text with &, <, >, " and ' as XML character references.
std::string xml_escaped(const std::string& text);

}  // namespace waitline
