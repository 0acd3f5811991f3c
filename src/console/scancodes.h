// PC keyboard scan codes of the US layout: the scan code of every character a key types, and
// the keys known by name. Used by the in-memory key script and the terminal key decoder.
// Pure data; no state.
#pragma once

#include <cstdint>

namespace waitline {

// clang-format off
constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_BACKSPACE = 0x0E;
constexpr uint8_t SCAN_TAB = 0x0F;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t SCAN_PRTSC = 0x37;  // Print Screen
constexpr uint8_t SCAN_SPACE = 0x39;
constexpr uint8_t SCAN_F1 = 0x3B, SCAN_F2 = 0x3C, SCAN_F3 = 0x3D, SCAN_F4 = 0x3E, SCAN_F5 = 0x3F;
constexpr uint8_t SCAN_F6 = 0x40, SCAN_F7 = 0x41, SCAN_F8 = 0x42, SCAN_F9 = 0x43, SCAN_F10 = 0x44;
constexpr uint8_t SCAN_PAUSE = 0x45;  // Pause/Break
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_PGUP = 0x49;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_PGDN = 0x51;
constexpr uint8_t SCAN_INS = 0x52;
constexpr uint8_t SCAN_DEL = 0x53;
constexpr uint8_t SCAN_F11 = 0x57;
constexpr uint8_t SCAN_F12 = 0x58;
constexpr uint8_t SCAN_CTRL_PRTSC = 0x72;  // Ctrl+Print Screen
// clang-format on

// Scan code of the key that types each 7-bit character on a US keyboard (shifted or not;
// control characters give the key of their letter, or Enter, Tab, Backspace, Esc); 0 = none.
// clang-format off
inline constexpr uint8_t ASCII_SCAN_CODES[128] = {
    // 0x00: NUL, Ctrl-A .. Ctrl-O (0x08 Backspace, 0x09 Tab, 0x0D Enter)
    0x00, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x0E, 0x0F, 0x24, 0x25, 0x26, 0x1C, 0x31, 0x18,
    // 0x10: Ctrl-P .. Ctrl-Z, Esc, Ctrl-\ Ctrl-] Ctrl-^ Ctrl-_
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,
    // 0x20: space ! " # $ % & ' ( ) * + , - . /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0x30: 0 1 2 3 4 5 6 7 8 9 : ; < = > ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // 0x40: @ A .. O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // 0x50: P .. Z [ \ ] ^ _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    // 0x60: ` a .. o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // 0x70: p .. z { | } ~ DEL
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x53,
};
// clang-format on

constexpr uint8_t scan_code_of(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 128 ? ASCII_SCAN_CODES[u] : 0;
}

// Keys known by name: the character they produce (0 for none) and their scan code. Pause and
// PrtSc are the console's own keys (see backend.h).
struct NamedKey {
    const char* name;
    uint8_t ch;
    uint8_t scan;
};
// clang-format off
inline constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 13, SCAN_ENTER}, {"Esc", 27, SCAN_ESC},     {"Bksp", 8, SCAN_BACKSPACE},
    {"Tab", 9, SCAN_TAB},      {"Space", ' ', SCAN_SPACE}, {"Up", 0, SCAN_UP},
    {"Down", 0, SCAN_DOWN},    {"Left", 0, SCAN_LEFT},     {"Right", 0, SCAN_RIGHT},
    {"PgUp", 0, SCAN_PGUP},    {"PgDn", 0, SCAN_PGDN},     {"Home", 0, SCAN_HOME},
    {"End", 0, SCAN_END},      {"Ins", 0, SCAN_INS},       {"Del", 0, SCAN_DEL},
    {"F1", 0, SCAN_F1},        {"F2", 0, SCAN_F2},         {"F3", 0, SCAN_F3},
    {"F4", 0, SCAN_F4},        {"F5", 0, SCAN_F5},         {"F6", 0, SCAN_F6},
    {"F7", 0, SCAN_F7},        {"F8", 0, SCAN_F8},         {"F9", 0, SCAN_F9},
    {"F10", 0, SCAN_F10},      {"F11", 0, SCAN_F11},       {"F12", 0, SCAN_F12},
    {"Pause", 0, SCAN_PAUSE},  {"PrtSc", 0, SCAN_PRTSC},
};
// clang-format on

// The named key of that name (case-sensitive, as in NAMED_KEYS), or nullptr.
const NamedKey* find_named_key(const char* name, int length);

}  // namespace waitline
