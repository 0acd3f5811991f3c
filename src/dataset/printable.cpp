// Escaping of control characters and stray bytes, with a small UTF-8 decoder.
#include "dataset/printable.h"

#include <cstdio>

namespace waitline {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (overlong forms, surrogates and values
// past U+10FFFF are not), 0 when there is none; its code point in *code.
size_t utf8_sequence(std::string_view text, size_t i, unsigned* code) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length;
    unsigned least;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, *code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, *code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, *code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; k++) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        *code = *code << 6 | (c & 0x3F);
    }
    if (*code < least || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

size_t utf8_sequence_length(std::string_view text, size_t i) {
    unsigned code = 0;
    return utf8_sequence(text, i, &code);
}

std::string printable(std::string_view text, size_t most) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (i >= most) return out + "...";
        unsigned code = 0;
        const size_t length = utf8_sequence(text, i, &code);
        char escaped[8];
        if (length == 0 || code < 0x20 || code == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escaped;
            i++;
        } else if (code >= 0x80 && code <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
            out += escaped;
            i += length;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace waitline
