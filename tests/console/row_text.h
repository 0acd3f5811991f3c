// Helpers of the console tests: expected rows written short and padded to 80 columns.
#pragma once

#include <string>

#include "console/memory_console.h"

// Pads a row of UTF-8 text with spaces to 80 glyphs.
inline std::string padded_row(const std::string& text) {
    int glyphs = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) glyphs++;
    return text + std::string(glyphs < 80 ? 80 - glyphs : 0, ' ');
}

// Pads every row of a block written with '\n' between rows.
inline std::string padded_rows(const std::string& block) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = block.find('\n', start);
        out += padded_row(block.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return out;
        out += '\n';
        start = end + 1;
    }
}
