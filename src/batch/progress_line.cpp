// The progress line: "waitline: [#########...........]  45 %, about 12 s left".
#include "batch/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace waitline {

namespace {

constexpr int BAR_WIDTH = 40;
// The narrowest bar worth drawing; below it the line goes without one.
constexpr int LEAST_BAR_WIDTH = 10;

std::string time_left(double seconds) {
    char text[48];
    seconds = std::min(seconds, 1e9);  // some 30 years: beyond it, the count of hours is no use
    if (seconds < 60)
        std::snprintf(text, sizeof text, "about %d s left", static_cast<int>(std::ceil(seconds)));
    else if (const int minutes = static_cast<int>(std::ceil(seconds / 60)); minutes < 60)
        std::snprintf(text, sizeof text, "about %d min left", minutes);
    else
        std::snprintf(text, sizeof text, "about %d h %d min left", minutes / 60, minutes % 60);
    return text;
}

}  // namespace

std::string ProgressLine::update(double done, double seconds_left, double elapsed, int columns) {
    if (!shown_ && elapsed < PROGRESS_DELAY_SECONDS) return {};
    done = std::clamp(done, 0.0, 1.0);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d %%", static_cast<int>(done * 100));
    const std::string figures =
        std::string(percent) + ", " + time_left(std::max(0.0, seconds_left));
    // Within columns - 1 so as never to wrap, and two less, so that a "^C" that the terminal
    // echoes after it still fits on the line that the end blanks.
    const size_t most = columns <= 0   ? std::string::npos
                        : columns <= 3 ? 0
                                       : static_cast<size_t>(columns - 3);
    const size_t around_bar = std::string("waitline: [] ").size() + figures.size();
    const int bar = most == std::string::npos
                        ? BAR_WIDTH
                        : static_cast<int>(std::min<size_t>(
                              BAR_WIDTH, most > around_bar ? most - around_bar : 0));
    std::string line = "waitline: " + figures;
    if (bar >= LEAST_BAR_WIDTH) {
        const int filled = static_cast<int>(done * bar);
        line = "waitline: [" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(bar - filled), '.') + "] " + figures;
    }
    if (line.size() > most) line.resize(most);
    if (shown_ && line == last_) return {};
    // Blanks over what the last line had more (within the width).
    std::string text = "\r" + line;
    if (last_.size() > line.size())
        text += std::string(std::min(last_.size(), most) - line.size(), ' ');
    shown_ = true;
    last_ = line;
    return text;
}

std::string ProgressLine::erase() const {
    if (!shown_) return {};
    return "\r" + std::string(last_.size(), ' ') + "\r";
}

}  // namespace waitline
