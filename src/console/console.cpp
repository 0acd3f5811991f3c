// The console: output through the screen's interpreter, the queue of typed keys with the
// console's own keys (pause, print screen, printer echo), the key reads, and line input of
// numbers with the rules of formatted input.
#include "console/console.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/backend.h"
#include "console/glyphs.h"
#include "console/pacer.h"
#include "console/printer.h"
#include "console/scancodes.h"
#include "console/screen.h"

namespace waitline {

namespace {

constexpr int KEY_QUEUE_SIZE = 256;  // keys typed ahead; beyond it a key is refused with the bell
constexpr int LINE_LIMIT = 127;      // characters of one typed line; beyond it the bell rings
constexpr int FORMAT_BUFFER = 4096;  // formatted text up to this size needs no allocation

// ---- back end -------------------------------------------------------------------------------

void null_present() {}
bool null_pump(int) { return false; }
void null_discard() {}
void null_bell() {}
[[noreturn]] void null_exit(int status) { std::exit(status); }
constexpr ConsoleBackend NULL_BACKEND = {null_present, null_pump, null_discard, null_bell,
                                         null_exit,    false,     nullptr,      nullptr,
                                         nullptr,      nullptr,   nullptr};

const ConsoleBackend* device = &NULL_BACKEND;

// ---- console state --------------------------------------------------------------------------

// Everything the console keeps between calls (the back end aside, which console_set_backend
// binds): console_reset puts all of it back at once.
struct ConsoleState {
    KeyEvent key_queue[KEY_QUEUE_SIZE] = {};
    int queue_head = 0;
    int queue_count = 0;
    int pending_scan = -1;  // the scan code still owed after a 0 from con_getch
    bool output_held = false;
    bool printer_failed = false;  // the last echoed line could not be written
    long delay_units = 0;         // charged by con_repeat since the last reset
    long bytes_requested = 0;     // asked of con_* since the last reset, every repeat counted
    bool line_input_active = false;
    bool key_awaited = false;  // keys handed over now are typed at a prompt, not during output
    bool echoed_key_awaited = false;  // the cursor shows where an echoed key will land

