// Program entry: the command line chooses a form (batch/command_line.h). The full-screen form
// checks that a terminal is there, then runs the terminal back end and the main menu, which
// ends the program when its Quit item is chosen; every other form is one call that returns its
// text, written here with every write checked.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/data_set_forms.h"
#include "batch/progress_line.h"
#include "console/console.h"
#include "console/exit_status.h"
#include "console/terminal.h"
#include "dataset/printable.h"
#include "menu/main_menu.h"
#include "menu/session_file.h"

using namespace waitline;

namespace {

// Writes all of `text` and flushes it; false when any of it was lost (errno says why).
bool write_all(FILE* stream, const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return false;
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

// Text for standard error with the control characters of each line escaped, the new lines
// kept: they part the lines of a form's output, whose messages escape their own new lines
// (refusal_line), so a new line in a file name never starts a line of its own.
std::string printable_lines(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out += printable(std::string_view(text).substr(at, end - at));
        if (end < text.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

// Writes a form's output: a write to standard output that fails is said on standard error, in
// place of the form's own lines there (which tell of output that was not written), and makes
// the status 2, as does a write to standard error that fails.
int write_output(const CommandOutput& output) {
    if (!write_all(stdout, output.out)) {
        const std::string why = std::strerror(errno);
        std::fprintf(stderr, "waitline: standard output: %s\n", why.c_str());
        return EXIT_BAD_INPUT;
    }
    return write_all(stderr, printable_lines(output.err)) ? output.status : EXIT_BAD_INPUT;
}

// The width of the terminal on standard error (0: not known).
int stderr_columns() {
    winsize size{};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// The progress line as last drawn, for the signal handlers: two slots, the one being written
// never the one shown, so that a handler reads a whole line.
struct ShownLine {
    char text[512];
    size_t size;
};
ShownLine shown_lines[2];
std::atomic<int> shown_slot{-1};  // -1: no line on the terminal

void show_progress(const std::string& line) {
    const int slot = shown_slot.load() == 0 ? 1 : 0;
    const size_t size = std::min(line.size(), sizeof shown_lines[slot].text);
    std::memcpy(shown_lines[slot].text, line.data(), size);
    shown_lines[slot].size = size;
    shown_slot = line.empty() ? -1 : slot;
}

void write_stderr(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

// Blanks the progress line on the terminal (a signal handler's, so only write).
void blank_progress() {
    static const char blanks[] = "                                                            ";
    const int slot = shown_slot.load();
    if (slot < 0) return;
    size_t left = shown_lines[slot].size + 2;  // and an echoed "^C" after it
    write_stderr("\r", 1);
    while (left > 0) {
        const size_t chunk = std::min(left, sizeof blanks - 1);
        write_stderr(blanks, chunk);
        left -= chunk;
    }
    write_stderr("\r", 1);
}

// SIGINT, SIGTERM or SIGHUP during a form's run: blanks the progress line, then ends as the
// signal ends a program.
void erase_progress_and_end(int signal_number) {
    blank_progress();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// SIGTSTP: blanks the line, then stops as the signal stops a program; SIGCONT draws it again.
void erase_progress_and_stop(int) {
    const int saved = errno;
    blank_progress();
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    errno = saved;
}

void draw_progress_again(int) {
    const int saved = errno;
    const int slot = shown_slot.load();
    if (slot >= 0) {
        write_stderr("\r", 1);
        write_stderr(shown_lines[slot].text, shown_lines[slot].size);
    }
    errno = saved;
}

void install(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// A handler, unless the program was started with the signal ignored: it stays ignored.
void install_unless_ignored(int signal_number, void (*handler)(int)) {
    struct sigaction current = {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    install(signal_number, handler);
}

// The progress line's handlers. SIGTSTP's puts itself back once the program goes on.
void handle_progress_signals() {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
        install_unless_ignored(signal_number, erase_progress_and_end);
    install_unless_ignored(SIGTSTP, erase_progress_and_stop);
    install(SIGCONT, [](int signal_number) {
        install_unless_ignored(SIGTSTP, erase_progress_and_stop);
        draw_progress_again(signal_number);
    });
}

// Tells, once the terminal is restored, that the last entries are not in the file.
void report_unsaved_entries() {
    const std::string why = session_file_farewell();
    if (!why.empty()) fprintf(stderr, "waitline: %s\n", printable(why).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const CommandArgs args(argv + 1, argv + argc);
    CommandOutput refusal;
    const CommandForm* form = form_of(args, &refusal);
    if (!form) return write_output(refusal);
    if (const FormCall call = form_call(*form)) {
        // A file too large for the limit is a write that fails, said as such, not an end.
        std::signal(SIGXFSZ, SIG_IGN);
        // The progress of a long run shows on standard error when it is a terminal.
        ProgressLine line;
        bool progress_lost = false;
        CommandHooks hooks;
        const auto start = std::chrono::steady_clock::now();
        hooks.notice = [&](const std::string& text) {
            progress_lost |= !write_all(stderr, printable_lines(text));
        };
        if (isatty(STDERR_FILENO)) {
            hooks.progress = [&](double done, double seconds_left) {
                const std::chrono::duration<double> elapsed =
                    std::chrono::steady_clock::now() - start;
                const std::string text =
                    line.update(done, seconds_left, elapsed.count(), stderr_columns());
                if (!text.empty()) show_progress(line.shown());
                progress_lost |= !write_all(stderr, text);
            };
            handle_progress_signals();
        }
        const CommandOutput output = call(args, hooks);
        show_progress({});
        progress_lost |= !write_all(stderr, line.erase());
        const int status = write_output(output);
        return progress_lost ? EXIT_BAD_INPUT : status;
    }

    const InteractiveStart start = interactive_start(args);
    if (start.refusal.status != EXIT_DONE) return write_output(start.refusal);
    if (!terminal_available()) {
        return write_output({EXIT_NO_TERMINAL,
                             {},
                             "waitline: standard input and output must be a terminal (run it in a "
                             "terminal window of 80 x 25)\n"});
    }
    terminal_at_end(report_unsaved_entries);  // on every way out, signals too
    TerminalStart terminal = terminal_begin();
    if (terminal != TerminalStart::started)
        return write_output(
            {EXIT_NO_TERMINAL, {}, "waitline: " + terminal_start_problem(terminal) + "\n"});
    con_exit(main_menu());
}
