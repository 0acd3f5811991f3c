// The SVG writer: the layout in pixels, nice ticks, and the elements written in document order
// (background, heading, then each panel: bands, grid, axes, lines, marks, legend).
#include "chart/svg_chart.h"
#include "maths/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace waitline {

namespace {

// ---- layout, in pixels -------------------------------------------------------------------
constexpr int WIDTH = 820;
constexpr int PLOT_LEFT = 80;    // room for the tick labels and the y label
constexpr int PLOT_RIGHT = 600;  // the legend stands to the right of it
// A legend sample runs from here to 646 and its text starts at 652, which leaves 168 pixels up to
// WIDTH for a wrapped line of LEGEND_WIDTH characters.
constexpr int LEGEND_LEFT = 620;
constexpr int TOP = 52;  // the heading above the first panel
constexpr int PANEL_HEIGHT = 250;
constexpr int PANEL_GAP = 60;  // the x ticks of the panel above, and air
constexpr int BOTTOM = 60;     // the x ticks and the x label
constexpr int LEGEND_ROW = 20;
constexpr int LEGEND_LINE = 14;      // a further line of a wrapped legend entry
constexpr size_t LEGEND_WIDTH = 24;  // characters of a legend line, at most (but a long word)
constexpr int TICK_LENGTH = 5;
// A divisor for the range, not a promise: rounding to a nice step moves the real number of ticks
// up or down.
constexpr int TICKS_WANTED = 6;

// Ten colours that stay apart from one another, also in print.
constexpr const char* PALETTE[] = {"#4e79a7", "#f28e2b", "#e15759", "#59a14f", "#b07aa1",
                                   "#9c755f", "#76b7b2", "#edc948", "#ff9da7", "#bab0ac"};
// Counted from the array, so a colour added to PALETTE is taken into the wrap-around in colour_of
// without another edit.
constexpr int PALETTE_SIZE = sizeof PALETTE / sizeof PALETTE[0];
constexpr const char* INK = "#222222";
constexpr const char* GRID = "#dddddd";
constexpr const char* BAND_FILL = "#888888";
constexpr const char* FONT = "DejaVu Sans, Verdana, sans-serif";

// An axis: its range and the step of its ticks.
struct Scale {
    // scale_for makes both ends whole multiples of step, so a tick loop that starts at low and
    // adds step meets high.
    double low;
    double high;
    double step;
    int decimals;  // of the tick labels
    // The pixel of low, which need not be the smaller number: the y scale passes the panel's
    // bottom here and its top as pixel_high, because SVG's y grows downwards.
    double pixel_low;
    double pixel_high;
    // Linear and not clamped: a value outside low..high lands outside the plot. With a y scale of
    // 0 to 50 in the first panel (pixels 302 to 52), 25 gives 302 + 0.5 * -250 = 177.
    double at(double v) const {
        return pixel_low + (v - low) / (high - low) * (pixel_high - pixel_low);
    }
};

// A range of values that grows to take each value in.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double v) {
        // NaN marks a gap in a line, and one infinity would leave the axis without a finite end,
        // so neither counts.
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// A tick step of 1, 2 or 5 times a power of ten giving about TICKS_WANTED ticks, and the range
// widened to whole steps.
Scale scale_for(Range range, bool whole, double pixel_low, double pixel_high) {
    // A range that took no value still has its infinite ends the wrong way round, and becomes 0 to
    // 1. A single value gets a span of 1 on the next line, since log10 below needs a positive
    // width.
    if (!(range.low <= range.high)) range = {0, 1};
    if (range.high == range.low) range.high = range.low + 1;
    const double raw = (range.high - range.low) / TICKS_WANTED;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The raw step brought to 1..10, to choose the nearest nice one. For 0 to 47, raw is 7.83 and
    // magnitude 1, so norm is 7.83 and the step 10; the axis then runs from 0 to 50.
    const double norm = raw / magnitude;
    double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
    // Steps below 1 would put ticks between whole numbers: 0.5 rounds to 1, and 0.2 rounds to 0,
    // which max lifts to 1.
    if (whole) step = std::max(1.0, std::round(step));
    // The 1e-9 absorbs rounding in the division: 0.3 / 0.1 comes out just under 3, and a bare
    // floor would add an empty step below the data. The line for high does the same in the other
    // direction.
    const double low = std::floor(range.low / step + 1e-9) * step;
    const double high = std::ceil(range.high / step - 1e-9) * step;
    // Just enough decimals to tell neighbouring ticks apart: step 0.5 gives 1, step 0.02 gives 2.
    // The 1e-9 keeps a power of ten such as 0.1 from being counted one decimal too long.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return {low, high, step, decimals, pixel_low, pixel_high};
}

std::string number(double v, int decimals) { return printed("%.*f", decimals, v); }

// A tick's label: to the decimals of the step, or where that would be long (more than 4
// decimals, or a million and more) in the significant digits the step needs with an exponent
// ("2e-19", "1.5e6"), so that labels stay short: within the room beside the y axis, apart
// along the x axis.
std::string tick_label(double v, const Scale& scale) {
    // The tick loops add up steps, so the tick at zero can arrive as a tiny remainder: -0.3 plus
    // three times 0.1 is about 2.8e-17. Without this it could be labelled "-0.0" or with an
    // exponent of its own.
    if (std::fabs(v) < scale.step / 2) v = 0;
    // Judged by the larger end of the axis rather than by v, so that the labels of one axis agree
    // on plain or exponent form.
    const double most = std::max(std::fabs(scale.low), std::fabs(scale.high));
    if (scale.decimals <= 4 && most < 1e6) return number(v, scale.decimals);
    // log10 of zero is minus infinity, so zero must leave before the digits are counted.
    if (v == 0) return "0";
    // Digits from the leading one of v down to that of the step. With a step of 500000, 1500000
    // has exponents 6 and 5, so 2 digits and "1.5e+06"; 500000 itself needs 1. The upper bound of
    // 15 is what a double holds reliably.
    const int digits = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(v))) -
                                                   std::floor(std::log10(scale.step) + 1e-9)) +
                                      1,
                                  1, 15);
    std::string text = printed("%.*e", digits - 1, v);
    // "2e-19", "1.5e6": no "+", no leading zero in the exponent
    const size_t e = text.find('e');
    // "%e" writes a sign and at least two digits after the "e", so the sign can be read and cut
    // off without a check.
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent = exponent.substr(1);
    // "06" becomes "6". The min keeps the last digit when all are zeros: "00" becomes "0", not an
    // empty exponent.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        // Only done when there is a point, or the zeros of a whole mantissa would go too. With a
        // step of 500000, 2000000 prints as "2.0e+06"; the mantissa shrinks to "2." and then to
        // "2", giving "2e6".
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}
// Coordinates and sizes are written to a tenth of a pixel.
std::string pixel(double v) { return number(v, 1); }