    char typed_line[LINE_LIMIT + 2] = {};  // the typed text not yet read by read_number/read_real
    int typed_length = 0;
    int typed_pos = 0;
    // The screen as it stood when the number being read began to take typed lines: a refused
    // line's echo is erased back to it.
    ScreenState entry_screen = {};
    bool entry_screen_taken = false;
    bool zones_shown = false;  // the back end has zones of the screen, until the next key
    // The lines of output since the last key wait, for the back end's output_line: the line
    // being written, those ended, and whether the screen has scrolled (then they are handed
    // over as they end).
    std::string output_line;
    std::vector<std::string> output_lines;
    bool output_scrolled = false;
};

ConsoleState con;

// ---- screen hooks ---------------------------------------------------------------------------

void finish_output_on_esc_typed_ahead();

void hook_bell() { device->bell(); }
void hook_scrolled() {
    if (device->output_line && !con.output_scrolled) {
        con.output_scrolled = true;
        for (const std::string& line : con.output_lines) device->output_line(line);
        con.output_lines.clear();
    }
    finish_output_on_esc_typed_ahead();
    pacer_charge(SCROLL_DELAY);
}
// The bell rings once for a run of echoed lines that cannot be written, not at every line.
void note_printer_result(EchoResult result) {
    if (result == EchoResult::nothing_due) return;
    if (result == EchoResult::failed && !con.printer_failed) device->bell();
    con.printer_failed = result == EchoResult::failed;
}
void hook_text(uint8_t glyph) {
    if (device->output_line) con.output_line += cp437_utf8(glyph);
    note_printer_result(printer_echo_glyph(glyph));
}
void hook_line_end() {
    if (device->output_line) {
        if (con.output_scrolled)
            device->output_line(con.output_line);
        else
            con.output_lines.push_back(con.output_line);
        con.output_line.clear();
    }
    note_printer_result(printer_echo_line_end());
}
constexpr ScreenHooks HOOKS = {hook_bell, hook_scrolled, hook_text, hook_line_end};

bool is_output_held() { return con.output_held; }

// ---- output ---------------------------------------------------------------------------------

void write_bytes(const char* bytes, int length) {
    if (length <= 0) return;
    con.bytes_requested += length;
    if (con.output_held) pacer_wait_while(is_output_held);
    screen_write(bytes, length);
    pacer_mark_written();
}

// A formatted text: in small when it fits, else in large; text and length are the result.
struct Formatted {
    char small[FORMAT_BUFFER];
    std::vector<char> large;
    const char* text = small;
    int length = 0;
};

void format_text(Formatted& out, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(out.small, sizeof out.small, format, args);
    if (n < 0) {
        out.length = 0;
    } else if (n < FORMAT_BUFFER) {
        out.length = n;
    } else {
        out.large.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.large.data(), out.large.size(), format, again);
        out.text = out.large.data();
        out.length = n;
    }
    va_end(again);
}

// The echo of a typed character, marked on the screen as typed text rather than the program's.
void echo_char(char c) {
    screen_set_echo(true);
    write_bytes(&c, 1);
    screen_set_echo(false);
}

// ---- keys -----------------------------------------------------------------------------------

void queue_key(KeyEvent key) {
    if (con.queue_count == KEY_QUEUE_SIZE) {
        device->bell();
        return;
    }
    con.key_queue[(con.queue_head + con.queue_count) % KEY_QUEUE_SIZE] = key;
    con.queue_count++;
}

// The next whole key event; shows the screen and waits for the device when none is queued.
KeyEvent next_key_event() {
    pacer_before_key_wait();
    con.output_line.clear();  // what a key wait follows is a screen, not a report's lines
    con.output_lines.clear();
    con.output_scrolled = false;
    while (con.queue_count == 0) {
        pacer_present();
        con.key_awaited = true;
        bool more = device->pump_input(-1);
        con.key_awaited = false;
        if (!more) throw ConsoleInputEnded{};
    }
    KeyEvent key = con.key_queue[con.queue_head];
    con.queue_head = (con.queue_head + 1) % KEY_QUEUE_SIZE;
    con.queue_count--;
    if (con.zones_shown) con_zones(nullptr, 0);  // they were for the key just read
    return key;
}

bool is_echoable(int ch) { return ch >= 0x20 && ch != 0x7F; }

// Keys typed together (Enter and Esc in one read of the terminal, or one turn of the page) come
// in one hand-over, while the program still waits for the first: the Esc behind the key that
// starts paced output is typed during that output, and finishes it once the output is paced.
void finish_output_on_esc_typed_ahead() {
    if (con.queue_count == 0) return;
    const KeyEvent& next = con.key_queue[con.queue_head];
    if (next.ch != 27 || next.scan != SCAN_ESC) return;
    con.queue_head = (con.queue_head + 1) % KEY_QUEUE_SIZE;
    con.queue_count--;
    pacer_finish_output();
}

// ---- line input -----------------------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads one line from the keys into the typed-line buffer, echoing it; Enter ends it with "\n".
// With OnEsc::leave an Esc ends the read instead: what this read echoed is erased, nothing is
// pending, and false is returned.
bool read_typed_line(OnEsc on_esc) {
    if (!con.entry_screen_taken) {
        con.entry_screen = screen_state();
        con.entry_screen_taken = true;
    }
    con.typed_length = 0;
    con.typed_pos = 0;
    con.line_input_active = true;
    for (;;) {
        KeyEvent key = next_key_event();
        if (key.ch == 13) {
            con.line_input_active = false;
            // A line of nothing but blanks is no entry, and its Enter moves nothing: echoed, it
            // would take the cursor off a prompt on row 24 onto row 25, and the next line would
            // scroll the whole screen.
            const bool blank =
                std::all_of(con.typed_line, con.typed_line + con.typed_length, is_blank);
            con.typed_line[con.typed_length++] = '\n';
            if (!blank) echo_char('\n');
            return true;
        }
        if (key.ch == 27 && key.scan == SCAN_ESC && on_esc == OnEsc::leave) {
            con.line_input_active = false;
            con.typed_length = 0;
            if (con.output_held) pacer_wait_while(is_output_held);
            screen_restore(con.entry_screen);
            pacer_mark_written();
            return false;
        }
        if (key.ch == 8) {
            if (con.typed_length > 0) {
                con.typed_length--;
                if (con.output_held) pacer_wait_while(is_output_held);
                screen_erase_back();
                pacer_mark_written();
            }
            continue;
        }
        int ch = key.ch == '\t' ? ' ' : key.ch;
        if (!is_echoable(ch)) continue;  // keys without a character, Esc, control keys
        if (con.typed_length == LINE_LIMIT) {
            device->bell();
            continue;
        }
        con.typed_line[con.typed_length++] = static_cast<char>(ch);
        echo_char(static_cast<char>(ch));
    }
}

// Skips white space, reading new lines as the text runs out; leaves con.typed_pos on a non-blank.
// False when an Esc left the read (OnEsc::leave).
bool skip_blanks_reading_lines(OnEsc on_esc = OnEsc::ignore) {
    for (;;) {
        while (con.typed_pos < con.typed_length && is_blank(con.typed_line[con.typed_pos]))
            con.typed_pos++;
        if (con.typed_pos < con.typed_length) return true;
        if (!read_typed_line(on_esc)) return false;
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Pending text that is not a number: the bell rings, the rest of its line (its Enter included) is
// dropped, and what this read echoed is erased, so the prompt looks as it did before the entry.
void refuse_typed_line() {
    device->bell();
    if (device->notice) device->notice("not a number: type the value again");
    con.typed_pos = con.typed_length;
    if (!con.entry_screen_taken) return;  // the text was typed at an earlier prompt
    if (con.output_held) pacer_wait_while(is_output_held);
    screen_restore(con.entry_screen);
    pacer_mark_written();
}

// Length of "[sign] digits" at text, 0 if none.
int whole_number_length(const char* text, int length) {
    int i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) i++;
    int digits = 0;
    while (i < length && is_digit(text[i])) i++, digits++;
    return digits == 0 ? 0 : i;
}

// Length of a fraction of zero (".", ".0", ".000") at text; 0 when no point follows; -1 when the
// fraction has a digit other than 0.
int fraction_length(const char* text, int length) {
    if (length < 1 || text[0] != '.') return 0;
    int i = 1;
    for (; i < length && is_digit(text[i]); i++)
        if (text[i] != '0') return -1;
    return i;
}

// Whether a decimal number too large or too small for a double is too large: its decimal
// exponent (from the first significant digit and the exponent part) is above zero.
bool is_beyond_double_range(const char* text, int length) {
    int i = 0;
    if (text[i] == '+' || text[i] == '-') i++;
    long magnitude = 0;  // position of the first significant digit relative to the point
    bool significant = false;
    bool after_point = false;
    for (; i < length && (is_digit(text[i]) || text[i] == '.'); i++) {
        if (text[i] == '.') {
            after_point = true;
        } else if (!significant && text[i] == '0') {
            if (after_point) magnitude--;
        } else {
            significant = true;
            if (!after_point) magnitude++;
        }
    }
    if (!significant) return false;
    long exponent = 0;
    bool exponent_negative = false;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i < length && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        for (; i < length && is_digit(text[i]); i++)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    return magnitude + (exponent_negative ? -exponent : exponent) > 0;
}

// Length of "[sign] digits [. digits] [e|E [sign] digits]" at text (or ".5", "5."), 0 if none.
int real_number_length(const char* text, int length) {
    int i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) i++;
    int digits = 0;
    while (i < length && is_digit(text[i])) i++, digits++;
    if (i < length && text[i] == '.') {
        int j = i + 1;
        int fraction = 0;
        while (j < length && is_digit(text[j])) j++, fraction++;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-')) j++;
        int exponent_digits = 0;
        while (j < length && is_digit(text[j])) j++, exponent_digits++;
        if (exponent_digits > 0) i = j;
    }
    return i;
}

// The decimal number text[0..length) as a double, with from_chars's result codes. Standard
// libraries without from_chars for doubles (the web build's) use strtod, whose decimal point is
// "." there too: the web edition never leaves the "C" locale.
std::from_chars_result double_from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::general);
#else
    char copy[LINE_LIMIT + 2];
    int length = static_cast<int>(last - first);
    if (length > LINE_LIMIT) return {first, std::errc::invalid_argument};
    std::memcpy(copy, first, length);
    copy[length] = '\0';
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy, &end);
    std::errc error = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
    return {first + (end - copy), error};
