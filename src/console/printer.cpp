// The printer file: every print opens it for appending, writes whole lines and closes it.
#include "console/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen.h"

namespace waitline {

namespace {

constexpr int PRINTER_LINE_WIDTH = 80;  // an echoed line longer than this goes on the next

// The printer echo, which printer_reset puts back at once.
struct EchoState {
    bool on = false;
    std::string line;
    int glyphs = 0;
    bool just_wrapped = false;  // the printer wrapped where the screen is about to wrap too
};

EchoState echo;
// Where and how the printer prints, set by printer_print_to_pages and printer_use_ascii.
std::vector<std::string>* pages = nullptr;  // print into these instead of the file
size_t echo_page = 0;                       // the page the echo copies into
bool ascii_glyphs = false;
struct KeptOut {
    bool any;
    dev_t device;
    ino_t inode;
};
KeptOut kept_out = {false, 0, 0};  // the file the printer never writes into

const char* printed_glyph(uint8_t glyph) {
    static char ascii[2];
    if (!ascii_glyphs) return cp437_utf8(glyph);
    ascii[0] = CP437_ASCII[glyph];
    return ascii;
}

// Only a regular file of its own is ever written: no symbolic link is followed, a hard link to
// another file (a link count above 1) is refused, and so is a FIFO or device put in its place
// (O_NONBLOCK keeps the open itself from hanging on a FIFO, O_NOCTTY keeps a terminal from
// becoming the program's own), and neither is the session's data set.
bool append_to_printer(const std::string& text) {
    if (pages) {
        if (echo_page < pages->size()) (*pages)[echo_page] += text;
        return true;
    }
    int fd =
        open(PRINTER_FILE,
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink <= 1 &&
              !(kept_out.any && info.st_dev == kept_out.device && info.st_ino == kept_out.inode);
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) ok = false;
    if (ok) con_printed(text);
    return ok;
}

void trim_trailing_spaces(std::string& line) {
    size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

void printer_keep_out_of(bool any, dev_t device, ino_t inode) { kept_out = {any, device, inode}; }

bool printer_print_screen() {
    std::string text;
    for (int r = 1; r <= SCREEN_ROWS; r++) {
        std::string line;
        for (int c = 1; c <= SCREEN_COLS; c++) line += printed_glyph(screen_cell(r, c).ch);
        trim_trailing_spaces(line);
        text += line;
        text += '\n';
    }
    if (pages) {
        pages->push_back(text);
        return true;
    }
    text += '\n';
    return append_to_printer(text);
}

void printer_toggle_echo() {
    if (echo.on && echo.glyphs > 0) printer_echo_line_end();
    echo.on = !echo.on;
    if (echo.on && pages) {
        echo_page = pages->size();
        pages->emplace_back();
    }
    echo.line.clear();
    echo.glyphs = 0;
    echo.just_wrapped = false;
}

bool printer_echo_is_on() { return echo.on; }

EchoResult printer_echo_glyph(uint8_t glyph) {
    if (!echo.on) return EchoResult::nothing_due;
    echo.line += printed_glyph(glyph);
    echo.just_wrapped = false;
    if (++echo.glyphs < PRINTER_LINE_WIDTH) return EchoResult::nothing_due;
    EchoResult result = printer_echo_line_end();
    echo.just_wrapped = true;
    return result;
}

EchoResult printer_echo_line_end() {
    if (!echo.on) return EchoResult::nothing_due;
    if (echo.just_wrapped) {  // the 80th glyph ended the line already
        echo.just_wrapped = false;
        return EchoResult::nothing_due;
    }
    std::string line;
    line.swap(echo.line);
    echo.glyphs = 0;
    trim_trailing_spaces(line);
    line += '\n';
    return append_to_printer(line) ? EchoResult::written : EchoResult::failed;
}

void printer_reset() { echo = {}; }

}  // namespace waitline

namespace waitline {

void printer_print_to_pages(std::vector<std::string>* into) {
    pages = into;
    echo_page = into ? into->size() : 0;
}

void printer_use_ascii(bool ascii) { ascii_glyphs = ascii; }

}  // namespace waitline