// place is the line's index in its panel. The path and its legend sample must pass the same one,
// or their colours part.
std::string colour_of(const ChartLine& line, int place) {
    // Tested first because CHART_INK is negative too and would otherwise count as "by place".
    if (line.colour == CHART_INK) return INK;
    // The modulo starts the palette again: the eleventh line of a panel, place 10, has the colour
    // of the first.
    return PALETTE[(line.colour >= 0 ? line.colour : place) % PALETTE_SIZE];
}

// The attribute brings its own leading space, so it can be appended straight after another one; a
// solid line adds nothing.
std::string dash_of(LineStyle style) {
    return style == LineStyle::dashed ? " stroke-dasharray=\"7 4\"" : "";
}

// text is escaped here, so callers pass it raw. extra goes in as it stands: it must be finished
// attributes with a leading space. y is the baseline of the letters, not their top or middle.
std::string text_element(double x, double y, const std::string& text, const std::string& extra) {
    return "<text x=\"" + pixel(x) + "\" y=\"" + pixel(y) + "\"" + extra + ">" + xml_escaped(text) +
           "</text>\n";
}

std::string line_element(double x1, double y1, double x2, double y2, const std::string& extra) {
    return "<line x1=\"" + pixel(x1) + "\" y1=\"" + pixel(y1) + "\" x2=\"" + pixel(x2) +
           "\" y2=\"" + pixel(y2) + "\"" + extra + "/>\n";
}

