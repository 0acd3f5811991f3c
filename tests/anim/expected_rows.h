// Expected screen rows written without their trailing blanks: each line of a block is padded
// to the 80 cells of a row (text with spaces, attributes with '.').
#pragma once

#include <string>

inline std::string padded_rows(const std::string& block, char fill = ' ') {
    std::string rows;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type stop = block.find('\n', start);
        const std::string line = block.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
        int cells = 0;
        for (unsigned char c : line) cells += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
        rows += line + std::string(cells < 80 ? 80 - cells : 0, fill);
        if (stop == std::string::npos) return rows;
        rows += '\n';
        start = stop + 1;
    }
}

inline std::string padded_attrs(const std::string& block) { return padded_rows(block, '.'); }
