// The refusals of BEGIN SIMULATION on row 24.
#include "sim/refusal.h"

#include <cstdarg>
#include <cstdio>

#include "console/console.h"

namespace waitline {

namespace {

constexpr int MESSAGE_ROW = 24;

}  // namespace

void show_refusal(const char* format, ...) {
    // vsnprintf cuts a longer text to fit and still terminates it.
    char message[SCREEN_COLS + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    con_printf("\033[%d;%df\033[K", MESSAGE_ROW, 1);
    // The finished text goes through %s, so a percent sign in it is not read as a format again.
    con_printf("\033[%d;%df%s", MESSAGE_ROW, 1, message);
    wait_any_key();
}

}  // namespace waitline