// The path of a line: "M" at its first point and after each gap, "L" on to the next.
std::string path_data(const ChartLine& line, const Scale& x, const Scale& y) {
    std::string d;
    bool drawing = false;
    for (const ChartPoint& p : line.points) {
        // The gap is not written itself; it only makes the next finite point start with "M".
        // Points 1, 2, NaN, 4, 5 give M L M L, two separate strokes in one path.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            drawing = false;
            continue;
        }
        if (!d.empty()) d += ' ';
        d += (drawing ? "L" : "M") + pixel(x.at(p.x)) + " " + pixel(y.at(p.y));
        drawing = true;
    }
    return d;
}

std::string x_ticks(const Scale& x, double axis_y) {
    std::string out;
    // Adding a step such as 0.1 again and again drifts, and v may end a hair above high. Half a
    // step of slack keeps the last tick and still stops before one beyond the axis.
    for (double v = x.low; v <= x.high + x.step / 2; v += x.step) {
        const double at = x.at(v);
        out += line_element(at, axis_y, at, axis_y + TICK_LENGTH,
                            " stroke=\"" + std::string(INK) + "\"");
        out += text_element(at, axis_y + TICK_LENGTH + 14, tick_label(v, x),
                            " text-anchor=\"middle\"");
    }
    return out;
}

std::string y_ticks(const Scale& y) {
    std::string out;
    for (double v = y.low; v <= y.high + y.step / 2; v += y.step) {
        const double at = y.at(v);
        // The grid line comes before the tick and label of the same value and spans the plot; the
        // tick itself sticks out to the left of the axis.
        out += line_element(PLOT_LEFT, at, PLOT_RIGHT, at, " stroke=\"" + std::string(GRID) + "\"");
        out += line_element(PLOT_LEFT - TICK_LENGTH, at, PLOT_LEFT, at,
                            " stroke=\"" + std::string(INK) + "\"");
        // The label ends 8 pixels left of the axis and grows leftwards. The 4 pixels down put the
        // baseline below the tick, so that 12-pixel digits stand about level with it.
        out += text_element(PLOT_LEFT - TICK_LENGTH - 3, at + 4, tick_label(v, y),
                            " text-anchor=\"end\"");
    }
    return out;
}

// The words of a text in lines of at most LEGEND_WIDTH characters.
std::vector<std::string> wrapped(const std::string& text) {
    // Starts with one empty line, so the result is never empty, even for an empty text;
    // legend_text subtracts 1 from its size and relies on that.
    std::vector<std::string> lines{""};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // Characters, not bytes: the continuation bytes of UTF-8 take no room.
        auto width = [](const std::string& s) {
            size_t n = 0;
            for (unsigned char c : s) n += (c & 0xC0) != 0x80;
            return n;
        };
        // The 1 is the joining space: 15 characters and a word of 8 make exactly 24 and stay
        // together, a word of 9 starts a new line. A word longer than the limit is not split but
        // gets a line to itself.
        if (!lines.back().empty() && width(lines.back()) + 1 + width(word) > LEGEND_WIDTH)
            lines.push_back("");
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        // Steps over the space; after the last word start lies past the end, which stops the loop.
        start = end + 1;
    }
    return lines;
}

// A legend entry's title beside its sample, wrapped; the row below it in *row.
std::string legend_text(double x, double* row, const std::string& title) {
    // *row comes in as the height of the sample's middle and leaves as that of the next entry: 20
    // pixels further for one line, 20 + 2 * 14 = 48 for three.
    const std::vector<std::string> lines = wrapped(title);
    std::string out = "<text x=\"" + pixel(x) + "\" y=\"" + pixel(*row + 4) + "\">";
    // Each tspan repeats x to return to the left edge, while dy counts from the line before, so
    // only the first has 0.
    for (size_t i = 0; i < lines.size(); i++)
        out += "<tspan x=\"" + pixel(x) + "\" dy=\"" +
               (i == 0 ? "0" : std::to_string(LEGEND_LINE)) + "\">" + xml_escaped(lines[i]) +
               "</tspan>";
    *row += LEGEND_ROW + LEGEND_LINE * double(lines.size() - 1);
    return out + "</text>\n";
}

