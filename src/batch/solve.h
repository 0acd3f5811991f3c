// The form --solve: the textbook figures of M/M/s and M/M/s/K queues without a screen, as a
// what-if table of one parameter, with the costs of servers and of waiting, or worked backwards
// from two known figures. Pure: reads and writes no shared state, safe on many threads.
#pragma once

#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/json_output.h"
#include "batch/option_table.h"
#include "queueing/what_if.h"

namespace waitline {

inline constexpr OptionRange SOLVE_POSITIVE = {"0", "", true};
inline constexpr OptionRange SOLVE_NOT_NEGATIVE = {"0", ""};
// The rates and costs whose figures are all finite numbers: a time is at most 1/lambda times a
// length, a total cost a cost times the servers or a length, and a length of a steady queue is
// far below 1e100 within the servers the table takes.
inline constexpr OptionRange SOLVE_RATES = {"1e-100", "1e100"};
inline constexpr OptionRange SOLVE_COSTS = {"0", "1e100"};

// A figure's value may also be a range FROM:TO:STEP (of --lambda, --mu and --servers), each part
// in the row's range.
inline constexpr OptionRow SOLVE_OPTIONS[] = {
    {"--lambda", OptionKind::real, "A", SOLVE_RATES, "", "the arrival rate"},
    {"--mu", OptionKind::real, "S", SOLVE_RATES, "", "the service rate of one server"},
    {"--rho", OptionKind::real, "R", {"0", "1", true, true}, "", "the busy share of a server"},
    {"--Lq", OptionKind::real, "X", SOLVE_POSITIVE, "", "the mean number waiting"},
    {"--Ls", OptionKind::real, "X", SOLVE_POSITIVE, "", "the mean number in the system"},
    {"--Wq", OptionKind::real, "X", SOLVE_POSITIVE, "", "the mean wait", "", false, true},
    {"--Ws", OptionKind::real, "X", SOLVE_POSITIVE, "", "the mean time in the system"},
    {"--servers", OptionKind::whole, "N", {"1", "10000"}, "1", "the servers"},
    {"--capacity",
     OptionKind::whole,
     "K",
     {"the servers", "100000"},
     "",
     "the most customers present"},
    {"--priority",
     OptionKind::text,
     "P",
     {},
     "",
     "how the classes of a list of rates are served",
     "",
     false,
     true},
    {"--abandonment", OptionKind::real, "THETA", SOLVE_POSITIVE, "",
     "the rate at which each waiting customer leaves"},
    {"--population", OptionKind::whole, "N", {"1", "10000"}, "", "the customers in all"},
    {"--arrivals",
     OptionKind::text,
     "DIST",
     {},
     "exponential",
     "the distribution of the gaps between arrivals",
     "",
     false,
     true},
    {"--service", OptionKind::text, "DIST", {}, "exponential", "the distribution of the durations"},
    {"--wait-over", OptionKind::real, "T", SOLVE_NOT_NEGATIVE, "", "a time in the unit of lambda"},
    {"--server-cost", OptionKind::real, "CS", SOLVE_COSTS, "", "the cost of one server", "", false,
     true, true},
    {"--waiting-cost", OptionKind::real, "CW", SOLVE_COSTS, "",
     "the cost of one customer in the system"},
    {"--csv", OptionKind::flag, "", {}, "", "writes CSV", "", false, true},
    {"--json", OptionKind::flag, "", {}, "", "writes JSON"},
    {"--svg", OptionKind::path, "FILE", {}, "", "the file of the SVG chart"},
    {"--force", OptionKind::flag, "", {}, "", "an existing FILE of --svg is replaced"},
};

// What a --solve command line asks for, its rows computed.
struct SolveTable {
    std::vector<WhatIfRow> rows;
    bool limited = false;    // a capacity was given: capacity and Pb apply
    bool wait_over = false;  // --wait-over was given: P(Wq > t) applies
    double wait_limit = 0;   // its t
    bool costed = false;     // both costs were given: total_cost and cheapest apply
    bool classes = false;    // priority classes: the class column applies
    bool impatient = false;  // --abandonment: Pa applies
    bool finite = false;     // --population: lambda_eff applies
    Costs costs;
    int servers_not_used = 0;  // --servers N given with costs, which sweep the servers instead
    bool csv = false;
    bool json = false;
    Json inputs;           // every option, as given or by default (for --json)
    std::string svg_file;  // empty: no chart asked for; "-": to standard output
    bool force = false;    // --force: an existing FILE of --svg may be replaced
    // --arrivals and --service other than exponential: their letters ("M/D") and their words
    // ("arrivals exponential, service deterministic"); empty with exponential times
    std::string letters = "M/M", times;
};

// The table of a command line (the program's name left out, "--solve" among the arguments),
// or a refusal: status EXIT_BAD_INPUT and its text for standard error ("waitline: ..." lines).
struct SolveParse {
    int status = 0;
    std::string err;
    SolveTable table;
};
SolveParse solve_table(const std::vector<std::string>& args);

// The CSV of the rows: the header below, one row per problem (with priority classes, one per
// class and then the row of all customers), LF line ends, numbers as %.17g, servers and
// capacity as whole numbers, an empty field where a figure does not apply. With priority
// classes a column `class` follows `servers`; Pa (with --abandonment) and lambda_eff (with
// --population) follow `formula`.
constexpr const char* SOLVE_CSV_HEADER = "lambda,mu,servers,capacity,rho,P0,Pw,Lq,Ls,Wq,Ws,Pb,"
                                         "Pwait_over_t,total_cost,cheapest,formula";
// The header of a table's CSV.
std::string solve_csv_header(const SolveTable& table);
std::string solve_csv(const SolveTable& table);
// The aligned table for people: the figures that apply (solve_cell), with their unit.
std::string solve_text(const SolveTable& table);
// A number of the table for people: to 4 decimals from 0.001 to below 10^12 (and 0); below, in 4
// significant digits ("4.540e-05"), so that no figure shows as 0 that is not; above, in 5.
std::string solve_cell(double value);

// The chart of a table of more than one row (--svg): with costs and the servers swept, the total
// cost against the servers with the cheapest marked; otherwise Lq and Wq against the swept
// value. Empty for a table of one row, which makes no chart.
std::string solve_chart(const SolveTable& table);

// The whole form: the text or the CSV on `out`, or the refusal on `err` with status 2. With
// --svg FILE the chart is written to FILE too (--svg -: the chart on `out`, the text on `err`);
// a table of one row, an existing FILE without --force, a FILE that holds a data set, or one
// that cannot be written, is refused.
CommandOutput solve_command(const CommandArgs& args);
// The same for a command line parsed already (solve_table).
CommandOutput solve_output(const SolveParse& parse);

}  // namespace waitline
