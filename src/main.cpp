// Program entry: the two informative options, the check that a terminal is there, then the
// terminal back end and the main menu, which ends the program through its Quit item.
#include <cstdio>
#include <cstring>

#include "console/terminal.h"
#include "menu/main_menu.h"

using namespace waitline;

namespace {

constexpr const char* USAGE =
    "Usage: waitline [-h | --help | --version]\n"
    "\n"
    "Waitline is a teaching tool for queueing analysis: it simulates and animates a small\n"
    "queue (one server, two stations in series, or two servers in parallel), reports on the\n"
    "run with chi-square tests and steady-state statistics, and solves M/M/s problems.\n"
    "\n"
    "It runs full screen in a terminal of at least 80 x 25 characters.\n"
    "\n"
    "Keys:\n"
    "  Up, Down (or H, P)   move the highlight in the main menu; Enter chooses\n"
    "  Space, Enter, F1, H, S, PgUp, Esc, Y, N\n"
    "                       as each report screen's prompt bar says\n"
    "  Esc                  during an animation or a scrolling report: finish it at once\n"
    "                       (the same last screen, without the pace)\n"
    "  Ctrl-S or Pause      hold the output; any key resumes it\n"
    "  F12                  print the screen: append it to waitline-print.txt\n"
    "  Ctrl-P               printer echo on/off: copy the text written to waitline-print.txt\n"
    "  Ctrl-C               end the program at once; Ctrl-Z suspends it\n"
    "  The Quit item of the main menu ends the program.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("waitline %s\n", WAITLINE_VERSION);
        return 0;
    }
    if (argc > 1) {
        fprintf(stderr, "waitline: unknown argument \"%s\"\n\n%s", argv[1], USAGE);
        return 2;
    }
    if (!terminal_available()) {
        fputs("waitline: standard input and output must be a terminal (run it in a terminal window "
              "of 80 x 25)\n",
              stderr);
        return 1;
    }
    terminal_begin();
    main_menu();
}
