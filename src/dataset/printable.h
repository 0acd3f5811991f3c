// Text from outside the program (file names, keys and texts of a file, a parser's words) as a
// message may repeat it: no byte that a terminal could act on gets through. Reads and writes
// nothing of the shared state.
#pragma once

#include <string>
#include <string_view>

namespace waitline {

// The text with its control characters escaped: C0 controls and DEL as \xNN, C1 controls
// (U+0080 to U+009F) as \uNNNN, and bytes that are not UTF-8 as \xNN; every other character
// as it is. Applied twice it changes nothing more. Cut after `most` bytes of the text, with
// "..." after the cut.
std::string printable(std::string_view text, size_t most = std::string_view::npos);

// Length of the well-formed UTF-8 sequence that starts at text[i] (1 for ASCII), or 0 where
// none does (a stray byte, an overlong form, a surrogate, a value past U+10FFFF, a cut end).
size_t utf8_sequence_length(std::string_view text, size_t i);

}  // namespace waitline
