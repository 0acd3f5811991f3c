// The tables of terminal byte sequences and their PC keys, and the decoder that matches them
// against typed bytes.
#include "console/keymap.h"

#include <string>
#include <string_view>

namespace waitline {

namespace {

constexpr uint8_t ESC = 0x1B;

// Escape sequences of the keys without a character, as xterm, tmux, rxvt and the Linux console
// send them, each in the form `normal_sequence` brings it to (modifiers dropped).
struct SequenceKey {
    std::string_view sequence;
    KeyEvent key;
};

constexpr KeyEvent no_char(uint8_t scan) { return {0, scan}; }
constexpr KeyEvent UP = no_char(SCAN_UP), DOWN = no_char(SCAN_DOWN), RIGHT = no_char(SCAN_RIGHT),
                   LEFT = no_char(SCAN_LEFT), HOME = no_char(SCAN_HOME), END = no_char(SCAN_END);

// clang-format off
constexpr SequenceKey SEQUENCE_KEYS[] = {
    // CSI and SS3 (xterm, tmux), rxvt with Shift, rxvt with Ctrl; Home and End of rxvt and vt220
    {"\x1b[A", UP},    {"\x1bOA", UP},    {"\x1b[a", UP},    {"\x1bOa", UP},
    {"\x1b[B", DOWN},  {"\x1bOB", DOWN},  {"\x1b[b", DOWN},  {"\x1bOb", DOWN},
    {"\x1b[C", RIGHT}, {"\x1bOC", RIGHT}, {"\x1b[c", RIGHT}, {"\x1bOc", RIGHT},
    {"\x1b[D", LEFT},  {"\x1bOD", LEFT},  {"\x1b[d", LEFT},  {"\x1bOd", LEFT},
    {"\x1b[H", HOME},  {"\x1bOH", HOME},  {"\x1b[7~", HOME}, {"\x1b[1~", HOME},
    {"\x1b[F", END},   {"\x1bOF", END},   {"\x1b[8~", END},  {"\x1b[4~", END},
    {"\x1b[2~", no_char(SCAN_INS)},
    {"\x1b[3~", no_char(SCAN_DEL)},
    {"\x1b[5~", no_char(SCAN_PGUP)},
    {"\x1b[6~", no_char(SCAN_PGDN)},
    // F1..F5: SS3 (xterm), CSI n~ (rxvt, vt220), CSI [ letter (Linux console)
    {"\x1bOP", no_char(SCAN_F1)},  {"\x1b[11~", no_char(SCAN_F1)}, {"\x1b[[A", no_char(SCAN_F1)},
    {"\x1bOQ", no_char(SCAN_F2)},  {"\x1b[12~", no_char(SCAN_F2)}, {"\x1b[[B", no_char(SCAN_F2)},
    {"\x1bOR", no_char(SCAN_F3)},  {"\x1b[13~", no_char(SCAN_F3)}, {"\x1b[[C", no_char(SCAN_F3)},
    {"\x1bOS", no_char(SCAN_F4)},  {"\x1b[14~", no_char(SCAN_F4)}, {"\x1b[[D", no_char(SCAN_F4)},
    {"\x1b[15~", no_char(SCAN_F5)}, {"\x1b[[E", no_char(SCAN_F5)},
    // F6..F12
    {"\x1b[17~", no_char(SCAN_F6)}, {"\x1b[18~", no_char(SCAN_F7)}, {"\x1b[19~", no_char(SCAN_F8)},
    {"\x1b[20~", no_char(SCAN_F9)}, {"\x1b[21~", no_char(SCAN_F10)},
    {"\x1b[23~", no_char(SCAN_F11)}, {"\x1b[24~", no_char(SCAN_F12)},
    // Shift-Tab, the keypad's Enter, Pause (Linux console; kitty's keyboard protocol), Print
    // Screen (kitty's keyboard protocol)
    {"\x1b[Z", no_char(SCAN_TAB)},
    {"\x1bOM", {13, SCAN_ENTER}},
    {"\x1b[P", PAUSE_KEY},  {"\x1b[57362u", PAUSE_KEY},
    {"\x1b[57361u", no_char(SCAN_PRTSC)},
};
// clang-format on

// Ctrl with the keys that make the control bytes 0x1C to 0x1F on a US keyboard.
constexpr KeyEvent CONTROL_PUNCTUATION[] = {{0x1C, scan_code_of('\\')},
                                            {0x1D, scan_code_of(']')},
                                            {0x1E, scan_code_of('6')},
                                            {0x1F, scan_code_of('-')}};

constexpr int LONGEST_SEQUENCE = 32;

// Brings a complete sequence to the form of the table: modifier parameters dropped (CSI 1;5A is
// Up, CSI 5;5~ is PgUp), rxvt's modified finals ^ $ @ read as ~, and a modified CSI letter read
// as its SS3 form (xterm's F1 with Shift is CSI 1;2P; CSI P alone is the Linux console's Pause).
// `parameters` is the text between the introducer and the final byte.
std::string normal_sequence(std::string_view introducer, std::string_view parameters,
                            char final_byte) {
    std::string_view first = parameters.substr(0, parameters.find(';'));
    bool modified = first.size() != parameters.size();
    if (final_byte == '^' || final_byte == '$' || final_byte == '@') final_byte = '~';
    bool letter =
        (final_byte >= 'A' && final_byte <= 'Z') || (final_byte >= 'a' && final_byte <= 'z');
    std::string normal;
    if (introducer == "\x1bO" ||
        (introducer == "\x1b[" && letter && modified && (first.empty() || first == "1"))) {
        normal = "\x1bO";
    } else {
        normal = std::string(introducer);
        normal += first;
    }
    normal += final_byte;
    return normal;
}

Decoded decode_escape(const uint8_t* bytes, int length, bool more_may_come) {
    if (length == 1) {
        if (more_may_come) return {DecodeStatus::partial, 0, {}};
        return {DecodeStatus::key, 1, {27, SCAN_ESC}};
    }
    uint8_t second = bytes[1];
    if (second != '[' && second != 'O') {
        // Esc and a printable key is Alt with that key, as a PC reports it: no character.
        if (second >= 0x20 && second < 0x7F)
            return {DecodeStatus::key, 2, {0, scan_code_of(static_cast<char>(second))}};
        return {DecodeStatus::key, 1, {27, SCAN_ESC}};
    }
    int introducer_length = 2;
    if (second == '[' && length > 2 && bytes[2] == '[')
        introducer_length = 3;  // Linux console F1..F5
    int end = introducer_length;
    if (second == '[' && introducer_length == 2) {
        while (end < length && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
    } else if (second == 'O') {
        while (end < length && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
            ++end;
    }
    if (end >= length) {
        if (more_may_come && end < LONGEST_SEQUENCE) return {DecodeStatus::partial, 0, {}};
        if (length == 2)
            return {DecodeStatus::key, 2, {0, scan_code_of(static_cast<char>(second))}};
        return {DecodeStatus::skipped, length, {}};
    }
    uint8_t final_byte = bytes[end];
    if ((final_byte < 0x40 || final_byte > 0x7E) &&
        final_byte != '$') {  // rxvt ends Shift keys with $
        // Not a sequence after all (Esc, then "[" or "O", then a control byte): skip the Esc.
        return {DecodeStatus::skipped, end, {}};
    }
    const char* text = reinterpret_cast<const char*>(bytes);
    std::string normal =
        normal_sequence(std::string_view(text, introducer_length),
                        std::string_view(text + introducer_length, end - introducer_length),
                        static_cast<char>(final_byte));
    for (const SequenceKey& entry : SEQUENCE_KEYS) {
        if (entry.sequence == normal) return {DecodeStatus::key, end + 1, entry.key};
    }
    return {DecodeStatus::skipped, end + 1, {}};
}

// The length of a UTF-8 character from its lead byte; 1 for a byte that leads none (a stray
// continuation byte, 0xF8 to 0xFF).
int utf8_length(uint8_t lead) {
    if (lead >= 0xF8) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool is_continuation(uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

// A character of no PC key: its lead byte and the continuation bytes that really follow it are
// skipped; whatever else follows is a key of its own (a Latin-1 byte must not take the Enter or
// Ctrl-C after it along).
Decoded skip_character(const uint8_t* bytes, int length, bool more_may_come) {
    int needed = utf8_length(bytes[0]);
    int have = 1;
    while (have < needed && have < length && is_continuation(bytes[have])) ++have;
    if (have < needed && have == length && more_may_come) return {DecodeStatus::partial, 0, {}};
    return {DecodeStatus::skipped, have, {}};
}

}  // namespace

Decoded decode_key(const uint8_t* bytes, int length, bool more_may_come) {
    uint8_t byte = bytes[0];
    if (byte == ESC) return decode_escape(bytes, length, more_may_come);
    if (byte == '\r' || byte == '\n') return {DecodeStatus::key, 1, {13, SCAN_ENTER}};
    // Terminals send DEL for Backspace; a BS byte is Ctrl-H, which a PC also gives as the
    // character 8, but with the scan code of H.
    if (byte == 0x7F) return {DecodeStatus::key, 1, {8, SCAN_BACKSPACE}};
    if (byte == '\t') return {DecodeStatus::key, 1, {9, SCAN_TAB}};
    // NUL is Ctrl-2 (also Ctrl-Space and Ctrl-@ on many terminals).
    if (byte == 0x00) return {DecodeStatus::key, 1, {0, scan_code_of('2')}};
    if (byte <= 0x1A)
        return {DecodeStatus::key, 1, {byte, scan_code_of(static_cast<char>('A' + byte - 1))}};
    if (byte <= 0x1F) return {DecodeStatus::key, 1, CONTROL_PUNCTUATION[byte - 0x1C]};
    if (byte < 0x7F) return {DecodeStatus::key, 1, {byte, scan_code_of(static_cast<char>(byte))}};
    return skip_character(bytes, length, more_may_come);
}

bool is_interrupt_key(KeyEvent key) { return key.ch == 0x03; }
bool is_suspend_key(KeyEvent key) { return key.ch == 0x1A; }

}  // namespace waitline
