// The solver's screen tests: blank screens, screens read from a row on, rows without attributes.
#pragma once

#include <string>

#include "console/memory_console.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace solver_test {

using ::padded_rows;

// `count` rows of 80 spaces, joined as screen_rows joins them.
inline std::string blank_rows(int count) {
    std::string rows;
    for (int r = 0; r < count; ++r) rows += (r > 0 ? "\n" : "") + std::string(80, ' ');
    return rows;
}

inline int row_count(const std::string& block) {
    std::string rows = padded_rows(block);
    int count = 1;
    for (char c : rows) count += c == '\n';
    return count;
}

// The screen from row `first` on, as many rows as the block has, in normal attributes.
inline std::string screen_from(int first, const std::string& block) {
    return screen_rows(first, first + row_count(block) - 1);
}

inline bool rows_are_normal(int first, int last) {
    for (int r = first; r <= last; ++r) {
        if (screen_row_attrs(r) != std::string(80, '.')) return false;
    }
    return true;
}

}  // namespace solver_test
