// Expected screen rows for the whole-flow tests: a block of rows written without their
// trailing blanks, each padded to the 80 columns that screen_row and screen_row_attrs return.
#pragma once

#include "console/memory_console.h"

#include <string>
#include <string_view>

// Pads every row of the block to 80 glyphs with `fill` (' ' for text, '.' for attributes) and
// joins them with '\n' as screen_rows does. A leading new line (a raw literal opened on its
// own line) is dropped.
inline std::string padded_rows(std::string_view block, char fill = ' ') {
    if (!block.empty() && block.front() == '\n') block.remove_prefix(1);
    std::string out;
    for (;;) {
        size_t end = block.find('\n');
        std::string_view row = block.substr(0, end);
        int glyphs = 0;
        for (unsigned char c : row)
            glyphs += (c & 0xC0) != 0x80;
        out.append(row);
        if (glyphs < 80) out.append(80 - glyphs, fill);
        if (end == std::string_view::npos) return out;
        out += '\n';
        block.remove_prefix(end + 1);
    }
}

// The attributes of a range of rows, joined as screen_rows joins the text.
inline std::string screen_attrs(int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++)
        out += screen_row_attrs(r) + (r < last ? "\n" : "");
    return out;
}
