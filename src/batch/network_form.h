// The forms on a network file: --solve --network FILE (the traffic equations and product form
// of an open network, mean value analysis of a closed one) and --steady --network FILE (the
// network simulated, its figures beside the solved ones), as a table or as CSV, with --svg FILE
// drawing the network. Reads its command line and FILE only; no record, no console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/option_table.h"
#include "batch/steady_form.h"
#include "longrun/network_run.h"
#include "queueing/network.h"

namespace waitline {

// The row of `name` in --steady's table, for the network's form to share.
constexpr OptionRow steady_row(std::string_view name) {
    for (const OptionRow& row : STEADY_OPTIONS)
        if (name == row.name) return row;
    return STEADY_OPTIONS[0];
}

// The network's forms' options: --network FILE, and those of --solve and --steady that go
// with it.
inline constexpr OptionRow NETWORK_FILE_ROW = {"--network", OptionKind::path,   "FILE", {},
                                               "",          "the network file", "",     true};
inline constexpr OptionRow NETWORK_SOLVE_OPTIONS[] = {
    NETWORK_FILE_ROW,
    {"--csv", OptionKind::flag, "", {}, "", "writes CSV"},
    {"--svg", OptionKind::path, "FILE", {}, "", "the file of the SVG drawing"},
    {"--force", OptionKind::flag, "", {}, "", "an existing FILE of --svg is replaced"},
};
inline constexpr OptionRow NETWORK_STEADY_OPTIONS[] = {
    NETWORK_FILE_ROW,
    steady_row("--customers"),
    steady_row("--replications"),
    steady_row("--warm-up"),
    steady_row("--seed"),
    steady_row("--threads"),
    steady_row("--csv"),
    {"--svg", OptionKind::path, "FILE", {}, "", "the file of the SVG drawing"},
    {"--force", OptionKind::flag, "", {}, "", "an existing FILE of --svg is replaced"},
};

// The CSV headers: one row per figure of network_rows follows.
constexpr const char* NETWORK_SOLVE_CSV_HEADER = "station,measure,value,formula\n";
constexpr const char* NETWORK_STEADY_CSV_HEADER =
    "station,measure,simulated,half_width,steady_state,formula\n";

// Whether the command line holds --network (before a "--"): the form is then the network's.
bool network_given(const CommandArgs& args);

// Reads the network file FILE; on refusal `refusal` holds the lines for standard error
// ("waitline: FILE:LINE:COLUMN: what is wrong" or "waitline: FILE: why").
bool read_network_file(const std::string& file, Network* network, std::string* refusal);

// The formula that solves a network: "Jackson" (open) or "MVA" (closed).
const char* network_formula(const Network& network);

CommandOutput network_solve_command(const CommandArgs& args);
// A --solve --network command line read, with its network solved; or its refusal.
struct NetworkSolveParse {
    CommandOutput refusal;  // status EXIT_DONE when there is none
    Network network;
    NetworkFigures figures;
    bool csv = false;
    std::string svg;
};
NetworkSolveParse network_solve_parse(const CommandArgs& args);
// What the form prints (and writes with --svg) for a parsed command line.
CommandOutput network_solve_output(const NetworkSolveParse& parse);
// The drawing of a parsed command line's network (as --svg writes it); empty for a refusal.
std::string network_solve_drawing(const NetworkSolveParse& parse);
// The text of the solved figures: the table (or with `csv` the CSV).
std::string network_solve_text(const Network& network, const NetworkFigures& figures, bool csv);

// A --steady --network command line read: the run it asks for, or its refusal.
struct NetworkSteadyParse {
    CommandOutput refusal;  // status EXIT_DONE when there is none
    NetworkRunRequest request;
    int threads = 1;
    bool csv = false;
    std::string svg;
    bool seed_drawn = false;
};
NetworkSteadyParse network_steady_parse(const CommandArgs& args);
CommandOutput network_steady_command(const CommandArgs& args, const CommandHooks& hooks);
// What the form prints for a parsed command line and its finished run (as steady_output).
CommandOutput network_steady_output(const NetworkSteadyParse& parse, const NetworkRunResult& result,
                                    bool seed_told = false);
std::string network_steady_text(const NetworkRunRequest& request, const NetworkRunResult& result,
                                bool csv);

// The drawing of --svg: the stations with their servers and each one's rho (NaN: none shown).
std::string network_drawing(const Network& network, const std::vector<double>& rho);

// --steady --network a slice at a time on the caller's one thread (the web page), as
// SteadySlices runs --steady.
class NetworkSlices {
  public:
    explicit NetworkSlices(const CommandArgs& args);
    // Simulates up to `counted` more counted customers; returns the share done.
    double advance(uint64_t counted);
    bool done() const { return !current_; }
    CommandOutput output() const;
    // The drawing --svg FILE writes, once done; empty for a refused command line.
    std::string chart() const;

  private:
    NetworkSteadyParse parse_;
    std::vector<std::vector<double>> results_;
    std::optional<NetworkReplication> current_;
    uint64_t simulated_ = 0, total_ = 0;
};

}  // namespace waitline