#endif
}

// Reads the real number at the front of the pending text into value; returns its length, or 0
// when the text does not begin with one.
int take_real(double* value) {
    const char* text = con.typed_line + con.typed_pos;
    int length = real_number_length(text, con.typed_length - con.typed_pos);
    if (length == 0) return 0;
    // from_chars takes no sign "+" and knows no locale: the decimal point is always ".".
    const char* first = text[0] == '+' ? text + 1 : text;
    auto [end, error] = double_from_chars(first, text + length, *value);
    if (end != text + length) return 0;
    if (error == std::errc::result_out_of_range) {
        if (is_beyond_double_range(text, length)) return 0;  // not a number
        *value = text[0] == '-' ? -0.0 : 0.0;  // too small to hold: reads as zero, as "%lf" does
    } else if (error != std::errc()) {
        return 0;
    }
    return length;
}

}  // namespace

// ---- what the device may show beside the screen ---------------------------------------------

void con_zones(const ScreenZone* zones, int count) {
    con.zones_shown = count > 0;
    if (device->zones) device->zones(zones, count);
}

void con_printed(std::string_view text) {
    if (device->printed) device->printed(text);
}

void con_saved(std::string_view text) {
    if (device->saved) device->saved(text);
}

void con_notice(std::string_view text) {
    if (device->notice) device->notice(text);
}

