// The in-memory back end: keys from a script, handed over one at a time as the program waits
// for them; the screen is only read back by tests.
#include "console/memory_console.h"

#include <deque>
#include <stdexcept>

#include "console/backend.h"
#include "console/glyphs.h"
#include "console/key_names.h"
#include "console/pacer.h"
#include "console/scancodes.h"
#include "console/screen.h"

namespace waitline {

namespace {

struct ProgramExited {
    int status;
};

// A key typed while output is paced, once the pace charged reaches its time.
struct TimedKey {
    std::chrono::nanoseconds at;
    KeyEvent key;
};

// What memory_console_begin puts back at once.
struct MemoryConsole {
    std::deque<KeyEvent> script_keys;  // handed over one at a time as the program waits
    std::deque<TimedKey> timed_keys;   // in the order of their times
    long bells = 0;
    void (*key_wait_hook)() = nullptr;
};

MemoryConsole memory;

// A braced name: a named key, {Ctrl-X} or {Alt-X}, as the web page names keys too.
KeyEvent braced_key(const std::string& name) {
    KeyEvent key;
    if (key_of_name(name, &key)) return key;
    throw std::invalid_argument("unknown key in script: {" + name + "}");
}

// Appends the keys of a script to `keys`.
void parse_script(const std::string& script, std::deque<KeyEvent>& keys) {
    for (size_t i = 0; i < script.size(); i++) {
        char c = script[i];
        if (c == '{') {
            if (i + 1 < script.size() && script[i + 1] == '{') {
                keys.push_back(KeyEvent{'{', scan_code_of('{')});
                i++;
                continue;
            }
            size_t close = script.find('}', i + 1);
            if (close == std::string::npos)
                throw std::invalid_argument("unclosed key name in script: " + script.substr(i));
            keys.push_back(braced_key(script.substr(i + 1, close - i - 1)));
            i = close;
        } else if (c == '\r' || c == '\n') {
            keys.push_back(KeyEvent{13, SCAN_ENTER});
        } else {
            keys.push_back(KeyEvent{static_cast<uint8_t>(c), scan_code_of(c)});
        }
    }
}

void memory_present() {}

// While output runs (a timeout of 0 or more): the timed keys whose time has come. At a key wait:
// one key of the script per call, so that the program sees the keys arrive as it waits for them.
bool memory_pump_input(int timeout_ms) {
    if (timeout_ms >= 0) {
        while (!memory.timed_keys.empty() && memory.timed_keys.front().at <= pacer_charged()) {
            KeyEvent key = memory.timed_keys.front().key;
            memory.timed_keys.pop_front();
            console_key_typed(key);
        }
        return true;
    }
    if (memory.key_wait_hook) memory.key_wait_hook();
    if (memory.script_keys.empty()) return false;
    KeyEvent key = memory.script_keys.front();
    memory.script_keys.pop_front();
    console_key_typed(key);
    return true;
}

// Keys of the script not handed over yet have not been typed yet: nothing to drop.
void memory_discard_device_input() {}

void memory_bell() { memory.bells++; }

[[noreturn]] void memory_exit_program(int status) { throw ProgramExited{status}; }

constexpr ConsoleBackend MEMORY_BACKEND = {
    memory_present,
    memory_pump_input,
    memory_discard_device_input,
    memory_bell,
    memory_exit_program,
    false,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

void memory_console_begin(const std::string& script) {
    console_set_backend(&MEMORY_BACKEND);
    console_reset();
    memory = {};
    parse_script(script, memory.script_keys);
}

size_t script_key_count(const std::string& script) {
    std::deque<KeyEvent> keys;
    parse_script(script, keys);
    return keys.size();
}

void memory_console_type_during_output(std::chrono::milliseconds at, const std::string& script) {
    std::deque<KeyEvent> keys;
    parse_script(script, keys);
    auto place = memory.timed_keys.begin();
    while (place != memory.timed_keys.end() && place->at <= at) ++place;
    for (KeyEvent key : keys) place = memory.timed_keys.insert(place, TimedKey{at, key}) + 1;
}

void memory_console_on_key_wait(void (*hook)()) { memory.key_wait_hook = hook; }

void memory_console_feed(const std::string& script) { parse_script(script, memory.script_keys); }

size_t memory_console_keys_waiting() { return memory.script_keys.size(); }

void memory_console_feed_keys(const KeyEvent* keys, size_t count) {
    memory.script_keys.insert(memory.script_keys.end(), keys, keys + count);
}

RunOutcome run_on_memory_console(const std::function<void()>& routine) {
    try {
        routine();
    } catch (const ConsoleInputEnded&) {
        return RunOutcome{RunEnd::script_ended, 0};
    } catch (const ProgramExited& exited) {
        return RunOutcome{RunEnd::exited, exited.status};
    }
    return RunOutcome{RunEnd::returned, 0};
}

std::string screen_row(int row) {
    std::string text;
    for (int c = 1; c <= SCREEN_COLS; c++) text += cp437_utf8(screen_cell(row, c).ch);
    return text;
}

std::string screen_row_attrs(int row) {
    static constexpr char MARKS[4] = {'.', 'r', 'b', 'x'};
    std::string marks;
    for (int c = 1; c <= SCREEN_COLS; c++)
        marks += MARKS[screen_cell(row, c).attr & (ATTR_REVERSE | ATTR_BLINK)];
    return marks;
}

std::string screen_row_echoes(int row) {
    std::string marks;
    for (int c = 1; c <= SCREEN_COLS; c++) marks += screen_cell_echoed(row, c) ? 'e' : '.';
    return marks;
}

std::string screen_rows(int first, int last) {
    std::string text;
    for (int r = first; r <= last; r++) {
        if (r > first) text += '\n';
        text += screen_row(r);
    }
    return text;
}

int cursor_row() { return screen_cursor_row(); }
int cursor_column() { return screen_cursor_column(); }
long bell_count() { return memory.bells; }
long delay_units_charged() { return console_delay_units(); }
long bytes_interpreted() { return screen_bytes_interpreted(); }
long bytes_requested() { return console_bytes_requested(); }
long lines_scrolled() { return screen_lines_scrolled(); }
bool output_held() { return console_output_held(); }

}  // namespace waitline