// The legend of a panel: a sample of each line, band and mark beside its title.
std::string legend(const ChartPanel& panel, double top) {
    std::string out = "<g>\n";
    // row is the middle of the current entry. The three loops share it, and each legend_text call
    // moves it on, so a sample must be drawn before its text.
    double row = top + 10;
    const double sample_end = LEGEND_LEFT + 26;
    for (size_t i = 0; i < panel.lines.size(); i++) {
        const ChartLine& line = panel.lines[i];
        out += line_element(LEGEND_LEFT, row, sample_end, row,
                            " stroke=\"" + colour_of(line, int(i)) + "\" stroke-width=\"2\"" +
                                dash_of(line.style));
        out += legend_text(sample_end + 6, &row, line.title);
    }
    for (const ChartBand& band : panel.bands) {
        // 6 up from the middle with a height of 12 centres the swatch on the row; its fill and
        // opacity repeat those of the band in the plot.
        out += "<rect x=\"" + pixel(LEGEND_LEFT) + "\" y=\"" + pixel(row - 6) +
               "\" width=\"26\" height=\"12\" fill=\"" + BAND_FILL + "\" fill-opacity=\"0.25\"/>\n";
        out += legend_text(sample_end + 6, &row, band.title);
    }
    for (const ChartMark& mark : panel.marks) {
        out += "<circle cx=\"" + pixel(LEGEND_LEFT + 13) + "\" cy=\"" + pixel(row) +
               "\" r=\"6\" fill=\"none\" stroke=\"" + INK + "\" stroke-width=\"2\"/>\n";
        out += legend_text(sample_end + 6, &row, mark.title);
    }
    return out + "</g>\n";
}

std::string panel_svg(const ChartPanel& panel, const Scale& x, const Scale& y, double top,
                      bool last, const std::string& x_label) {
    const double bottom = top + PANEL_HEIGHT;
    std::string out = "<g>\n";
    for (const ChartBand& band : panel.bands) {
        // Range::take passes over infinite ends, so a band that runs to infinity is cut at the end
        // of the axis here.
        const double from = x.at(std::max(band.from, x.low));
        const double to = x.at(std::min(band.to, x.high));
        out += "<rect x=\"" + pixel(from) + "\" y=\"" + pixel(top) + "\" width=\"" +
               pixel(std::max(0.0, to - from)) + "\" height=\"" + pixel(PANEL_HEIGHT) +
               "\" fill=\"" + BAND_FILL + "\" fill-opacity=\"0.25\"><title>" +
               xml_escaped(band.title) + "</title></rect>\n";
    }
    // SVG paints later elements over earlier ones: the grid lies over the bands, and the data
    // lines and rings added further down lie over both.
    out += y_ticks(y);
    out += line_element(PLOT_LEFT, top, PLOT_LEFT, bottom, " stroke=\"" + std::string(INK) + "\"");
    out +=
        line_element(PLOT_LEFT, bottom, PLOT_RIGHT, bottom, " stroke=\"" + std::string(INK) + "\"");
    out += x_ticks(x, bottom);
    const double middle = (top + bottom) / 2;
    // Turned about its own anchor point, the label reads upwards and stays centred on the panel's
    // height.
    out +=
        text_element(20, middle, panel.y_label,
                     " text-anchor=\"middle\" transform=\"rotate(-90 20 " + pixel(middle) + ")\"");
    // The x axis is shared, so its label stands once, below the last panel, though every panel has
    // its own tick labels.
    if (last)
        out += text_element((PLOT_LEFT + PLOT_RIGHT) / 2.0, bottom + 44, x_label,
                            " text-anchor=\"middle\"");
    for (size_t i = 0; i < panel.lines.size(); i++) {
        const ChartLine& line = panel.lines[i];
        out += "<path d=\"" + path_data(line, x, y) + "\" fill=\"none\" stroke=\"" +
               colour_of(line, int(i)) + "\" stroke-width=\"2\" stroke-linejoin=\"round\"" +
               dash_of(line.style) + "><title>" + xml_escaped(line.title) + "</title></path>\n";
    }
    // Drawn after the lines, and unfilled, so the marked point stays visible inside its ring.
    for (const ChartMark& mark : panel.marks) {
        out += "<circle cx=\"" + pixel(x.at(mark.at.x)) + "\" cy=\"" + pixel(y.at(mark.at.y)) +
               "\" r=\"7\" fill=\"none\" stroke=\"" + INK + "\" stroke-width=\"2\"><title>" +
               xml_escaped(mark.title) + "</title></circle>\n";
    }
    out += legend(panel, top);
    return out + "</g>\n";
}

}  // namespace