// ---- back end -------------------------------------------------------------------------------

void console_set_backend(const ConsoleBackend* backend) {
    device = backend ? backend : &NULL_BACKEND;
    pacer_set_backend(device, is_output_held);
    screen_set_hooks(&HOOKS);
}

void console_key_typed(KeyEvent key) {
    if (con.output_held) {  // any key resumes, and is not passed on
        con.output_held = false;
        return;
    }
    if ((key.ch == 0 && key.scan == SCAN_PAUSE) || key.ch == CH_CTRL_S) {
        con.output_held = true;
        return;
    }
    if (key.ch == CH_CTRL_Q) return;
    // Esc typed while output runs finishes it without pace, and is used up.
    if (key.ch == 27 && key.scan == SCAN_ESC && !con.key_awaited) {
        pacer_finish_output();
        return;
    }
    if (key.ch == 0 && (key.scan == SCAN_PRTSC || key.scan == SCAN_F12)) {
        if (!printer_print_screen()) device->bell();
        return;
    }
    if (key.ch == CH_CTRL_P || (key.ch == 0 && key.scan == SCAN_CTRL_PRTSC)) {
        con.printer_failed = false;
        printer_toggle_echo();
        return;
    }
    queue_key(key);
}

void console_reset() {
    screen_reset();
    screen_set_hooks(&HOOKS);
    pacer_reset();
    printer_reset();
    con = {};
}

long console_delay_units() { return con.delay_units; }

long console_bytes_requested() { return con.bytes_requested; }

bool console_output_held() { return con.output_held; }

bool console_cursor_wanted() { return con.line_input_active || con.echoed_key_awaited; }

// ---- output ---------------------------------------------------------------------------------

void con_printf(const char* format, ...) {
    Formatted text;
    va_list args;
    va_start(args, format);
    format_text(text, format, args);
    va_end(args);
    write_bytes(text.text, text.length);
}

void con_puts(const char* text) { write_bytes(text, static_cast<int>(std::strlen(text))); }

