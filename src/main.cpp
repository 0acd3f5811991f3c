// Program entry: the command line chooses a form (batch/command_line.h). The full-screen form
// checks that a terminal is there, then runs the terminal back end and the main menu, which
// ends the program when its Quit item is chosen; every other form is one call that returns its
// text, written here with every write checked.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// Text for standard error with the control characters of each line escaped (file names and
// arguments come from outside), the new lines kept.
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

// Writes a form's output: a write to standard output that fails is said on standard error and
// makes the status 2, as does one to standard error.
int write_output(const CommandOutput& output) {
    int status = output.status;
    if (!write_all(stdout, output.out)) {
        const std::string why = std::strerror(errno);
        std::fprintf(stderr, "waitline: standard output: %s\n", why.c_str());
        status = EXIT_BAD_INPUT;
    }
    if (!write_all(stderr, printable_lines(output.err))) status = EXIT_BAD_INPUT;
    return status;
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
    if (form->call) {
        // The progress of a long run shows on standard error when it is a terminal.
        ProgressLine line;
        bool progress_lost = false;
        CommandHooks hooks;
        const auto start = std::chrono::steady_clock::now();
        if (isatty(STDERR_FILENO))
            hooks.progress = [&](double done, double seconds_left) {
                const std::chrono::duration<double> elapsed =
                    std::chrono::steady_clock::now() - start;
                progress_lost |=
                    !write_all(stderr, line.update(done, seconds_left, elapsed.count()));
            };
        const CommandOutput output = form->call(args, hooks);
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
