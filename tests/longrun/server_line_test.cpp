// The servers' line: the sorted array and the heap hold the same times after the same changes,
// so a long run's figures are the same whichever holds them.
#include "longrun/server_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace waitline;

namespace {

TEST(ServerLine, TheSortedLineAndTheHeapGiveTheSameSmallestTimeAtEveryStep) {
    for (size_t servers : {1, 2, 3, 10, 63, 64, 65, 200}) {
        SCOPED_TRACE(servers);
        std::mt19937_64 engine(servers);
        std::vector<double> sorted(servers, 0.0), heap(servers, 0.0);
        for (int step = 0; step < 20000; step++) {
            ASSERT_EQ(sorted[0], heap[0]) << "step " << step;
            ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
            // whole numbers, so that ties are common; now and then the time of the first itself
            const double later = sorted[0] + static_cast<double>(engine() % (servers + 2));
            sorted_replace_smallest(sorted.data(), servers, later);
            heap_replace_smallest(heap.data(), servers, later);
        }
        std::sort(heap.begin(), heap.end());
        EXPECT_EQ(sorted, heap);
    }
}

}  // namespace
