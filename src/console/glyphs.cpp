// Code page 437 glyphs as UTF-8, computed once at compile time from the Unicode table.
#include "console/glyphs.h"

#include <array>

namespace waitline {

namespace {

// A lookup is a single array index: the builder encodes each code point straight into its slot and
// terminates it, and the accessor returns a pointer into that table.
struct Utf8Glyph {
    char bytes[4];
};

// Returns the byte count and writes no terminator; the caller adds it.
constexpr int encode(char32_t code, char* out) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        // U+2554 gives 0xE2 0x95 0x94: the top 4 bits, then two groups of 6.
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

constexpr std::array<Utf8Glyph, 256> make_utf8_table() {
    std::array<Utf8Glyph, 256> table{};
    for (int i = 0; i < 256; i++) {
        int n = encode(CP437_UNICODE[i], table[i].bytes);
        // A 4-byte glyph would index past the array here, which stops the build.
        table[i].bytes[n] = '\0';  // every glyph of the table fits in 3 bytes
    }
    return table;
}

constexpr std::array<Utf8Glyph, 256> UTF8_GLYPHS = make_utf8_table();

}  // namespace

// The pointer stays valid for the whole run, and a uint8_t cannot exceed the 256 entries.
const char* cp437_utf8(uint8_t byte) { return UTF8_GLYPHS[byte].bytes; }

}  // namespace waitline
