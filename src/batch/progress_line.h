// The progress of a long computation as one line on a terminal's standard error: shown once the
// computation has gone on for a second, redrawn in place, erased at the end. Gives the text to
// write; writes nothing itself.
#pragma once

#include <string>

namespace waitline {

// How long a computation goes on before its progress shows.
constexpr double PROGRESS_DELAY_SECONDS = 1.0;

class ProgressLine {
  public:
    // The text to write now (often none) with `done` (0 to 1) of the work done, `seconds_left`
    // still to go, after `elapsed` seconds, on a terminal `columns` wide (0: not known). The
    // line is never wider than columns - 3, so that it never wraps, even with an echoed "^C"
    // after it: its bar shrinks, then goes, then the text is cut.
    std::string update(double done, double seconds_left, double elapsed, int columns = 0);
    // The text that erases the line (none when it was never shown).
    std::string erase() const;
    // The line as last drawn, without the "\r" before it (empty when it was never shown).
    const std::string& shown() const { return last_; }

  private:
    bool shown_ = false;
    std::string last_;
};

}  // namespace waitline
