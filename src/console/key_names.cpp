// Key names to PC keys: characters, Ctrl and Alt go through the terminal's own decoder, so the
// two cannot differ; the keys without a character come from the named-key table.
#include "console/key_names.h"

#include <cstdint>

#include "console/keymap.h"
#include "console/scancodes.h"

namespace waitline {

namespace {

constexpr uint8_t ESC = 0x1B;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_printable(char c) { return c >= 0x20 && c < 0x7F; }

// The key the terminal's decoder makes of these bytes, when they are one whole key.
bool decoded(const uint8_t* bytes, int length, KeyEvent* key) {
    Decoded d = decode_key(bytes, length, false);
    if (d.status != DecodeStatus::key || d.length != length) return false;
    *key = d.key;
    return true;
}

}  // namespace

bool key_of_name(std::string_view name, KeyEvent* key) {
    if (name.size() == 1 && is_printable(name[0])) {
        uint8_t byte = static_cast<uint8_t>(name[0]);
        return decoded(&byte, 1, key);
    }
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && is_letter(name[5])) {
        uint8_t byte = static_cast<uint8_t>(name[5] & 0x1F);  // the control character
        return decoded(&byte, 1, key);
    }
    if (name.size() == 5 && name.substr(0, 4) == "Alt-" && is_printable(name[4])) {
        uint8_t bytes[2] = {ESC, static_cast<uint8_t>(name[4])};  // a terminal's Meta prefix
        return decoded(bytes, 2, key);
    }
    if (name == "Shift-Tab") {
        *key = {0, SCAN_TAB};
        return true;
    }
    if (const NamedKey* named = find_named_key(name.data(), static_cast<int>(name.size()))) {
        *key = {named->ch, named->scan};
        return true;
    }
    return false;
}

}  // namespace waitline
