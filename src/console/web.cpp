// The web back end: the page's script (web/page/, its bridge module) draws the cells handed to
// it, queues the keys typed as key names, clicks by the zones handed to it, shows the pause and
// the printer echo, keeps the printout and the session's file; this side turns the names into
// PC keys and waits by sleeping through the browser (Asyncify), so the page stays responsive.
#include "console/web.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "console/key_names.h"
#include "console/printer.h"
#include "console/screen.h"

namespace waitline {

namespace {

// The longest sleep of a key wait: a key typed meanwhile waits at most this long to be taken.
constexpr int KEY_POLL_MS = 8;
constexpr int KEY_NAME_SIZE = 16;

// One cell as the page reads it: the Unicode glyph in the low 16 bits (every code page 437
// glyph lies below 0x10000), the attribute flags above.
uint32_t shown_cells[SCREEN_ROWS * SCREEN_COLS];

// ---- the page's side ------------------------------------------------------------------------
// Each import calls one function of the page's Module.page (web/page/bridge.mjs lists them
// alike).

// clang-format off
EM_JS(void, page_show, (const uint32_t* cells, int count, int cursor_row, int cursor_column,
                        int cursor_shown), {
    Module.page.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), cursor_row,
                     cursor_column, cursor_shown !== 0);
});
EM_JS(void, page_status, (int held, int echo), { Module.page.status(held !== 0, echo !== 0); });
EM_JS(int, page_take_key, (char* name, int size), {
    const key = Module.page.takeKey();
    if (key === null) return 0;
    stringToUTF8(key, name, size);
    return lengthBytesUTF8(key);
});
EM_JS(void, page_drop_keys, (), { Module.page.dropKeys(); });
EM_JS(void, page_waiting, (int waiting), { Module.page.waiting(waiting !== 0); });
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_print, (const char* text, int length), {
    Module.page.print(UTF8ToString(text, length));
});
EM_JS(void, page_end, (int status), { Module.page.end(status); });
// File 0 is the one opened, 1 the one kept; field 0 of a file is its name (UTF-8), field 1 its
// contents: the kept file's text, or the opened file's bytes as the file holds them (one
// character of the page's string per byte), so that the data-set format alone decides what
// they mean.
EM_JS(int, page_file_length, (int which, int field), {
    const file = which === 0 ? Module.page.openedFile() : Module.page.keptFile();
    if (!file) return -1;
    if (field === 0) return lengthBytesUTF8(file.name);
    return which === 0 ? file.bytes.length : lengthBytesUTF8(file.text);
});
EM_JS(void, page_file_copy, (int which, int field, char* out, int size), {
    const file = which === 0 ? Module.page.openedFile() : Module.page.keptFile();
    if (which === 0 && field === 1) {
        for (let i = 0; i < file.bytes.length && i < size; i++) HEAPU8[out + i] = file.bytes.charCodeAt(i);
        return;
    }
    stringToUTF8(field === 0 ? file.name : file.text, out, size);
});
EM_JS(void, page_keep_file, (const char* name, const char* text, int length), {
    Module.page.keepFile(UTF8ToString(name), UTF8ToString(text, length));
});
EM_JS(void, page_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
EM_JS(void, page_output_line, (const char* text, int length), {
    Module.page.outputLine(UTF8ToString(text, length));
});
EM_JS(void, page_notice, (const char* text, int length), {
    Module.page.notice(UTF8ToString(text, length));
});
// The zones as one text: a line "ROW FIRST LAST KEYS..." for each (empty: no zones).
EM_JS(void, page_zones, (const char* text), { Module.page.zones(UTF8ToString(text)); });
// clang-format on

// ---- keys -----------------------------------------------------------------------------------

// Hands every key the page holds to the console; whether there was any.
bool hand_over_keys() {
    bool any = false;
    char name[KEY_NAME_SIZE];
    int length;
    while ((length = page_take_key(name, sizeof name)) > 0) {
        KeyEvent key;
        if (length < KEY_NAME_SIZE && key_of_name(std::string_view(name, length), &key)) {
            console_key_typed(key);
            any = true;
        }
    }
    return any;
}

// ---- the hooks --------------------------------------------------------------------------------

void web_zones(const ScreenZone* zones, int count) {
    std::string text;
    for (int i = 0; i < count; i++) {
        text += std::to_string(zones[i].row) + ' ' + std::to_string(zones[i].first_column) + ' ' +
                std::to_string(zones[i].last_column) + ' ' + zones[i].keys + '\n';
    }
    page_zones(text.c_str());
}

void web_printed(std::string_view text) { page_print(text.data(), static_cast<int>(text.size())); }

void web_output_line(std::string_view text) {
    page_output_line(text.data(), static_cast<int>(text.size()));
}

void web_notice(std::string_view text) { page_notice(text.data(), static_cast<int>(text.size())); }

// The name the page keeps the session's file under (empty: none kept).
std::string kept_name;

void web_saved(std::string_view text) {
    if (kept_name.empty()) return;
    page_keep_file(kept_name.c_str(), text.data(), static_cast<int>(text.size()));
}

// ---- the files ------------------------------------------------------------------------------

// The numbers page_file_length and page_file_copy take.
enum class PageFile { opened = 0, kept = 1 };
enum class FileField { name = 0, text = 1 };

bool page_file_field(PageFile which, FileField field, std::string* out) {
    int length = page_file_length(static_cast<int>(which), static_cast<int>(field));
    if (length < 0) return false;
    out->assign(static_cast<size_t>(length) + 1, '\0');
    page_file_copy(static_cast<int>(which), static_cast<int>(field), out->data(), length + 1);
    out->resize(static_cast<size_t>(length));
    return true;
}

bool page_file(PageFile which, std::string* name, std::string* text) {
    return page_file_field(which, FileField::name, name) &&
           page_file_field(which, FileField::text, text);
}

// The pause and the printer echo as the page shows them beside the screen.
struct Status {
    bool held = false;
    bool echo = false;
};
Status shown_status;

void show_status() {
    Status now{console_output_held(), printer_echo_is_on()};
    if (now.held == shown_status.held && now.echo == shown_status.echo) return;
    shown_status = now;
    page_status(now.held ? 1 : 0, now.echo ? 1 : 0);
}

// ---- the back end's operations --------------------------------------------------------------

void web_present() {
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            Cell cell = screen_cell(r + 1, c + 1);
            shown_cells[r * SCREEN_COLS + c] = static_cast<uint32_t>(CP437_UNICODE[cell.ch]) |
                                               static_cast<uint32_t>(cell.attr) << 16;
        }
    }
    page_show(shown_cells, SCREEN_ROWS * SCREEN_COLS, screen_cursor_row(), screen_cursor_column(),
              console_cursor_wanted() ? 1 : 0);
}

