// --steady: a long run of an M/M/1, two-station or M/M/N queue (with or without a capacity),
// its measures over the replications with their 95 % intervals beside the textbook steady state,
// as a table or as CSV. Reads its command line only; no record, no console.
#pragma once

#include <string>

#include "batch/command.h"
#include "longrun/long_run.h"

namespace waitline {

// The CSV's header: one row per measure follows.
constexpr const char* STEADY_CSV_HEADER = "measure,simulated,half_width,steady_state\n";

CommandOutput steady_command(const CommandArgs& args, const CommandHooks& hooks);

// The text of a finished run: the table (or with `csv` the CSV).
std::string steady_text(const LongRunRequest& request, const LongRunResult& result, bool csv);

}  // namespace waitline
