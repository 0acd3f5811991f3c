// Runs one goodness-of-fit screen on the in-memory console and reads it back as text rows,
// trailing blanks cut, for comparison with expected blocks.
#pragma once

#include <cstdint>
#include <string>

#include "console/memory_console.h"
#include "fit/fit_tests.h"

namespace fit_screen {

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

// Shows screen (model, kind) of the record's run with one key to leave it; returns how the run
// ended.
inline waitline::RunEnd show(const waitline::SimulationRecord& record, int16_t model, int16_t kind,
                             waitline::Printing printing = waitline::Printing::none,
                             const std::string& keys = " ") {
    waitline::memory_console_begin(keys);
    return waitline::run_on_memory_console([&] {
               waitline::fit_tests(record, static_cast<waitline::Model>(model), kind, printing);
           })
        .end;
}

}  // namespace fit_screen
