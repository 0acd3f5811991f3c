// Expected screen rows for the solver's screen tests: blocks of text padded to 80 columns.
#pragma once

#include <string>

#include "console/memory_console.h"

namespace solver_test {

// The rows of a raw string block (its first line break dropped), each padded to 80 cells.
inline std::string padded_rows(const std::string& block) {
    std::string text = block.size() > 0 && block[0] == '\n' ? block.substr(1) : block;
    std::string rows;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                        : end - start);
        int cells = 0;
        for (unsigned char c : line) cells += (c & 0xC0) != 0x80;
        if (!rows.empty() || start > 0) rows += '\n';
        rows += line + std::string(cells < 80 ? 80 - cells : 0, ' ');
        if (end == std::string::npos) return rows;
        start = end + 1;
    }
}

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
