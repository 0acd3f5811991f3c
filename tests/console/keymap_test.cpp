// Decoding of terminal input: a table of byte sequences and the PC keys they give.
#include "console/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace waitline;

namespace {

// One call of decode_key: the bytes and the flag go in, and the status, the length and the key are
// expected back. A partial result has length 0, since nothing is used up yet; a skipped one has
// the number of bytes to drop.
struct KeyCase {
    const char* name;
    std::string bytes;
    // Decides between waiting and settling when the bytes could still grow into a longer sequence:
    // "\x1b[" is partial with true and Alt-[ with false.
    bool more_may_come;
    DecodeStatus status;
    int length;
    KeyEvent key;
};

// Puts all four values in one text, so that a single failed comparison shows the whole result.
std::string describe(const Decoded& d) {
    return "status " + std::to_string(static_cast<int>(d.status)) + " length " +
           std::to_string(d.length) + " ch " + std::to_string(d.key.ch) + " scan " +
           std::to_string(d.key.scan);
}

const DecodeStatus K = DecodeStatus::key;
const DecodeStatus P = DecodeStatus::partial;
const DecodeStatus S = DecodeStatus::skipped;

// The length matters as much as the key, because the caller goes on from there. In "esc before
// esc" only the first byte is used, which leaves the arrow sequence whole for the next call. The
// overlong sequence is dropped in full, 2 + 40 = 42 bytes, even though more may come. The "utf-8
// letter" row drops 2 bytes and leaves the x after them.
const KeyCase KEY_CASES[] = {
    // Characters of the US layout and the keys that make control bytes.
    {"letter", "a", true, K, 1, {'a', 0x1E}},
    {"capital", "Q", true, K, 1, {'Q', 0x10}},
    {"digit", "7", true, K, 1, {'7', 0x08}},
    {"space", " ", true, K, 1, {' ', 0x39}},
    {"shifted punctuation", "#", true, K, 1, {'#', 0x04}},
    {"enter cr", "\r", true, K, 1, {13, 0x1C}},
    {"enter lf", "\n", true, K, 1, {13, 0x1C}},
    {"backspace del", "\x7f", true, K, 1, {8, 0x0E}},
    {"ctrl-h, the character of backspace with the scan code of H", "\x08", true, K, 1, {8, 0x23}},
    {"tab", "\t", true, K, 1, {9, 0x0F}},
    {"ctrl-s", "\x13", true, K, 1, {0x13, 0x1F}},
    {"ctrl-p", "\x10", true, K, 1, {0x10, 0x19}},
    {"ctrl-q", "\x11", true, K, 1, {0x11, 0x10}},
    {"ctrl-c", "\x03", true, K, 1, {0x03, 0x2E}},
    {"ctrl-space", std::string(1, '\0'), true, K, 1, {0, 0x03}},
    {"ctrl-backslash", "\x1c", true, K, 1, {0x1C, 0x2B}},
    {"ctrl-underscore", "\x1f", true, K, 1, {0x1F, 0x0C}},
    // Esc alone, Alt, and escape sequences not yet complete.
    {"esc waits", "\x1b", true, P, 0, {0, 0}},
    {"esc alone", "\x1b", false, K, 1, {27, 0x01}},
    {"esc before esc", "\x1b\x1b[A", true, K, 1, {27, 0x01}},
    {"esc before enter", "\x1b\r", true, K, 1, {27, 0x01}},
    {"alt-x", "\x1bx", true, K, 2, {0, 0x2D}},
    {"alt-shift-h", "\x1bH", true, K, 2, {0, 0x23}},
    {"alt-[ after the wait", "\x1b[", false, K, 2, {0, 0x1A}},
    {"alt-o after the wait", "\x1bO", false, K, 2, {0, 0x18}},
    {"csi waits", "\x1b[", true, P, 0, {0, 0}},
    {"csi parameter waits", "\x1b[1;5", true, P, 0, {0, 0}},
    {"unfinished csi skipped", "\x1b[1;5", false, S, 5, {0, 0}},
    {"overlong csi skipped", "\x1b[" + std::string(40, '1'), true, S, 42, {0, 0}},
    // Keys without a character in their xterm, tmux, rxvt and Linux console forms.
    {"up csi", "\x1b[A", true, K, 3, {0, 0x48}},
    {"up ss3", "\x1bOA", true, K, 3, {0, 0x48}},
    {"up ctrl", "\x1b[1;5A", true, K, 6, {0, 0x48}},
    {"up rxvt shift", "\x1b[a", true, K, 3, {0, 0x48}},
    {"up rxvt ctrl", "\x1bOa", true, K, 3, {0, 0x48}},
    {"down", "\x1b[B", true, K, 3, {0, 0x50}},
    {"right shift", "\x1b[1;2C", true, K, 6, {0, 0x4D}},
    {"left ss3", "\x1bOD", true, K, 3, {0, 0x4B}},
    {"home csi h", "\x1b[H", true, K, 3, {0, 0x47}},
    {"home ss3", "\x1bOH", true, K, 3, {0, 0x47}},
    {"home tilde", "\x1b[1~", true, K, 4, {0, 0x47}},
    {"home rxvt", "\x1b[7~", true, K, 4, {0, 0x47}},
    {"end csi f", "\x1b[F", true, K, 3, {0, 0x4F}},
    {"end tilde", "\x1b[4~", true, K, 4, {0, 0x4F}},
    {"end rxvt ctrl", "\x1b[8^", true, K, 4, {0, 0x4F}},
    {"pgup", "\x1b[5~", true, K, 4, {0, 0x49}},
    {"pgup ctrl", "\x1b[5;5~", true, K, 6, {0, 0x49}},
    {"pgdn", "\x1b[6~", true, K, 4, {0, 0x51}},
    {"pgdn rxvt shift", "\x1b[6$", true, K, 4, {0, 0x51}},
    {"ins", "\x1b[2~", true, K, 4, {0, 0x52}},
    {"del", "\x1b[3~", true, K, 4, {0, 0x53}},
    {"f1 ss3", "\x1bOP", true, K, 3, {0, 0x3B}},
    {"f1 vt", "\x1b[11~", true, K, 5, {0, 0x3B}},
    {"f1 linux", "\x1b[[A", true, K, 4, {0, 0x3B}},
    {"f1 shift", "\x1b[1;2P", true, K, 6, {0, 0x3B}},
    {"f4 ss3", "\x1bOS", true, K, 3, {0, 0x3E}},
    {"f5 linux", "\x1b[[E", true, K, 4, {0, 0x3F}},
    {"f5", "\x1b[15~", true, K, 5, {0, 0x3F}},
    {"f6", "\x1b[17~", true, K, 5, {0, 0x40}},
    {"f10", "\x1b[21~", true, K, 5, {0, 0x44}},
    {"f11", "\x1b[23~", true, K, 5, {0, 0x57}},
    {"f12", "\x1b[24~", true, K, 5, {0, 0x58}},
    {"f12 ctrl", "\x1b[24;5~", true, K, 7, {0, 0x58}},
    {"shift-tab", "\x1b[Z", true, K, 3, {0, 0x0F}},
    {"keypad enter", "\x1bOM", true, K, 3, {13, 0x1C}},
    {"pause linux", "\x1b[P", true, K, 3, PAUSE_KEY},
    {"pause kitty", "\x1b[57362u", true, K, 8, PAUSE_KEY},
    {"print screen kitty", "\x1b[57361u", true, K, 8, {0, SCAN_PRTSC}},
    // Input of no PC key.
    {"focus report", "\x1b[I", true, S, 3, {0, 0}},
    {"unknown tilde key", "\x1b[99~", true, S, 5, {0, 0}},
    {"esc [ then control byte", "\x1b[\r", true, S, 2, {0, 0}},
    {"utf-8 letter", "\xc3\xa9x", true, S, 2, {0, 0}},
    {"utf-8 letter waits", "\xe2\x82", true, P, 0, {0, 0}},
    {"utf-8 letter cut off", "\xe2\x82", false, S, 2, {0, 0}},
    {"stray continuation", "\x82", true, S, 1, {0, 0}},
    {"lone lead waits", "\xe9", true, P, 0, {0, 0}},
    {"lone lead before a digit",
     "\xe9"
     "5",
     true,
     S,
     1,
     {0, 0}},
    {"lead and a continuation before enter", "\xf0\x9f\r", true, S, 2, {0, 0}},
    {"0xf8 is no lead", "\xf8", true, S, 1, {0, 0}},
    {"0xff is no lead", "\xff\x80\x80", true, S, 1, {0, 0}},
};

TEST(KeymapDecode, EachSequenceGivesItsPcKey) {
    for (const KeyCase& c : KEY_CASES) {
        Decoded d = decode_key(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                               static_cast<int>(c.bytes.size()), c.more_may_come);
        Decoded want{c.status, c.length, c.key};
        // Only a result with status key has a key that counts. For the others it is set to zero,
        // as in the table, so whatever decode_key left there is not compared.
        if (c.status != DecodeStatus::key) d.key = {0, 0};
        EXPECT_EQ(describe(d), describe(want)) << c.name;
    }
}

// Decodes a whole buffer as the back end does once the escape wait has passed.
std::vector<KeyEvent> decode_all(const std::string& bytes) {
    std::vector<KeyEvent> keys;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int at = 0;
    int length = static_cast<int>(bytes.size());
    // The loop ends only if each result uses at least one byte. A partial result has length 0 and
    // would repeat for ever, which is why the call passes false: nothing more will come, so
    // unfinished input has to be settled.
    while (at < length) {
        Decoded d = decode_key(data + at, length - at, false);
        if (d.status == DecodeStatus::key) keys.push_back(d.key);
        at += d.length;
    }
    return keys;
}

TEST(KeymapDecode, TypedAheadBurstSplitsIntoKeys) {
    // The split is: the digit 1, Down, Esc alone, Up with Ctrl, a two-byte letter that gives no
    // key, F1, Enter, and Esc alone at the end. The first lone Esc counts as a key because another
    // escape byte follows it.
    std::vector<KeyEvent> keys = decode_all("1\x1b[B\x1b\x1b[1;5A\xc3\xa9\x1bOP\r\x1b");
    std::string got;
    // Each key is written as character/scan code in decimal and followed by a space, so the
    // expected text ends with a space too. Down, scan code 0x50, appears as 0/80.
    for (KeyEvent k : keys) got += std::to_string(k.ch) + "/" + std::to_string(k.scan) + " ";
    EXPECT_EQ(got, "49/2 0/80 27/1 0/72 0/59 13/28 27/1 ");
}

// A byte that is no part of a whole UTF-8 character (Latin-1 text, a cut paste) is dropped with
// the continuation bytes that really follow it, and never takes a key with it.
TEST(KeymapDecode, StrayBytesDropOnlyThemselves) {
    // In "lead and continuation before a letter" the lead byte announces four bytes but only two
    // continuations follow, so three bytes are dropped and the x comes through as 120/45. Several
    // literals are cut in two so that a hex escape does not swallow a following digit or a letter
    // from a to f.
    struct Case {
        const char* name;
        std::string bytes;
        const char* keys;
    } cases[] = {
        {"latin-1 letter, digit, enter",
         "\xe9"
         "5\r",
         "53/6 13/28 "},
        {"lead before ctrl-c", "\xf0\x03", "3/46 "},
        {"lead before ctrl-z", "\xe2\x1a", "26/44 "},
        {"2-byte lead before enter", "\xc3\r", "13/28 "},
        {"lead and continuation before a letter", "\xf0\x9f\x98x", "120/45 "},
        {"lead before an escape sequence", "\xe2\x1b[A", "0/72 "},
        {"leads in a row",
         "\xc3\xe2\xf0"
         "1",
         "49/2 "},
        {"0xf8 to 0xff are no leads",
         "\xf8"
         "a\xfb"
         "b\xfc"
         "c\xfd"
         "d\xfe"
         "e\xff"
         "f",
         "97/30 98/48 99/46 100/32 101/18 102/33 "},
        {"0xff before continuations",
         "\xff\x80\x80"
         "1",
         "49/2 "},
        {"sequence cut off at the end", "1\xf0\x9f\x98", "49/2 "},
        {"valid 2-, 3- and 4-byte characters",
         "\xc3\xa9"
         "1\xe2\x82\xac"
         "2\xf0\x9f\x98\x80"
         "3",
         "49/2 50/3 51/4 "},
        {"continuation after a whole character", "\xe2\x82\xac\x82\r", "13/28 "},
    };
    for (const Case& c : cases) {
        std::string got;
        // Keys are compared as text, in order, so a lost key, an extra key or a swapped pair each
        // changes the result. Lengths of dropped input are not compared here; a wrong one shows up
        // as a missing or an added key.
        for (KeyEvent k : decode_all(c.bytes))
            got += std::to_string(k.ch) + "/" + std::to_string(k.scan) + " ";
        EXPECT_EQ(got, c.keys) << c.name;
    }
}

TEST(KeymapDecode, InterruptAndSuspendAreCtrlCAndCtrlZ) {
    EXPECT_TRUE(is_interrupt_key({0x03, 0x2E}));
    EXPECT_TRUE(is_suspend_key({0x1A, 0x2C}));
    // Both halves of the key have to match. A plain c shares the scan code 0x2E with Ctrl-C but
    // has another character, and Alt-Z shares 0x2C with Ctrl-Z but has the character 0.
    EXPECT_FALSE(is_interrupt_key({'c', 0x2E}));
    EXPECT_FALSE(is_suspend_key({0, 0x2C}));
}

}  // namespace