// Fits both element text and quoted attributes. Each input byte is looked at once, so the "&" of
// an inserted reference is not escaped again: "a<b & c" gives "a&lt;b &amp; c". The bytes of UTF-8
// characters outside ASCII match no case and pass unchanged. Escaping a text twice would show the
// references.
std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string chart_svg(const Chart& chart) {
    // A chart without panels still gets the height of one, 52 + 250 + 60 = 362; with 0 the gap
    // term below would turn negative. Two panels give 52 + 500 + 60 + 60 = 672.
    const int panels = std::max<int>(1, static_cast<int>(chart.panels.size()));
    const int height = TOP + panels * PANEL_HEIGHT + (panels - 1) * PANEL_GAP + BOTTOM;

    // Collected over all panels before any is drawn, so that the same x stands at the same pixel
    // in each. A point whose y is NaN still counts here, so a gap at the end of a series keeps its
    // place on the axis.
    Range x_range;
    for (const ChartPanel& panel : chart.panels) {
        for (const ChartLine& line : panel.lines)
            for (const ChartPoint& p : line.points) x_range.take(p.x);
        for (const ChartBand& band : panel.bands) {
            x_range.take(band.from);
            x_range.take(band.to);
        }
        for (const ChartMark& mark : panel.marks) x_range.take(mark.at.x);
    }
    const Scale x = scale_for(x_range, chart.whole_x, PLOT_LEFT, PLOT_RIGHT);

    const std::string size =
        "width=\"" + std::to_string(WIDTH) + "\" height=\"" + std::to_string(height) + "\"";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
                      size + " viewBox=\"0 0 " + std::to_string(WIDTH) + " " +
                      std::to_string(height) + "\" font-family=\"" + FONT +
                      "\" font-size=\"12\" fill=\"" + INK + "\">";
    // The title is the root's first child: no text node stands before it.
    out += "<title>" + xml_escaped(chart.title) + "</title>\n";
    out += "<desc>" + xml_escaped(chart.desc) + "</desc>\n";
    // Painted before everything visible, or it would cover it.
    out += "<rect x=\"0\" y=\"0\" " + size + " fill=\"#ffffff\"/>\n";
    out += text_element(PLOT_LEFT, 28, chart.title, " font-size=\"16\" font-weight=\"bold\"");
    for (int i = 0; i < static_cast<int>(chart.panels.size()); i++) {
        const ChartPanel& panel = chart.panels[i];
        const double top = TOP + i * (PANEL_HEIGHT + PANEL_GAP);
        Range y_range;
        // Puts zero on every y axis: values from 40 to 47 are shown on 0 to 50, and negative ones
        // reach up to 0.
        y_range.take(0);
        // path_data skips a point without a finite x, so its y must not stretch the axis.
        for (const ChartLine& line : panel.lines)
            for (const ChartPoint& p : line.points)
                if (std::isfinite(p.x)) y_range.take(p.y);
        for (const ChartMark& mark : panel.marks) y_range.take(mark.at.y);
        // The panel's bottom is given as the pixel of the low end, which turns the axis the right
        // way up.
        const Scale y = scale_for(y_range, panel.whole_y, top + PANEL_HEIGHT, top);
        out += panel_svg(panel, x, y, top, i + 1 == static_cast<int>(chart.panels.size()),
                         chart.x_label);
    }
    return out + "</svg>\n";
}

