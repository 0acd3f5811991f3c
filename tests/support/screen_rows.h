// Expected screen rows for the screen tests: blocks written without their trailing blanks, each
// row padded to the 80 cells that screen_row and screen_row_attrs return; the screens the
// end-to-end and browser tests share with the unit tests, read from tests/e2e/screens/; and
// the screen as it is now, read from a row on.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console.h"

// One row of UTF-8 text padded with `fill` to 80 glyphs.
inline std::string padded_row(std::string_view row, char fill = ' ') {
    int glyphs = 0;
    for (unsigned char c : row) glyphs += (c & 0xC0) != 0x80;
    std::string out(row);
    if (glyphs < 80) out.append(80 - glyphs, fill);
    return out;
}

// Pads every row of the block with `fill` (' ' for text, '.' for attributes) and joins them
// with '\n' as screen_rows does. A leading new line (a raw literal opened on its own line) is
// dropped.
inline std::string padded_rows(std::string_view block, char fill = ' ') {
    if (!block.empty() && block.front() == '\n') block.remove_prefix(1);
    std::string out;
    for (;;) {
        size_t end = block.find('\n');
        out += padded_row(block.substr(0, end), fill);
        if (end == std::string_view::npos) return out;
        out += '\n';
        block.remove_prefix(end + 1);
    }
}

inline std::string padded_attrs(std::string_view block) { return padded_rows(block, '.'); }

// `count` rows of 80 spaces, joined as screen_rows joins them.
inline std::string blank_rows(int count) {
    std::string rows;
    for (int r = 0; r < count; ++r) rows += (r > 0 ? "\n" : "") + std::string(80, ' ');
    return rows;
}

// How many rows a block has, as padded_rows counts them.
inline int row_count(const std::string& block) {
    std::string rows = padded_rows(block);
    int count = 1;
    for (char c : rows) count += c == '\n';
    return count;
}

// ---- the screens shared with the end-to-end and browser tests -----------------------------

// Rows first..last (counted from 1) of a file of tests/e2e/screens/, padded and joined as
// padded_rows does. The file's rows are its lines that begin with "|" (the "|" left out): a
// whole block, or in a table of steps (model1_report.txt) the 25 rows of the step marked
// `mark`.
inline std::string shared_rows(const std::string& file, int first, int last,
                               const std::string& mark = "") {
    std::ifstream in(std::string(WAITLINE_SOURCE_DIR) + "/tests/e2e/screens/" + file);
    if (!in) throw std::runtime_error("no file of screens " + file);
    std::vector<std::string> rows, marked;
    bool found = mark.empty();
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("step ", 0) == 0) rows.clear();
        if (line.rfind("|", 0) == 0) rows.push_back(line.substr(1));
        if (!mark.empty() && line == "mark " + mark) {
            marked = rows;
            found = true;
        }
    }
    if (!found) throw std::runtime_error("no mark \"" + mark + "\" in " + file);
    const std::vector<std::string>& chosen = mark.empty() ? rows : marked;
    if (first < 1 || last > static_cast<int>(chosen.size()) || first > last)
        throw std::out_of_range(file + " has no rows " + std::to_string(first) + " to " +
                                std::to_string(last));
    std::string out;
    for (int r = first; r <= last; r++) out += (r > first ? "\n" : "") + padded_row(chosen[r - 1]);
    return out;
}

// ---- the screen as it is now --------------------------------------------------------------

// The attributes of a range of rows, joined as screen_rows joins the text.
inline std::string screen_attrs(int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++) {
        if (r > first) out += '\n';
        out += waitline::screen_row_attrs(r);
    }
    return out;
}

// The screen from row `first` on, as many rows as the block has.
inline std::string screen_from(int first, const std::string& block) {
    return waitline::screen_rows(first, first + row_count(block) - 1);
}

// Whether rows first..last are all in normal attributes.
inline bool rows_are_normal(int first, int last) {
    for (int r = first; r <= last; ++r) {
        if (waitline::screen_row_attrs(r) != std::string(80, '.')) return false;
    }
    return true;
}
