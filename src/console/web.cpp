// The web back end: the page's script (web/page.js) draws the cells handed to it, queues the
// keys typed as key names, and offers the printout; this side turns the names into PC keys and
// waits by sleeping through the browser (Asyncify), so the page stays responsive.
#include "console/web.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
long printer_bytes_shown = 0;  // how much of the printer file the page's printout holds

// ---- the page's side ------------------------------------------------------------------------

// clang-format off
EM_JS(void, page_show, (const uint32_t* cells, int count, int cursor_row, int cursor_column,
                        int cursor_shown), {
    Module.page.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), cursor_row,
                     cursor_column, cursor_shown !== 0);
});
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
EM_JS(int, page_save_asked, (), { return Module.page.takeSaveRequest() ? 1 : 0; });
EM_JS(void, page_download, (const char* name, const char* text, int length), {
    Module.page.download(UTF8ToString(name), UTF8ToString(text, length));
});
// Field 0 of the opened file is its name (UTF-8), field 1 its bytes as the file holds them, one
// character of the page's string per byte: the data-set format alone decides what they mean.
EM_JS(int, page_opened_length, (int field), {
    const file = Module.page.openedFile();
    if (!file) return -1;
    return field === 0 ? lengthBytesUTF8(file.name) : file.bytes.length;
});
EM_JS(void, page_opened_copy, (int field, char* out, int size), {
    const file = Module.page.openedFile();
    if (field === 0) {
        stringToUTF8(file.name, out, size);
        return;
    }
    for (let i = 0; i < file.bytes.length && i < size; i++) HEAPU8[out + i] = file.bytes.charCodeAt(i);
});
EM_JS(void, page_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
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

// ---- the printout ---------------------------------------------------------------------------

// Copies what the printer has appended to its file since the last look into the page, whole
// (a piece could cut a glyph's UTF-8 bytes in two).
void show_new_printout() {
    struct stat info;
    if (stat(PRINTER_FILE, &info) != 0 || info.st_size <= printer_bytes_shown) return;
    int fd = open(PRINTER_FILE, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string text(static_cast<size_t>(info.st_size - printer_bytes_shown), '\0');
    size_t got = 0;
    ssize_t n;
    while (got < text.size() &&
           (n = pread(fd, text.data() + got, text.size() - got, printer_bytes_shown + got)) > 0)
        got += static_cast<size_t>(n);
    close(fd);
    page_print(text.data(), static_cast<int>(got));
    printer_bytes_shown += static_cast<long>(got);
}

// ---- the file buttons -----------------------------------------------------------------------

std::string offered_name;
std::string (*offered_text)() = nullptr;

// Downloads the offered file when the page's save button has been pressed.
void save_if_asked() {
    if (!page_save_asked() || offered_text == nullptr) return;
    std::string text = offered_text();
    page_download(offered_name.c_str(), text.data(), static_cast<int>(text.size()));
}

bool opened_field(int field, std::string* out) {
    int length = page_opened_length(field);
    if (length < 0) return false;
    out->assign(static_cast<size_t>(length) + 1, '\0');
    page_opened_copy(field, out->data(), length + 1);
    out->resize(static_cast<size_t>(length));
    return true;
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
    show_new_printout();
}

bool web_pump_input(int timeout_ms) {
    double start = emscripten_get_now();
    bool waiting_for_ever = timeout_ms < 0;
    if (waiting_for_ever) page_waiting(1);
    for (;;) {
        save_if_asked();
        if (hand_over_keys()) break;
        double left = waiting_for_ever ? KEY_POLL_MS : timeout_ms - (emscripten_get_now() - start);
        if (left <= 0) break;
        // A wait of any length yields to the page at least once (the pace's short sleeps too).
        emscripten_sleep(left < 1             ? 1
                         : left < KEY_POLL_MS ? static_cast<unsigned>(left)
                                              : KEY_POLL_MS);
    }
    if (waiting_for_ever) page_waiting(0);
    show_new_printout();  // print screen and the echo toggle act as the keys are handed over
    return true;
}

void web_discard_device_input() { page_drop_keys(); }

void web_bell() { page_bell(); }

[[noreturn]] void web_exit_program(int status) {
    show_new_printout();
    page_end(status);
    emscripten_force_exit(status);
    std::abort();  // not reached: the runtime has ended
}

constexpr ConsoleBackend WEB_BACKEND = {
    web_present, web_pump_input, web_discard_device_input, web_bell, web_exit_program, true,
};

}  // namespace

void web_begin() {
    console_set_backend(&WEB_BACKEND);
    web_present();
}

void web_offer_file(const std::string& name, std::string (*text)()) {
    offered_name = name;
    offered_text = text;
}

bool web_opened_file(std::string* name, std::string* text) {
    return opened_field(0, name) && opened_field(1, text);
}

void web_show_note(const std::string& note) { page_note(note.c_str()); }

}  // namespace waitline
