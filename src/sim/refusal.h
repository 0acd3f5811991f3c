// The messages with which BEGIN SIMULATION refuses a run, the same for every model, and the
// way they are shown: on row 24, until a key is pressed. Writes only the screen.
#pragma once

namespace waitline {

constexpr const char* NO_POPULATION_REFUSAL = "* Population is 0: enter a population of 1 to 30.";
constexpr const char* TIME_OUT_OF_RANGE_REFUSAL =
    "* Run refused: a begin or end time would pass 32767 (or fall below -32768).";
constexpr const char* ARRIVALS_MISSING_REFUSAL = "Enter arrival time for all %d in population.";

// Clears row 24, writes the formatted message (up to 80 characters) from its column 1 and
// waits for any key.
void show_refusal(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace waitline
