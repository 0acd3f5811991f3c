// --steady: a long run of an M/M/1, two-station or M/M/N queue (with or without a capacity),
// its measures over the replications with their 95 % intervals beside the textbook steady state,
// as a table or as CSV. Reads its command line only; no record, no console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/command.h"
#include "longrun/long_run.h"

namespace waitline {

// The CSV's header: one row per measure follows.
constexpr const char* STEADY_CSV_HEADER = "measure,simulated,half_width,steady_state\n";

CommandOutput steady_command(const CommandArgs& args, const CommandHooks& hooks);

// A --steady command line read: the run it asks for, or its refusal.
struct SteadyParse {
    CommandOutput refusal;  // status EXIT_DONE when there is none
    LongRunRequest request;
    int threads = 1;
    bool csv = false;
    std::string svg;          // --svg FILE: the chart is written there; empty: no chart
    bool seed_drawn = false;  // no --seed: the output names the seed drawn
};
SteadyParse steady_parse(const CommandArgs& args);
// What steady_command prints for a parsed command line and the result of its run; the line of
// a drawn seed is in `err` unless it was told before the run (`seed_told`).
CommandOutput steady_output(const SteadyParse& parse, const LongRunResult& result,
                            bool seed_told = false);
// "waitline: seed N\n": the line that tells a drawn seed.
std::string seed_line(const LongRunRequest& request);

// --steady a slice at a time on the caller's one thread, for a caller that has other work
// between the slices (the web page): the same command line gives the same output as
// steady_command, the replications run one after the other.
class SteadySlices {
  public:
    explicit SteadySlices(const CommandArgs& args);
    // Simulates up to `arrivals` more arrivals; returns the share done (1 once finished; a
    // refused command line is finished at once).
    double advance(uint64_t arrivals);
    bool done() const;
    // The output, once done.
    CommandOutput output() const;
    // The chart --svg FILE writes (steady_chart), once done, whether or not the command line
    // asks for it; empty for a refused command line.
    std::string chart() const;

  private:
    SteadyParse parse_;
    std::vector<ReplicationResult> results_;  // of the replications finished, in their order
    std::optional<Replication> current_;      // the one running; none once all are done
    uint64_t simulated_ = 0;
    uint64_t total_ = 0;  // the arrivals of all the replications, warm-ups included
};

// The line said (on standard error, and in the table) when the run is too short for its queue to
// settle by its relaxation time ("the run is too short to settle: ..."); empty when it is long
// enough, has no steady state or has a capacity.
std::string settle_warning(const LongRunRequest& request);

// The text of a finished run: the table (or with `csv` the CSV).
std::string steady_text(const LongRunRequest& request, const LongRunResult& result, bool csv);

// The chart of a finished run (--svg FILE): the running mean of Wq (of both stations, in the
// series) over the customers served, one line per traced replication, the textbook Wq as a
// dashed line where the queue has a steady state, and the warm-up shaded.
std::string steady_chart(const LongRunRequest& request, const LongRunResult& result);

}  // namespace waitline
