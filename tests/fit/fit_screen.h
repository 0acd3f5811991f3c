// Runs one goodness-of-fit screen on the in-memory console and reads it back as text rows,
// trailing blanks cut, for comparison with expected blocks.
#pragma once

#include <cstdint>
#include <string>

#include "console/memory_console.h"
#include "fit/fit_tests.h"

namespace fit_screen {

inline int16_t g_model, g_kind;
inline waitline::Printing g_printing;

inline void run_fit_tests() {
    waitline::fit_tests(static_cast<waitline::Model>(g_model), g_kind, g_printing);
}

// The rows first..last, each without its trailing blanks, joined with '\n'.
inline std::string shown_rows(int first, int last) {
    std::string out;
    for (int r = first; r <= last; r++) {
        std::string row = waitline::screen_row(r);
        row.erase(row.find_last_not_of(' ') + 1);
        out += row;
        if (r < last) out += '\n';
    }
    return out;
}

// Rows that carry reverse or blinking cells (none should on these screens).
inline std::string rows_with_attributes() {
    std::string out;
    for (int r = 1; r <= 25; r++)
        if (waitline::screen_row_attrs(r) != std::string(80, '.')) out += std::to_string(r) + ' ';
    return out;
}

// Shows screen (model, kind) with one key to leave it; returns how the run ended.
inline waitline::RunEnd show(int16_t model, int16_t kind,
                             waitline::Printing printing = waitline::Printing::none,
                             const std::string& keys = " ") {
    g_model = model;
    g_kind = kind;
    g_printing = printing;
    waitline::memory_console_begin(keys);
    return waitline::run_on_memory_console(run_fit_tests).end;
}

}  // namespace fit_screen
