// Expected screen rows for the screen tests: blocks written without their trailing blanks, each
// row padded to the 80 cells that screen_row and screen_row_attrs return.
#pragma once

#include <string>
#include <string_view>

#include "console/memory_console.h"

using namespace waitline;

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

// The attributes of a range of rows, joined as screen_rows joins the text.
inline std::string screen_attrs(int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++) {
        if (r > first) out += '\n';
        out += screen_row_attrs(r);
    }
    return out;
}
