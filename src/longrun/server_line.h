// The servers' next free times of a long run, with the smallest always first, and the one
// change a first-come-first-served line makes: the server free first takes a customer, so its
// time is replaced by a later one. Up to MOST_SORTED_SERVERS the times are kept sorted and the
// new one goes in without a branch on the data (the fastest here up to 64); above, a binary
// heap. Both hold the same times after the same changes, so a run's figures do not depend on
// which is used. Reads and writes only the array it is given.
#pragma once

#include <algorithm>
#include <cstddef>

namespace waitline {

constexpr size_t MOST_SORTED_SERVERS = 64;

// Sorted times: drops times[0] and puts `later` (>= times[0]) in its place in the order. Each
// slot takes the smaller of its right neighbour and `later`, or its own time if that is larger:
// slots before the new time's place shift left, the one at it takes the new time, the rest stay.
inline void sorted_replace_smallest(double* times, size_t count, double later) {
    for (size_t j = 0; j + 1 < count; j++)
        times[j] = std::max(std::min(times[j + 1], later), times[j]);
    times[count - 1] = std::max(later, times[count - 1]);
}

// A binary min-heap: puts `later` in place of the smallest and restores the order.
inline void heap_replace_smallest(double* heap, size_t count, double later) {
    size_t i = 0;
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= count) break;
        if (child + 1 < count && heap[child + 1] < heap[child]) child++;
        if (!(heap[child] < later)) break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = later;
}

inline void replace_smallest(double* times, size_t count, double later) {
    if (count <= MOST_SORTED_SERVERS)
        sorted_replace_smallest(times, count, later);
    else
        heap_replace_smallest(times, count, later);
}

}  // namespace waitline
