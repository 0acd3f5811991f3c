// The fuzzer's keyboard: every byte of an input is one PC key event, so that each key the
// program reacts to is one byte away. make_corpus.py writes key scripts in the same map.
// Pure data and one conversion; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/backend.h"
#include "console/scancodes.h"

namespace waitline {

// 0x00..0x7F: the character with the scan code of the key that types it on a US keyboard
//             (0x0D Enter, 0x08 Backspace, 0x09 Tab, 0x1B Esc, 0x01..0x1A Ctrl-A..Ctrl-Z).
// 0x80..0x98: the keys without a character, in EXTENDED_KEYS order.
// 0xA0..0xB9: Alt-A..Alt-Z (no character, the letter's scan code).
// 0xFE:       the next two bytes are a raw event: character, then scan code.
// Any other byte: that character with no scan code.
constexpr uint8_t FIRST_EXTENDED_BYTE = 0x80;
inline constexpr uint8_t EXTENDED_KEYS[] = {
    SCAN_UP,   SCAN_DOWN, SCAN_LEFT,  SCAN_RIGHT, SCAN_PGUP,
    SCAN_PGDN, SCAN_HOME, SCAN_END,   SCAN_INS,   SCAN_DEL,
    0x3B,      0x3C,      0x3D,       0x3E,       0x3F,
    0x40,      0x41,      0x42,       0x43,       0x44,
    SCAN_F11,  SCAN_F12,  SCAN_PAUSE, SCAN_PRTSC, SCAN_CTRL_PRTSC,
};  // Up Down Left Right PgUp PgDn Home End Ins Del F1..F10 F11 F12 Pause PrtSc Ctrl-PrtSc
constexpr uint8_t FIRST_ALT_BYTE = 0xA0;
constexpr uint8_t RAW_KEY_BYTE = 0xFE;

inline std::vector<KeyEvent> keys_of_bytes(const uint8_t* data, size_t size) {
    std::vector<KeyEvent> keys;
    keys.reserve(size);
    for (size_t i = 0; i < size; i++) {
        uint8_t b = data[i];
        if (b < 0x80) {
            keys.push_back(KeyEvent{b, scan_code_of(static_cast<char>(b))});
        } else if (b >= FIRST_EXTENDED_BYTE && b < FIRST_EXTENDED_BYTE + sizeof EXTENDED_KEYS) {
            keys.push_back(KeyEvent{0, EXTENDED_KEYS[b - FIRST_EXTENDED_BYTE]});
        } else if (b >= FIRST_ALT_BYTE && b < FIRST_ALT_BYTE + 26) {
            keys.push_back(
                KeyEvent{0, scan_code_of(static_cast<char>('A' + (b - FIRST_ALT_BYTE)))});
        } else if (b == RAW_KEY_BYTE) {
            if (i + 2 >= size) break;  // an incomplete raw event ends the input
            keys.push_back(KeyEvent{data[i + 1], data[i + 2]});
            i += 2;
        } else {
            keys.push_back(KeyEvent{b, 0});
        }
    }
    return keys;
}

}  // namespace waitline
