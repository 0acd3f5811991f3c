// The ncursesw back end: the 80 x 25 picture drawn from the virtual screen, typed bytes decoded
// into PC keys, and the terminal restored on every way out.
#include "console/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>

#include "console/backend.h"
#include "console/glyphs.h"
#include "console/keymap.h"
#include "console/screen.h"

namespace waitline {

// ---- constants and state -------------------------------------------------------------------

namespace {

constexpr const char* SIZE_NEEDED_LINE =
    "Waitline needs a terminal of at least 80 x 25 characters.";
constexpr const char* SIZE_HAS_FORMAT = "This one has %d x %d: please make it larger.";

// Signals that end the program once the terminal is restored, acted on outside the handler:
// every signal whose default action ends the process (and the real-time ones, SIGRTMIN to
// SIGRTMAX). A signal the program was started with ignored (nohup) stays ignored. SIGXFSZ is
// ignored: a printer file beyond the size limit then fails to be written (the bell) instead of
// ending the program.
// clang-format off
constexpr int ENDING_SIGNALS[] = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGPIPE, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults, whose handler restores the terminal itself before the fault takes its course.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// clang-format on

// The fault handler runs on a stack of its own, so that a stack overflow restores the terminal
// too.
constexpr size_t FAULT_STACK_SIZE = 64 * 1024;

// A bell sounds (or flashes) about this long; bells rung meanwhile are one with it. Together with
// one bell at most per present, a burst of refused keys (a long paste) rings about 10 a second.
constexpr long long BELL_SHOWN_NS = 100'000'000;

// What the terminal shows of one cell: the CP437 byte and the attribute flags, or NOT_SHOWN.
constexpr int NOT_SHOWN = -1;

struct Terminal {
    bool active;
    bool utf8;
    bool too_small;
    int shown[SCREEN_ROWS][SCREEN_COLS];
    int shown_cursor;   // row * 80 + column, or NOT_SHOWN
    int shown_visible;  // 1 or 0, or NOT_SHOWN
    uint8_t input[256];
    int input_length;
    int wake_pipe[2];
    // curses has left the terminal in the shell's modes for a stop (Ctrl-Z): nothing is given back
    // again at the end.
    bool given_back;
    bool bell_due;           // rung since the last present
    long long last_bell_ns;  // when the last bell went out (monotonic clock), or 0
    struct termios shell_modes;
    // Terminfo strings that put the terminal back, written by the fatal-signal handler.
    const char* leave_screen;
    const char* normal_cursor;
    const char* normal_attributes;
    struct sigaction fatal_previous[sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]];
    int start_errno;  // why the wake-up pipe could not be made
};

Terminal term = {};
alignas(16) char fault_stack[FAULT_STACK_SIZE];

volatile sig_atomic_t ending_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspend_asked = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t restored_after_fault = 0;

std::terminate_handler previous_terminate = nullptr;
void (*farewell)() = nullptr;  // said once the terminal is given back

// Wakes the wait for input, which then acts on the flags; errno is kept for the code the signal
// interrupted.
void wake_poll() {
    int saved_errno = errno;
    char byte = 0;
    ssize_t ignored = write(term.wake_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

// ---- signal handlers: flags only -------------------------------------------------------------

void on_ending_signal(int signal_number) {
    ending_signal = signal_number;
    wake_poll();
}
void on_resize(int) {
    resized = 1;
    wake_poll();
}
void on_suspend(int) {
    suspend_asked = 1;
    wake_poll();
}
void on_continue(int) {
    continued = 1;
    resized = 1;
    wake_poll();
}

// Whether the program's process group owns the terminal: only then may it change its modes (from
// the background that stops the program with SIGTTOU). A terminal that is gone counts as owned:
// nothing can stop the program there, and its next read ends it.
bool in_foreground() {
    pid_t owner = tcgetpgrp(STDIN_FILENO);
    return owner < 0 || owner == getpgrp();
}

void write_string(const char* text) {
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
    ssize_t ignored = write(STDOUT_FILENO, text, strlen(text));
    (void)ignored;
}

// A fault cannot go through curses: put back the shell's modes and leave the alternate screen with
// async-signal-safe calls, then let the fault take its former course.
void on_fatal_signal(int signal_number) {
    int saved_errno = errno;
    if (term.active && !term.given_back && !restored_after_fault && in_foreground()) {
        restored_after_fault = 1;
        write_string(term.normal_attributes);
        write_string(term.normal_cursor);
        write_string(term.leave_screen);
        tcsetattr(STDIN_FILENO, TCSANOW, &term.shell_modes);
    }
    for (size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i) {
        if (FATAL_SIGNALS[i] == signal_number)
            sigaction(signal_number, &term.fatal_previous[i], nullptr);
    }
    errno = saved_errno;
    raise(signal_number);
}

void install_handler(int signal_number, void (*handler)(int), struct sigaction* previous,
                     int flags = 0) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | flags;
    sigaction(signal_number, &action, previous);
}

// An ending signal's handler, unless the program was started with the signal ignored.
void install_ending_handler(int signal_number) {
    struct sigaction current = {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    install_handler(signal_number, on_ending_signal, nullptr);
}

// ---- drawing -------------------------------------------------------------------------------

void forget_shown() {
    for (auto& row : term.shown)
        for (int& cell : row) cell = NOT_SHOWN;
    term.shown_cursor = NOT_SHOWN;
    term.shown_visible = NOT_SHOWN;
}

// Lays the text out in lines of at most `width` characters, broken at spaces (a word longer than
// the width is cut); returns how many of the `room` lines it took.
int wrap_to_width(std::string_view text, int width, std::string_view* lines, int room) {
    int count = 0;
    while (width > 0 && !text.empty() && count < room) {
        size_t take = text.size();
        if (take > static_cast<size_t>(width)) {
            size_t space = text.rfind(' ', width);  // the last break that keeps within the width
            take = space == std::string_view::npos || space == 0 ? width : space;
        }
        lines[count++] = text.substr(0, take);
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return count;
}

// The two lines that ask for a larger terminal, each wrapped to the width there is, centred.
void draw_size_message() {
    erase();
    char has[80];
    snprintf(has, sizeof has, SIZE_HAS_FORMAT, COLS, LINES);
    constexpr int MOST_LINES = 64;
    std::string_view lines[MOST_LINES];
    int count = wrap_to_width(SIZE_NEEDED_LINE, COLS, lines, MOST_LINES);
    count += wrap_to_width(has, COLS, lines + count, MOST_LINES - count);
    int top = LINES / 2 - count / 2;
    if (top < 0) top = 0;
    for (int i = 0; i < count && top + i < LINES; ++i) {
        int length = static_cast<int>(lines[i].size());
        mvaddnstr(top + i, (COLS - length) / 2, lines[i].data(), length);
    }
    curs_set(0);
}

void draw_cell(int row, int column, uint8_t byte, bool reverse, bool blink) {
    wchar_t text[2] = {term.utf8 ? static_cast<wchar_t>(CP437_UNICODE[byte])
                                 : static_cast<wchar_t>(CP437_ASCII[byte]),
                       L'\0'};
    attr_t attributes = (reverse ? A_REVERSE : A_NORMAL) | (blink ? A_BLINK : A_NORMAL);
    cchar_t cell;
    setcchar(&cell, text, attributes, 0, nullptr);
    // The bottom-right corner of a terminal exactly 80 x 25 cannot be written without a scroll:
    // curses writes it by insertion, and reports ERR, which is harmless.
    mvadd_wch(row, column, &cell);
}

// Draws the cells that changed since the last present; returns whether anything did (a cell,
// or the cursor's place or visibility).
bool draw_screen() {
    bool changed = false;
    const ScreenState& screen = screen_state();
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLS; ++c) {
            Cell cell = screen.cells[r][c];
            int shown = cell.ch | cell.attr << 8;
            if (term.shown[r][c] == shown) continue;
            term.shown[r][c] = shown;
            changed = true;
            draw_cell(r, c, cell.ch, cell.attr & ATTR_REVERSE, cell.attr & ATTR_BLINK);
        }
    }
    // The terminal's cursor stands where the console's does, shown only while a key or a number
    // is typed.
    int cursor = (screen_cursor_row() - 1) * SCREEN_COLS + screen_cursor_column() - 1;
    int visible = console_cursor_wanted() ? 1 : 0;
    if (cursor != term.shown_cursor || visible != term.shown_visible) changed = true;
    term.shown_cursor = cursor;
    term.shown_visible = visible;
    move(screen_cursor_row() - 1, screen_cursor_column() - 1);
    curs_set(visible);
    return changed;
}

// Takes the terminal's present size and starts showing afresh.
void take_new_size() {
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    term.too_small = LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
    erase();
    clearok(curscr, TRUE);
    forget_shown();
}

void terminal_present();

void drain_wake_pipe() {
    char bytes[64];
    while (read(term.wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// ---- ending, suspending --------------------------------------------------------------------

[[noreturn]] void end_by_signal(int signal_number) {
    terminal_end();
    std::fflush(nullptr);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    std::_Exit(128 + signal_number);
}

// Stops the program's whole job (its process group), as the terminal's suspend key and a write
// from the background do, by the signal's default action; returns once it is continued.
void stop_by(int signal_number, void (*handler)(int)) {
    signal(signal_number, SIG_DFL);
    kill(0, signal_number);
    if (handler != nullptr) install_handler(signal_number, handler, nullptr);
}

// After a stop: an ending signal that came meanwhile (a shell's kill sends SIGTERM, then SIGCONT)
// is acted on first, with the terminal left as it is. Then the program takes the terminal again
// only once it is in the foreground: continued in the background (bg), it stops again as a job
// that wants the terminal does, until the shell brings it to the foreground.
void resume() {
    while (ending_signal == 0 && !in_foreground()) {
        stop_by(SIGTTOU, nullptr);
        // A process group whose shell has gone is not stopped: wait for the hang-up instead.
        if (ending_signal == 0 && !in_foreground()) {
            struct pollfd wake = {term.wake_pipe[0], POLLIN, 0};
            poll(&wake, 1, 100);
            drain_wake_pipe();
        }
    }
    if (ending_signal != 0) end_by_signal(ending_signal);
    continued = 0;
    reset_prog_mode();
    term.given_back = false;
    take_new_size();
    terminal_present();
}

// Gives the terminal back and stops the program as a job of the shell (Ctrl-Z).
void suspend() {
    endwin();
    term.given_back = true;
    std::fflush(nullptr);
    stop_by(SIGTSTP, on_suspend);
    resume();
}

// Acts on the flags the signal handlers left.
void handle_signals() {
    if (ending_signal != 0) end_by_signal(ending_signal);
    if (suspend_asked) {
        suspend_asked = 0;
        suspend();
    }
    if (continued) {  // stopped and continued from outside (SIGSTOP, SIGCONT)
        continued = 0;
        resume();
    }
    if (resized) {
        resized = 0;
        take_new_size();
        terminal_present();
    }
}

// ---- the back end's operations -------------------------------------------------------------

long long monotonic_ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The bells rung since the last present go out as one, unless one is still being shown.
void ring_due_bell() {
    if (!term.bell_due) return;
    term.bell_due = false;
    long long now = monotonic_ns();
    if (term.last_bell_ns != 0 && now - term.last_bell_ns < BELL_SHOWN_NS) return;
    term.last_bell_ns = now;
    beep();
}

// Sends what changed in one write (curses writes into the output buffer, flushed here); a
// present that changes nothing sends nothing.
void terminal_present() {
    if (!term.active) return;
    handle_signals();
    ring_due_bell();
    bool changed = true;
    if (term.too_small)
        draw_size_message();
    else
        changed = draw_screen();
    if (changed) {
        wnoutrefresh(stdscr);
        doupdate();
    }
    std::fflush(stdout);
}

// Waits up to timeout_ms (-1: for ever) for bytes from the terminal; acts on signals meanwhile.
// Returns false when the wait ended with nothing to read.
bool wait_for_bytes(int timeout_ms) {
    struct pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {term.wake_pipe[0], POLLIN, 0}};
    for (;;) {
        handle_signals();
        int ready = poll(watched, 2, timeout_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        if (watched[1].revents & POLLIN) {
            drain_wake_pipe();
            handle_signals();
            // A signal only interrupts the wait; start it again for the rest of the time rather
            // than keeping count: an early return is allowed by the contract.
            if (!(watched[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
        }
        return true;
    }
}

// Reads what the terminal holds into the input buffer. A terminal that is gone ends the program
// as a hang-up does.
void read_bytes() {
    int room = static_cast<int>(sizeof term.input) - term.input_length;
    if (room <= 0) return;
    ssize_t got = read(STDIN_FILENO, term.input + term.input_length, room);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) end_by_signal(SIGHUP);
    if (got > 0) term.input_length += static_cast<int>(got);
}

void hand_over(KeyEvent key) {
    if (is_interrupt_key(key)) end_by_signal(SIGINT);
    if (is_suspend_key(key)) {
        suspend();
        return;
    }
    console_key_typed(key);
}

// Decodes every complete key in the input buffer and hands it to the console.
bool decode_input() {
    bool any = false;
    while (term.input_length > 0) {
        Decoded d = decode_key(term.input, term.input_length, true);
        if (d.status == DecodeStatus::partial) {
            if (wait_for_bytes(ESCAPE_WAIT_MS)) {
                read_bytes();
                continue;
            }
            d = decode_key(term.input, term.input_length, false);
        }
        term.input_length -= d.length;
        memmove(term.input, term.input + d.length, term.input_length);
        if (d.status == DecodeStatus::key) {
            hand_over(d.key);
            any = true;
        }
    }
    return any;
}

bool terminal_pump_input(int timeout_ms) {
    if (wait_for_bytes(timeout_ms)) {
        read_bytes();
        decode_input();
    }
    return true;
}

void terminal_discard_device_input() {
    flushinp();
    term.input_length = 0;
}

void terminal_bell() { term.bell_due = true; }

[[noreturn]] void terminal_exit_program(int status) {
    terminal_end();
    std::exit(status);
}

constexpr ConsoleBackend TERMINAL_BACKEND = {
    terminal_present,
    terminal_pump_input,
    terminal_discard_device_input,
    terminal_bell,
    terminal_exit_program,
    true,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

[[noreturn]] void on_terminate() {
    terminal_end();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

void end_at_exit() { terminal_end(); }

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0;
}

const char* terminfo_string(const char* name) {
    char* value = tigetstr(name);
    if (value == reinterpret_cast<char*>(-1)) return nullptr;
    return value;
}

}  // namespace

// ---- start and end -------------------------------------------------------------------------

bool terminal_available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

TerminalStart terminal_begin() {
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    term.utf8 = locale_is_utf8();
    tcgetattr(STDIN_FILENO, &term.shell_modes);

    // Signals wake the wait for input through this pipe: without it they could not be acted on.
    if (pipe2(term.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        term.start_errno = errno;
        return TerminalStart::no_wake_pipe;
    }
    // Installed before curses starts, so that curses leaves these signals to the program.
    for (int signal_number : ENDING_SIGNALS) install_ending_handler(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        install_ending_handler(signal_number);
    signal(SIGXFSZ, SIG_IGN);
    install_handler(SIGWINCH, on_resize, nullptr);
    install_handler(SIGTSTP, on_suspend, nullptr);
    install_handler(SIGCONT, on_continue, nullptr);

    // Where curses writes through standard output, a whole screen's update fits this buffer,
    // which each present flushes once.
    static char output_buffer[1 << 16];
    setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor (TERM=dumb) cannot show a full screen.
    if (screen == nullptr || terminfo_string("cup") == nullptr) {
        if (screen != nullptr) endwin();
        return TerminalStart::unusable_type;
    }
    term.active = true;
    term.leave_screen = terminfo_string("rmcup");
    term.normal_cursor = terminfo_string("cnorm");
    term.normal_attributes = terminfo_string("sgr0");
    stack_t fault_stack_info = {};
    fault_stack_info.ss_sp = fault_stack;
    fault_stack_info.ss_size = sizeof fault_stack;
    bool own_stack = sigaltstack(&fault_stack_info, nullptr) == 0;
    for (size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i)
        install_handler(FATAL_SIGNALS[i], on_fatal_signal, &term.fatal_previous[i],
                        own_stack ? SA_ONSTACK : 0);
    previous_terminate = std::set_terminate(on_terminate);
    atexit(end_at_exit);

    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Keys are read from the terminal by this back end, not by curses: an update must never stop
    // halfway because keys are waiting.
    typeahead(-1);
    // Until curses has once left and resumed the screen, it sends its output at every cursor
    // move; leaving it here, before anything is drawn, lets each update go out in one write
    // (the first present resumes it).
    endwin();
    take_new_size();
    console_set_backend(&TERMINAL_BACKEND);
    terminal_present();
    return TerminalStart::started;
}

std::string terminal_start_problem(TerminalStart reason) {
    switch (reason) {
        case TerminalStart::started: break;
        case TerminalStart::no_wake_pipe:
            return std::string("cannot make its wake-up pipe: ") + strerror(term.start_errno);
        case TerminalStart::unusable_type: {
            const char* name = getenv("TERM");
            return std::string("cannot use the terminal type \"") + (name != nullptr ? name : "") +
                   "\" (check the TERM variable)";
        }
    }
    return {};
}

void terminal_end() {
    if (!term.active) return;
    term.active = false;
    // Stopped and given back, or in the background where the shell keeps the terminal: nothing
    // to give back, and changing its modes from there would stop the program.
    if (!restored_after_fault && !term.given_back && in_foreground()) endwin();
    std::fflush(stdout);
    if (farewell != nullptr && !restored_after_fault) {
        void (*say)() = farewell;
        farewell = nullptr;
        say();
    }
}

void terminal_at_end(void (*say)()) { farewell = say; }

}  // namespace waitline
