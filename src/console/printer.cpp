// The printer file: every print opens it for appending, writes whole lines and closes it.
#include "console/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/glyphs.h"
#include "console/screen.h"

namespace {

bool echo_on = false;
std::string echo_line;

// Only a regular file is ever written: no symbolic link is followed, and a FIFO or device
// put in its place is refused (O_NONBLOCK keeps the open itself from hanging on a FIFO).
bool append_to_printer(const std::string& text) {
    int fd = open(PRINTER_FILE, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                  0644);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) ok = false;
    return ok;
}

void trim_trailing_spaces(std::string& line) {
    size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

bool printer_print_screen() {
    std::string text;
    for (int r = 1; r <= SCREEN_ROWS; r++) {
        std::string line;
        for (int c = 1; c <= SCREEN_COLS; c++) line += cp437_utf8(screen_cell(r, c).ch);
        trim_trailing_spaces(line);
        text += line;
        text += '\n';
    }
    text += '\n';
    return append_to_printer(text);
}

void printer_toggle_echo() {
    if (echo_on && !echo_line.empty()) printer_echo_line_end();
    echo_on = !echo_on;
    echo_line.clear();
}

bool printer_echo_on() { return echo_on; }

void printer_echo_glyph(uint8_t glyph) {
    if (echo_on) echo_line += cp437_utf8(glyph);
}

bool printer_echo_line_end() {
    if (!echo_on) return true;
    std::string line;
    line.swap(echo_line);
    trim_trailing_spaces(line);
    line += '\n';
    return append_to_printer(line);
}

void printer_reset() {
    echo_on = false;
    echo_line.clear();
}
