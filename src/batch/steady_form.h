// --steady: a long run of an M/M/1, two-station or M/M/N queue (with or without a capacity),
// with exponential times or times of other distributions (DIST), its measures over the
// replications with their 95 % intervals beside the steady state of the formula that gives it,
// as a table or as CSV. Reads its command line only; no record, no console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/json_output.h"
#include "batch/option_table.h"
#include "longrun/long_run.h"

namespace waitline {

class FormParser;

// The rates a run takes: within them every time, sum and share of a run of up to 10^11
// customers is a finite number held to many digits.
inline constexpr OptionRange STEADY_RATES = {"0.000001", "1000000"};
inline constexpr const char* STEADY_RATE_UNIT = "per unit of time";

inline constexpr OptionRow STEADY_OPTIONS[] = {
    {"--model", OptionKind::whole, "M", {"1", "3"}, "", "the service model", "", true},
    {"--lambda", OptionKind::real, "A", STEADY_RATES, "", "the arrival rate", STEADY_RATE_UNIT,
     true},
    {"--mu", OptionKind::real, "S", STEADY_RATES, "", "the service rate of a server",
     STEADY_RATE_UNIT, true},
    {"--mu-2", OptionKind::real, "S2", STEADY_RATES, "S", "the service rate of the second station",
     STEADY_RATE_UNIT},
    {"--servers",
     OptionKind::whole,
     "N",
     {"1", "1000"},
     "2",
     "the servers in parallel",
     "",
     false,
     true},
    {"--capacity",
     OptionKind::whole,
     "K",
     {"the servers", "100000"},
     "",
     "the most customers present"},
    {"--priority", OptionKind::text, "P", {}, "", "how the classes of a list of rates are served"},
    {"--abandonment", OptionKind::real, "THETA", STEADY_RATES, "",
     "the rate at which each waiting customer leaves", STEADY_RATE_UNIT, false, true},
    {"--population", OptionKind::whole, "N", {"1", "10000"}, "", "the customers in all"},
    {"--arrivals",
     OptionKind::text,
     "DIST",
     {},
     "exponential",
     "the distribution of the gaps between arrivals"},
    {"--service",
     OptionKind::text,
     "DIST",
     {},
     "exponential",
     "the distribution of the durations",
     "",
     false,
     true},
    {"--service-2",
     OptionKind::text,
     "DIST",
     {},
     "--service",
     "the distribution of the second station's durations"},
    {"--customers",
     OptionKind::whole,
     "C",
     {"1", ""},
     "1000000",
     "the customers counted in each replication"},
    {"--replications",
     OptionKind::whole,
     "R",
     {"2", "10000"},
     "10",
     "the replications",
     "",
     false,
     true},
    {"--warm-up",
     OptionKind::whole,
     "W",
     {"0", ""},
     "C/10",
     "the customers of each replication's warm-up",
     "",
     false,
     false,
     false,
     "auto"},
    {"--seed",
     OptionKind::seed,
     "X",
     {"0", "18446744073709551615"},
     "drawn at random",
     "the seed of the random streams"},
    {"--threads", OptionKind::whole, "T", {"1", "256"}, "every core", "the threads of the run"},
    {"--precision",
     OptionKind::real,
     "P",
     {"0", "1", true, true},
     "",
     "the half width sought, a share of each mean",
     "a share of the mean",
     false,
     true},
    {"--max-customers",
     OptionKind::whole,
     "N",
     {"1", "1000000000000"},
     "100000000000",
     "the most customers of a run to a precision, warm-ups included"},
    {"--batches",
     OptionKind::whole,
     "B",
     {"10", "1000"},
     "",
     "the batches of one long replication"},
    {"--csv", OptionKind::flag, "", {}, "", "writes CSV", "", false, true},
    {"--json", OptionKind::flag, "", {}, "", "writes JSON"},
    {"--svg", OptionKind::path, "FILE", {}, "", "the file of the SVG chart"},
    {"--welch", OptionKind::path, "FILE", {}, "", "the file of Welch's plot"},
    {"--force", OptionKind::flag, "", {}, "", "an existing FILE of --svg is replaced"},
};

// The rule of a run's size, as --help, the manual and the refusal state it.
inline constexpr const char* STEADY_SIZE_RULE =
    "at most 1000000000000 customers in all, warm-ups included";

// The CSV's header: one row per measure follows. `formula` names where the steady-state
// figures come from (steady_formula), the same on every row; empty with none.
constexpr const char* STEADY_CSV_HEADER = "measure,simulated,half_width,steady_state,formula\n";

CommandOutput steady_command(const CommandArgs& args, const CommandHooks& hooks);

// A --steady command line read: the run it asks for, or its refusal.
struct SteadyParse {
    CommandOutput refusal;  // status EXIT_DONE when there is none
    LongRunRequest request;
    int threads = 1;
    bool csv = false;
    bool json = false;
    bool warm_up_auto = false;  // --warm-up auto: the request's warm-up is chosen by MSER-5
    std::string welch;          // --welch FILE: Welch's plot is written there; empty: none
    double precision = 0;       // --precision P: 0 for none
    uint64_t max_customers = 0;
    int batches = 0;          // --batches B: 0 for none
    Json inputs;              // every option, as given or defaulted (for --json)
    std::string svg;          // --svg FILE: the chart is written there; empty: no chart
    bool force = false;       // --force: an existing FILE of --svg may be replaced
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
    // A part of the run, for callers that run its parts side by side (the page's workers):
    // replications first to first + count - 1 only (all up from first where count is -1), whose
    // results() are its share. A run of count 0 is done at once and takes the results of all
    // the replications through add_results.
    SteadySlices(const CommandArgs& args, int first, int count);
    // How many parts the run may be cut into with the same output, on at most `threads` threads:
    // its replications, at most `threads`; 1 for a refused command line, and where the seed is
    // drawn (each part would draw its own).
    int parts(int threads) const;
    // The results of the replications finished, in their order.
    const std::vector<ReplicationResult>& results() const { return results_; }
    // Appends the results of replications run elsewhere, in their order: once the run holds all
    // of them, output() and chart() are the whole run's.
    void add_results(const std::vector<ReplicationResult>& results);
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
    int first_ = 0, end_ = 0;                 // the replications of this part
    uint64_t simulated_ = 0;
    uint64_t total_ = 0;  // the arrivals of all the replications, warm-ups included
};

// The line said (on standard error, and in the table) when the run is too short for its queue to
// settle by its relaxation time ("the run is too short to settle: ..."); empty when it is long
// enough, has no steady state or has a capacity.
std::string settle_warning(const LongRunRequest& request);

// The text of a finished run: the table (or with `csv` the CSV); `batches`: of one long
// replication cut into that many batches.
std::string steady_text(const LongRunRequest& request, const LongRunResult& result, bool csv,
                        int batches = 0);
// The JSON document of a finished run (--json).
Json steady_json(const SteadyParse& parse, const LongRunResult& result);

// Welch's plot (--welch FILE) of the mean waits from the start (mean_waits_from_start), with the
// request's warm-up marked.
std::string welch_chart(const LongRunRequest& request, const std::vector<double>& mean_waits);

// The replications, their customers and warm-ups of a parsed command line (--replications,
// --customers, --warm-up), within the size of a run; false with the refusal kept.
bool read_run_size(FormParser& parser, int* replications, uint64_t* customers, uint64_t* warm_up);

// "8.993 ± 0.087": a mean to the places of its half width's two first digits.
std::string simulated_text(const MeasureSummary& s);
// The text with blanks before it to `width` columns (a "±" takes one).
std::string padded_to(std::string text, size_t width);

// The chart of a finished run (--svg FILE): the running mean of Wq (of both stations, in the
// series) over the customers served, one line per traced replication, the textbook Wq as a
// dashed line where the queue has a steady state, and the warm-up shaded.
std::string steady_chart(const LongRunRequest& request, const LongRunResult& result);

}  // namespace waitline