bool web_pump_input(int timeout_ms) {
    double start = emscripten_get_now();
    bool waiting_for_ever = timeout_ms < 0;
    if (waiting_for_ever) page_waiting(1);
    for (;;) {
        bool any = hand_over_keys();
        show_status();  // the keys handed over may have paused or resumed, or switched the echo
        if (any) break;
        double left = waiting_for_ever ? KEY_POLL_MS : timeout_ms - (emscripten_get_now() - start);
        if (left <= 0) break;
        // A wait of any length yields to the page at least once (the pace's short sleeps too).
        emscripten_sleep(left < 1             ? 1
                         : left < KEY_POLL_MS ? static_cast<unsigned>(left)
                                              : KEY_POLL_MS);
    }
    if (waiting_for_ever) page_waiting(0);
    return true;
}

void web_discard_device_input() { page_drop_keys(); }

void web_bell() { page_bell(); }

[[noreturn]] void web_exit_program(int status) {
    page_end(status);
    emscripten_force_exit(status);
    std::abort();  // not reached: the runtime has ended
}

constexpr ConsoleBackend WEB_BACKEND = {
    web_present,     web_pump_input,   web_discard_device_input,
    web_bell,        web_exit_program, true,
    web_zones,       web_printed,      web_saved,
    web_output_line, web_notice,
};
// The same without the pace: the page's "Animations" switch off (or reduced motion) runs every
// animation and scrolling report at once, to its last screen.
constexpr ConsoleBackend WEB_UNPACED_BACKEND = {
    web_present,     web_pump_input,   web_discard_device_input,
    web_bell,        web_exit_program, false,
    web_zones,       web_printed,      web_saved,
    web_output_line, web_notice,
};

}  // namespace

void web_begin() {
    console_set_backend(&WEB_BACKEND);
    web_present();
}

bool web_opened_file(std::string* name, std::string* text) {
    return page_file(PageFile::opened, name, text);
}

bool web_kept_file(std::string* name, std::string* text) {
    return page_file(PageFile::kept, name, text);
}

void web_keep_file(const std::string& name, std::string_view text) {
    kept_name = name;
    web_saved(text);
}

void web_show_note(const std::string& note) { page_note(note.c_str()); }

void web_set_paced(bool paced) { console_set_backend(paced ? &WEB_BACKEND : &WEB_UNPACED_BACKEND); }

}  // namespace waitline
