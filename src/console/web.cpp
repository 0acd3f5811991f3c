// The web back end: the page's script (web/page.js) draws the cells handed to it, queues the
// keys typed as key names, shows the pause and the printer echo, keeps the printout and the
// session's file; this side turns the names into PC keys and waits by sleeping through the
// browser (Asyncify), so the page stays responsive.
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
// Each import calls one function of the page's Module.page (web/page.js lists them alike).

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

// The file the page keeps, and the version of it the page has (a save renames a new file into
// place, so its inode tells one version from the next).
struct KeptFile {
    std::string path;
    std::string name;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
};
KeptFile kept;

bool same_version(const struct stat& info) {
    return info.st_ino == kept.inode && info.st_size == kept.size &&
           info.st_mtim.tv_sec == kept.modified.tv_sec &&
           info.st_mtim.tv_nsec == kept.modified.tv_nsec;
}

// Hands the kept file to the page when it has changed since the last look.
void keep_file_if_changed() {
    struct stat info;
    if (kept.path.empty() || stat(kept.path.c_str(), &info) != 0 || same_version(info)) return;
    int fd = open(kept.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    ssize_t n;
    while (got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) > 0)
        got += static_cast<size_t>(n);
    close(fd);
    if (got != text.size()) return;  // looked at again next time
    kept.inode = info.st_ino;
    kept.size = info.st_size;
    kept.modified = info.st_mtim;
    page_keep_file(kept.name.c_str(), text.data(), static_cast<int>(text.size()));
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
    show_new_printout();
    keep_file_if_changed();
}

bool web_pump_input(int timeout_ms) {
    double start = emscripten_get_now();
    bool waiting_for_ever = timeout_ms < 0;
    keep_file_if_changed();  // an entry completed since the last look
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
    show_new_printout();  // print screen and the echo toggle act as the keys are handed over
    return true;
}

void web_discard_device_input() { page_drop_keys(); }

void web_bell() { page_bell(); }

[[noreturn]] void web_exit_program(int status) {
    show_new_printout();
    keep_file_if_changed();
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

bool web_opened_file(std::string* name, std::string* text) {
    return page_file(PageFile::opened, name, text);
}

bool web_kept_file(std::string* name, std::string* text) {
    return page_file(PageFile::kept, name, text);
}

void web_keep_file(const std::string& path, const std::string& name) {
    kept = KeptFile{path, name};
    keep_file_if_changed();
}

void web_show_note(const std::string& note) { page_note(note.c_str()); }

}  // namespace waitline
