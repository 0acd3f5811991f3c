// Keys by name, as the web page sends them: each name gives the very key the terminal's decoder
// makes of the bytes an xterm sends for that key, and other names give none.
#include "console/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/keymap.h"

using namespace waitline;

namespace {

// Holds no expected key: the test takes it from decode_key, so the names are held to the decoder
// and not to a second table of codes.
struct NameCase {
    const char* name;
    std::string terminal_bytes;  // what an xterm sends for the key
};

// Tab and Ctrl-I send the same byte, as do Enter and Ctrl-M, so each pair must name one key. Bksp
// and Ctrl-H send different bytes. The bytes of Alt-5 are written as two literals because a hex
// escape would otherwise take the 5 as one more digit.
const NameCase NAME_CASES[] = {
    {"a", "a"},
    {"Q", "Q"},
    {"7", "7"},
    {"#", "#"},
    {"{", "{"},
    {"~", "~"},
    {"Enter", "\r"},
    {"Bksp", "\x7f"},
    {"Esc", "\x1b"},
    {"Tab", "\t"},
    {"Space", " "},
    {"Shift-Tab", "\x1b[Z"},
    {"Up", "\x1b[A"},
    {"Down", "\x1b[B"},
    {"Right", "\x1b[C"},
    {"Left", "\x1b[D"},
    {"Home", "\x1b[H"},
    {"End", "\x1b[F"},
    {"PgUp", "\x1b[5~"},
    {"PgDn", "\x1b[6~"},
    {"Ins", "\x1b[2~"},
    {"Del", "\x1b[3~"},
    {"F1", "\x1bOP"},
    {"F4", "\x1bOS"},
    {"F5", "\x1b[15~"},
    {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"},
    {"F12", "\x1b[24~"},
    {"Pause", "\x1b[P"},
    {"Ctrl-P", "\x10"},
    {"Ctrl-S", "\x13"},
    {"Ctrl-q", "\x11"},
    {"Ctrl-H", "\x08"},
    {"Ctrl-I", "\t"},
    {"Ctrl-M", "\r"},
    {"Alt-X", "\x1bX"},
    {"Alt-x", "\x1bx"},
    {"Alt-5", "\x1b"
              "5"},
    {"Alt-/", "\x1b/"},
};

TEST(KeyNames, EachNameIsTheKeyTheTerminalDecoderGives) {
    for (const NameCase& c : NAME_CASES) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.terminal_bytes.data());
        // The false says that no more bytes will come. With true, the single byte of Esc would be
        // reported as partial and not as a key.
        Decoded terminal = decode_key(bytes, static_cast<int>(c.terminal_bytes.size()), false);
        ASSERT_EQ(terminal.status, DecodeStatus::key) << c.name;
        KeyEvent key{0xFF, 0xFF};
        ASSERT_TRUE(key_of_name(c.name, &key)) << c.name;
        EXPECT_EQ(key.ch, terminal.key.ch) << c.name;
        EXPECT_EQ(key.scan, terminal.key.scan) << c.name;
    }
}

TEST(KeyNames, OtherNamesAreNoKey) {
    // Names are matched with their case, so "enter" fails, and raw control bytes fail although
    // Bksp and Tab are names.
    const char* const OTHERS[] = {"",       "enter", "F13",  "Ctrl-1", "Ctrl-",    "Alt-",
                                  "Alt-XY", "Hyper", "\x7f", "\t",     "\xc3\xa9", "Shift-A"};
    for (const char* name : OTHERS) {
        KeyEvent key{0xFF, 0xFF};
        EXPECT_FALSE(key_of_name(name, &key)) << name;
        EXPECT_EQ(key.ch, 0xFF) << name << ": the key is left alone";
    }
}

}  // namespace