std::string diagram_svg(const Diagram& diagram) {
    // At least 400 pixels, so that a narrow diagram leaves some room for its heading.
    const double width = std::max(diagram.width, 400.0);
    const double height = TOP + diagram.height;
    const std::string size = "width=\"" + pixel(width) + "\" height=\"" + pixel(height) + "\"";
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
                      size + " viewBox=\"0 0 " + pixel(width) + " " + pixel(height) +
                      "\" font-family=\"" + FONT + "\" font-size=\"12\" fill=\"" + INK + "\">";
    out += "<title>" + xml_escaped(diagram.title) + "</title>\n";
    out += "<desc>" + xml_escaped(diagram.desc) + "</desc>\n";
    // refX 10 puts the tip of the triangle, not its base, on the arrow's last point, and orient
    // turns it with the path. Marker sizes count in stroke widths, so 8 at a stroke of 1.5 is 12
    // pixels. The arrows refer to it by the id "head".
    out += "<defs><marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
           "markerWidth=\"8\" markerHeight=\"8\" orient=\"auto-start-reverse\"><path "
           "d=\"M0 0 L10 5 L0 10 z\" fill=\"" +
           std::string(INK) + "\"/></marker></defs>\n";
    out += "<rect x=\"0\" y=\"0\" " + size + " fill=\"#ffffff\"/>\n";
    out += text_element(20, 28, diagram.title, " font-size=\"16\" font-weight=\"bold\"");
    // Moves the caller's coordinates, which start at the drawing's own top left, below the
    // heading; this is why height adds TOP.
    out += "<g transform=\"translate(0 " + std::to_string(TOP) + ")\">\n";
    for (const DiagramArrow& arrow : diagram.arrows) {
        // One point has no direction to draw in; such an arrow is left out together with its title
        // and label.
        if (arrow.points.size() < 2) continue;
        std::string d = "M" + pixel(arrow.points[0].x) + " " + pixel(arrow.points[0].y);
        // The formula below has one middle point, so it needs exactly three points; other arrows
        // are joined by straight segments.
        if (arrow.curved && arrow.points.size() == 3) {
            // A quadratic curve through the middle point: its control point lies twice as far.
            const ChartPoint& a = arrow.points[0];
            const ChartPoint& m = arrow.points[1];
            const ChartPoint& b = arrow.points[2];
            // Halfway along, a quadratic curve is at (a + 2c + b) / 4; setting that to m gives c =
            // 2m - (a + b) / 2. For a (0, 0), m (50, 20) and b (100, 0) the control point is (50,
            // 40), and the curve passes through (50, 20).
            d += " Q" + pixel(2 * m.x - (a.x + b.x) / 2) + " " + pixel(2 * m.y - (a.y + b.y) / 2) +
                 " " + pixel(b.x) + " " + pixel(b.y);
        } else {
            for (size_t i = 1; i < arrow.points.size(); i++)
                d += " L" + pixel(arrow.points[i].x) + " " + pixel(arrow.points[i].y);
        }
        out += "<g><title>" + xml_escaped(arrow.title) + "</title><path d=\"" + d +
               "\" fill=\"none\" stroke=\"" + INK +
               "\" stroke-width=\"1.5\" marker-end=\"url(#head)\"/>";
        // The white outline is painted before the fill, which keeps the letters readable where the
        // label crosses an arrow.
        if (!arrow.label.empty())
            out += "<text x=\"" + pixel(arrow.label_at.x) + "\" y=\"" + pixel(arrow.label_at.y) +
                   "\" text-anchor=\"middle\" stroke=\"#ffffff\" stroke-width=\"3\" "
                   "paint-order=\"stroke\">" +
                   xml_escaped(arrow.label) + "</text>";
        out += "</g>\n";
    }
    // Boxes follow all arrows, so an arrow that runs into a box is covered by its fill.
    for (const DiagramBox& box : diagram.boxes) {
        out += "<g><title>" + xml_escaped(box.title) + "</title><rect x=\"" + pixel(box.x) +
               "\" y=\"" + pixel(box.y) + "\" width=\"" + pixel(box.width) + "\" height=\"" +
               pixel(box.height) + "\" rx=\"6\" fill=\"#eef3f8\" stroke=\"" + PALETTE[0] +
               "\" stroke-width=\"2\"/>";
        const double line_height = 15;
        // The baseline of the first line, with the block centred on the box; the 4 sets baselines
        // a little below the middle of their lines. In a box at y 0 with height 60, three lines
        // stand at 30 - 15 + 4 = 19, 34 and 49. The size becomes a double before 1 is taken off,
        // so no lines cannot wrap around.
        const double first =
            box.y + box.height / 2 - line_height * (double(box.lines.size()) - 1) / 2 + 4;
        out += "<text text-anchor=\"middle\">";
        // Each line has its own absolute x and y, unlike the legend's relative dy; the first is
        // bold, as the box's heading.
        for (size_t i = 0; i < box.lines.size(); i++)
            out += "<tspan x=\"" + pixel(box.x + box.width / 2) + "\" y=\"" +
                   pixel(first + line_height * double(i)) + "\"" +
                   (i == 0 ? " font-weight=\"bold\"" : "") + ">" + xml_escaped(box.lines[i]) +
                   "</tspan>";
        out += "</text></g>\n";
    }
    return out + "</g>\n</svg>\n";
}

}  // namespace waitline
