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

}  // namespace
