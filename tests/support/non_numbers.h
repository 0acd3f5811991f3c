// The check that no figure on the screen shows as nan or inf, shared by the bad-input sweep and
// the fuzz target. Only what the program wrote counts: text the user typed, which the line
// editor echoed ("inf" typed at a prompt), is no figure of the program's.
#pragma once

#include <string>
#include <vector>

#include "console/memory_console.h"

// The 80 glyphs of a row of screen_row, one UTF-8 string each.
inline std::vector<std::string> row_glyphs(const std::string& row) {
    std::vector<std::string> glyphs;
    for (unsigned char c : row) {
        if ((c & 0xC0) != 0x80 || glyphs.empty()) glyphs.emplace_back();
        glyphs.back() += static_cast<char>(c);
    }
    return glyphs;
}

// Whether cells [at, at + 3) of the row spell the word in any case.
inline bool spells(const std::vector<std::string>& glyphs, size_t at, const char* word) {
    for (size_t i = 0; i < 3; i++) {
        const std::string& g = glyphs[at + i];
        if (g.size() != 1 || (g[0] | 0x20) != word[i]) return false;
    }
    return true;
}

inline bool is_ascii_letter(const std::string& glyph) {
    return glyph.size() == 1 && ((glyph[0] | 0x20) >= 'a' && (glyph[0] | 0x20) <= 'z');
}

// The rows of the screen as it is now that show "nan" or "inf" (any case, "-nan" too) as a word
// the program wrote: three cells none of which the line editor echoed, neither neighbour a letter
// the program wrote. Each as "row N: text\n"; empty when there is none.
inline std::string rows_showing_non_numbers() {
    std::string found;
    for (int r = 1; r <= 25; r++) {
        std::string text = waitline::screen_row(r);
        std::string echoes = waitline::screen_row_echoes(r);
        std::vector<std::string> glyphs = row_glyphs(text);
        auto program_letter = [&](size_t c) {
            return c < glyphs.size() && echoes[c] != 'e' && is_ascii_letter(glyphs[c]);
        };
        for (size_t c = 0; c + 3 <= glyphs.size(); c++) {
            if (!spells(glyphs, c, "nan") && !spells(glyphs, c, "inf")) continue;
            if (echoes.compare(c, 3, "...") != 0) continue;
            if ((c > 0 && program_letter(c - 1)) || program_letter(c + 3)) continue;
            found += "row " + std::to_string(r) + ": " + text + "\n";
            break;
        }
    }
    return found;
}