void con_repeat(int count, const char* format, ...) {
    if (count <= 0) return;
    Formatted text;
    va_list args;
    va_start(args, format);
    format_text(text, format, args);
    va_end(args);
    // The interpreter is deterministic: once a write leaves the screen (cells, cursor,
    // attributes, escape state) as it found it, every further write does the same, so the
    // remaining writes need not be made; only their pace is kept. A positioned text (all the
    // program repeats) gets there at the second write; any other text is written count times.
    int written = 0;
    while (written < count) {
        ScreenState before = screen_state();
        write_bytes(text.text, text.length);
        written++;
        if (screen_state() == before) break;
    }
    con.bytes_requested += static_cast<long>(count - written) * text.length;  // the writes skipped
    con.delay_units += count;
    finish_output_on_esc_typed_ahead();
    pacer_charge(DELAY_UNIT * count);
}

void con_flush() { pacer_present(); }

// ---- keys -----------------------------------------------------------------------------------

int con_getch() {
    if (con.pending_scan >= 0) {
        int scan = con.pending_scan;
        con.pending_scan = -1;
        return scan;
    }
    KeyEvent key = next_key_event();
    if (key.ch == 0) {
        con.pending_scan = key.scan;
        return 0;
    }
    return key.ch;
}

int con_getche() {
    bool scan_owed = con.pending_scan >= 0;
    con.echoed_key_awaited = !scan_owed;
    int code = con_getch();
    con.echoed_key_awaited = false;
    if (!scan_owed && is_echoable(code)) echo_char(static_cast<char>(code));
    return code;
}

int read_key() {
    int code = con_getch();
    return code == 0 ? con_getch() : code;
}

void wait_any_key() {
    con_getch();
    discard_pending_input();
}

void discard_pending_input() {
    con.typed_length = 0;
    con.typed_pos = 0;
    con.pending_scan = -1;
    con.queue_head = 0;
    con.queue_count = 0;
    device->discard_device_input();
}

int read_scan_key() {
    if (con.pending_scan >= 0) {
        int scan = con.pending_scan;
        con.pending_scan = -1;
        return scan;
    }
    return next_key_event().scan;
}

ScreenState con_screen() { return screen_state(); }

void con_restore_screen(const ScreenState& state) {
    if (con.output_held) pacer_wait_while(is_output_held);
    screen_restore(state);
    pacer_mark_written();
}

int read_number(int16_t* target) {
    con.entry_screen_taken = false;
    const char* text;
    int length;
    int fraction;
    for (;;) {
        skip_blanks_reading_lines();
        text = con.typed_line + con.typed_pos;
        const int left = con.typed_length - con.typed_pos;
        length = whole_number_length(text, left);
        // A fraction makes no whole number: refused as text is. One of zero ("2.0") is the
        // whole number, and read with it.
        fraction = fraction_length(text + length, left - length);
        if (length > 0 && fraction >= 0) break;
        refuse_typed_line();
    }
    int i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    long value = 0;  // saturates well above the 16-bit range, so no digit string overflows it
    for (; i < length; i++) {
        value = value * 10 + (text[i] - '0');
        if (value > 100000) value = 100000;
    }
    if (negative) value = -value;
    if (value > INT16_MAX) value = INT16_MAX;
    if (value < INT16_MIN) value = INT16_MIN;
    *target = static_cast<int16_t>(value);
    con.typed_pos += length + fraction;
    return 1;
}

int read_real(double* target, OnEsc on_esc) {
    con.entry_screen_taken = false;
    double value = 0;
    int length;
    for (;;) {
        if (!skip_blanks_reading_lines(on_esc)) return 0;
        length = take_real(&value);
        if (length > 0) break;
        refuse_typed_line();
    }
    *target = value;
    con.typed_pos += length;
    return 1;
}

[[noreturn]] void con_exit(int status) {
    pacer_present();
    device->exit_program(status);
    std::abort();  // a back end's exit_program does not return
}

}  // namespace waitline
