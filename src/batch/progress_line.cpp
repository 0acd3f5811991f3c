// The progress line: "waitline: [#########...........]  45 %, about 12 s left".
#include "batch/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace waitline {

namespace {

constexpr int BAR_WIDTH = 40;

std::string time_left(double seconds) {
    char text[48];
    if (seconds < 60)
        std::snprintf(text, sizeof text, "about %d s left", static_cast<int>(std::ceil(seconds)));
    else
        std::snprintf(text, sizeof text, "about %d min left",
                      static_cast<int>(std::ceil(seconds / 60)));
    return text;
}

}  // namespace

std::string ProgressLine::update(double done, double seconds_left, double elapsed) {
    if (!shown_ && elapsed < PROGRESS_DELAY_SECONDS) return {};
    done = std::clamp(done, 0.0, 1.0);
    const int filled = static_cast<int>(done * BAR_WIDTH);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d %%", static_cast<int>(done * 100));
    const std::string line = "waitline: [" + std::string(static_cast<size_t>(filled), '#') +
                             std::string(static_cast<size_t>(BAR_WIDTH - filled), '.') + "] " +
                             percent + ", " + time_left(std::max(0.0, seconds_left));
    if (shown_ && line == last_) return {};
    // Blanks over what the last line had more.
    std::string text = "\r" + line;
    if (last_.size() > line.size()) text += std::string(last_.size() - line.size(), ' ');
    shown_ = true;
    last_ = line;
    return text;
}

std::string ProgressLine::erase() const {
    if (!shown_) return {};
    return "\r" + std::string(last_.size(), ' ') + "\r";
}

}  // namespace waitline
