#include "batch/progress_line.h"

#include <gtest/gtest.h>

using namespace waitline;

namespace {

TEST(ProgressLine, ShowsAfterASecondRedrawsInPlaceAndErasesItself) {
    ProgressLine line;
    EXPECT_EQ(line.update(0.2, 3.0, 0.5), "");
    EXPECT_EQ(line.erase(), "") << "a short run leaves nothing on the terminal";
    const std::string first = line.update(0.25, 75.0, 1.2);
    EXPECT_EQ(first,
              "\rwaitline: [##########..............................]  25 %, about 2 min left");
    EXPECT_EQ(line.update(0.25, 75.0, 1.3), "") << "the same line is not written again";
    EXPECT_EQ(line.update(1.0, 0.2, 5.0),
              "\rwaitline: [########################################] 100 %, about 1 s left  ");
    EXPECT_EQ(line.erase(), "\r" + std::string(first.size() - 3, ' ') + "\r");
}

// The time left in seconds, in minutes, and past an hour in hours and minutes (rounded up).
TEST(ProgressLine, SaysTheTimeLeftInSecondsMinutesOrHours) {
    const struct {
        double seconds;
        const char* said;
    } cases[] = {{59.2, "about 60 s left"},
                 {61, "about 2 min left"},
                 {3540, "about 59 min left"},
                 {3541, "about 1 h 0 min left"},
                 {32340, "about 8 h 59 min left"},
                 {32341, "about 9 h 0 min left"},
                 {1e300, "about 277777 h 47 min left"}};
    for (const auto& c : cases) {
        ProgressLine line;
        const std::string text = line.update(0.5, c.seconds, 2.0);
        EXPECT_EQ(text.substr(text.find("%, ") + 3), c.said) << c.seconds;
    }
}

// On a narrow terminal the line stays within the width less three columns, so that it never
// wraps, even with a "^C" echoed after it: the bar shrinks, then goes, then the text is cut.
TEST(ProgressLine, FitsATerminalNarrowerThanItsBar) {
    struct Case {
        int columns;
        const char* line;
    };
    const Case cases[] = {
        {80, "\rwaitline: [##########..............................]  25 %, about 2 min left"},
        {60, "\rwaitline: [#####................]  25 %, about 2 min left"},
        {50, "\rwaitline: [##.........]  25 %, about 2 min left"},
        {40, "\rwaitline:  25 %, about 2 min left"},
        {20, "\rwaitline:  25 %, "},
        {3, "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        ProgressLine line;
        const std::string text = line.update(0.25, 75.0, 1.2, c.columns);
        EXPECT_EQ(text, c.line);
    }
    ProgressLine shrinking;
    shrinking.update(0.25, 75.0, 1.2, 80);
    EXPECT_EQ(shrinking.update(0.5, 70.0, 1.3, 32), "\rwaitline:  50 %, about 2 min ")
        << "blanks over the longer line before, within the width";
}

}  // namespace
