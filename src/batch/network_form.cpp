// The network forms: their options, the figures solved and simulated, and the drawing.
#include "batch/network_form.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include "batch/command_line.h"
#include "batch/figures_forms.h"
#include "batch/steady_form.h"
#include "chart/charts.h"
#include "dataset/data_set_file.h"
#include "dataset/network_format.h"
#include "maths/distribution.h"
#include "maths/number_text.h"
#include "maths/random_draws.h"

namespace waitline {

namespace {

// Solves or simulates a network of stations read from a file and gives the figures as a table, as
// CSV or as an SVG drawing. Both commands parse first, into a record that holds the options, the
// network and a refusal; a refusal status other than EXIT_DONE ends the work there. Solving
// computes its figures at the end of the parse and only formats them afterwards. Simulating runs
// between parse and output, either in one call with threads (network_steady_command) or in steps
// driven by the caller (NetworkSlices), and both ways end in network_steady_output. A NaN figure
// means "none" throughout and is shown as an empty field, a dash or a blank.
constexpr const char* NETWORK_OPTION = "--network";
// What follows this argument is no option, so the scans for option names stop here.
constexpr const char* OPTIONS_END = "--";
// The most that NetworkSlices::advance asks of a replication in one call, 65536.
constexpr uint64_t COUNTED_PER_STEP = 1 << 16;

// The request serves only to carry the seed to seed_line, so the wording is the same as that of
// other long runs.
std::string seed_text(uint64_t seed) {
    LongRunRequest run;
    run.seed = seed;
    return seed_line(run);
}

// "--network=FILE" gives "--network"; without "=" find returns npos and the whole argument is the
// name.
std::string_view name_of(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// An option of the form that its network form does not take: "--lambda does not go with
// --network", so that the refusal does not send the user to another form.
bool refuse_others(FormParser& parser, const char* form, const CommandArgs& args,
                   OptionTable network_options) {
    OptionTable options;
    // The form's full option table is looked up here, to tell an option that belongs to the form
    // from one that is unknown altogether.
    for (const CommandForm& f : command_forms())
        if (std::string_view(f.option) == form) options = f.options;
    for (const std::string& arg : args) {
        if (arg == OPTIONS_END) break;
        const std::string_view name = name_of(arg);
        // Skips plain values and a lone "-", which has no name to look up.
        if (name.size() < 2 || name[0] != '-') continue;
        // Only a name the full form knows and the network form lacks is refused here. A name
        // unknown to both passes, and is left to parser.parse.
        if (option_row(options, name) && !option_row(network_options, name))
            return parser.refuse_shape(std::string(name) +
                                       " does not go with --network: the network file gives "
                                       "the stations and their rates");
    }
    return true;
}

// NaN gives an empty CSV field in place of the text "nan".
std::string figure_text(double v, const char* format) {
    return std::isnan(v) ? std::string() : printed(format, v);
}

// The figures of the rows of a station that has no steady state, for the "no steady state"
// line: each such station's name and rho.
std::string unsteady_lines(const Network& network, const NetworkFigures& f) {
    std::string text;
    // A closed network holds a fixed number of customers, so its queues cannot grow without bound
    // and there is nothing to report.
    if (f.closed) return text;
    for (size_t i = 0; i < network.stations.size(); i++)
        if (!f.stations[i].steady)
            text += "no steady state: station " + network.stations[i].name + " has rho " +
                    printed("%g", f.stations[i].rho) + "\n";
    return text;
}

// The "no product form" line of each station whose services are not exponential (a delay
// station's figures hold whatever its services).
std::string general_lines(const Network& network) {
    std::string text;
    for (const NetworkStation& s : network.stations)
        if (!has_product_form(s))
            text += "no product form: station " + s.name + " has " + distribution_text(s.service) +
                    " service; the figures that depend on it are left empty\n";
    return text;
}

// A text already as wide as the column, or wider, is returned uncut.
std::string padded_right(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The longest name, or the heading "station" if that is longer, plus two blanks: with names of up
// to 12 bytes the column is 14 wide.
size_t name_width(const Network& network) {
    size_t width = std::string_view("station").size();
    for (const NetworkStation& s : network.stations) width = std::max(width, s.name.size());
    return width + 2;
}

// Reads for example "closed network of 3 stations, 5 customers"; the population is told only for a
// closed network, and a count of one takes the singular.
std::string network_name(const Network& network) {
    const size_t n = network.stations.size();
    std::string name = std::string(network_closed(network) ? "closed" : "open") + " network of " +
                       std::to_string(n) + (n == 1 ? " station" : " stations");
    if (network_closed(network))
        name += ", " + std::to_string(network.population) +
                (network.population == 1 ? " customer" : " customers");
    return name;
}

// The steady-state figure of a row beside a simulated one: none for a station without one.
// The solved figure beside a simulated one: none for a station without a steady state, nor for
// every figure of a station whose services are not exponential (a run is the way to its
// figures, so none is set beside them).
double solved_beside(const Network& network, const NetworkFigures& f, const NetworkRow& row) {
    // A negative station marks a row of the whole network, which has no single station to test and
    // goes straight to network_figure.
    if (row.station >= 0) {
        const size_t i = static_cast<size_t>(row.station);
        if (!f.stations[i].steady || !has_product_form(network.stations[i])) return NAN;
    }
    return network_figure(f, row);
}

const std::string& station_name(const Network& network, int station) {
    // Static because the function returns a reference: a local string would be gone by the time
    // the caller read it. A station's name is a reference into the network and lives only as long
    // as that does.
    static const std::string whole = WHOLE_NETWORK;
    return station < 0 ? whole : network.stations[static_cast<size_t>(station)].name;
}

}  // namespace

// Accepts both "--network FILE" and "--network=FILE", and looks only at the arguments before "--".
bool network_given(const CommandArgs& args) {
    for (const std::string& arg : args) {
        if (arg == OPTIONS_END) break;
        if (name_of(arg) == NETWORK_OPTION) return true;
    }
    return false;
}

// Returns true with the network filled in, or false with a refusal line that names the file. Both
// pointers are written through without a test, so they must be valid.
bool read_network_file(const std::string& file, Network* network, std::string* refusal) {
    std::string text, error;
    switch (read_any_file(file, NETWORK_MAX_BYTES, &text, &error)) {
        case ReadResult::read: break;
        // A missing file gets its message here; `error` is used only for a file that was refused.
        case ReadResult::missing: *refusal = refusal_line(file + ": no such file"); return false;
        case ReadResult::refused: *refusal = refusal_line(error); return false;
    }
    DataSetProblem problem;
    if (parse_network(text, network, &problem)) return true;
    *refusal = refusal_line(located_problem(file, problem));
    return false;
}

const char* network_formula(const Network& network) {
    return network_closed(network) ? "MVA" : "Jackson";
}

// ---- --solve --network ---------------------------------------------------------------------

std::string network_solve_text(const Network& network, const NetworkFigures& f, bool csv) {
    // One list of rows drives the CSV, the table's columns and the line for the whole network, so
    // a measure added to network_rows reaches all three.
    const std::vector<NetworkRow> rows = network_rows(network);
    const std::string formula = network_formula(network);
    if (csv) {
        std::string text = NETWORK_SOLVE_CSV_HEADER;
        // 17 significant digits are enough for a double to read back as the same value; the table
        // below rounds to four decimals instead.
        for (const NetworkRow& row : rows)
            text += station_name(network, row.station) + "," + network_measure_name(row.measure) +
                    "," + figure_text(network_figure(f, row), "%.17g") + "," + formula + "\n";
        return text;
    }
    std::string text = "The " + network_name(network) + ", solved by " +
                       (f.closed ? "exact mean value analysis (MVA)"
                                 : "the traffic equations and product form (Jackson)") +
                       "\n\n";
    const size_t width = name_width(network);
    // The columns: the measures of the first station's rows.
    std::vector<NetworkMeasure> columns;
    for (const NetworkRow& row : rows)
        if (row.station == 0) columns.push_back(row.measure);
    text += padded_right("station", width);
    for (NetworkMeasure m : columns) text += padded_to(network_measure_name(m), 11);
    text += "\n";
    // The table goes station by station over the columns, and so builds its own station and
    // measure pairs instead of following the rows.
    for (int s = 0; s < static_cast<int>(network.stations.size()); s++) {
        text += padded_right(network.stations[s].name, width);
        for (NetworkMeasure m : columns) {
            const double v = network_figure(f, {s, m});
            text += padded_to(std::isnan(v) ? "-" : printed("%.4f", v), 11);
        }
        text += "\n";
    }
    text += "\n" + std::string(WHOLE_NETWORK) + ":";
    bool first = true;
    for (const NetworkRow& row : rows) {
        // Rows of single stations are already in the table; those left belong to the whole network
        // and go on one line, set apart by commas.
        if (row.station >= 0) continue;
        const double v = network_figure(f, row);
        text += std::string(first ? " " : ", ") + network_measure_name(row.measure) + " " +
                (std::isnan(v) ? "-" : printed("%.6g", v));
        // Customers of a closed network do not leave it, so its throughput is stated at a station:
        // the first in the file's order.
        if (row.measure == NetworkMeasure::throughput && f.closed)
            text += " at " + network.stations[0].name;
        first = false;
    }
    text += "\nformula: " + formula + "\n";
    // The remarks on missing figures belong to the text form alone; the CSV returned earlier shows
    // such figures as empty fields.
    return text + unsteady_lines(network, f) + general_lines(network);
}

// Whether --svg FILE may be written (svg_file_refusal), and --force goes with it; else the
// refusal.
static bool svg_file_allowed(const FormParser& parser, CommandOutput* refusal) {
    // An empty name stands for no --svg: --force alone is then refused, and with neither option
    // nothing is checked.
    const std::string& file = parser.text("--svg");
    std::string line;
    if (parser.on("--force") && file.empty())
        line = refusal_line("--force goes with --svg FILE: it lets the chart replace an existing "
                            "FILE");
    else if (!file.empty())
        line = svg_file_refusal(file, parser.on("--force"));
    // An empty line means no objection was found; `refusal` is written only when the answer is
    // false.
    if (line.empty()) return true;
    *refusal = {EXIT_BAD_INPUT, {}, line};
    return false;
}

NetworkSolveParse network_solve_parse(const CommandArgs& args) {
    NetworkSolveParse parse;
    FormParser parser("--solve", OptionTable(NETWORK_SOLVE_OPTIONS));
    // refuse_others comes first, so an option of the ordinary form gets the message about
    // --network before the parser meets it. Either failure leaves its message in parser.refusal().
    if (!refuse_others(parser, "--solve", args, NETWORK_SOLVE_OPTIONS) || !parser.parse(args)) {
        parse.refusal = parser.refusal();
        return parse;
    }
    parse.csv = parser.on("--csv");
    parse.svg = parser.text("--svg");
    std::string refusal;
    // The chart's file is checked before the network is read, so a name that cannot be used is
    // reported without solving anything.
    if (!svg_file_allowed(parser, &parse.refusal)) return parse;
    if (!read_network_file(parser.text("--network"), &parse.network, &refusal)) {
        parse.refusal = {EXIT_BAD_INPUT, {}, refusal};
        return parse;
    }
    // Reached only with a network that was read in full; after a refusal the figures stay unset
    // and must not be used.
    parse.figures = network_figures(parse.network);
    return parse;
}

std::string network_solve_drawing(const NetworkSolveParse& parse) {
    if (parse.refusal.status != EXIT_DONE) return {};
    std::vector<double> rho;
    // One value per station, in the stations' order, even where it is 1 or more: network_drawing
    // pairs them by index.
    for (const StationFigures& s : parse.figures.stations) rho.push_back(s.rho);
    return network_drawing(parse.network, rho);
}

CommandOutput network_solve_output(const NetworkSolveParse& parse) {
    // A refused parse is passed on as it is, so a caller may hand over any parse without testing
    // it first.
    if (parse.refusal.status != EXIT_DONE) return parse.refusal;
    const CommandOutput output{
        EXIT_DONE, network_solve_text(parse.network, parse.figures, parse.csv), {}};
    if (parse.svg.empty()) return output;
    return with_svg_chart(output, parse.svg, network_solve_drawing(parse));
}

CommandOutput network_solve_command(const CommandArgs& args) {
    return network_solve_output(network_solve_parse(args));
}

// ---- --steady --network --------------------------------------------------------------------

NetworkSteadyParse network_steady_parse(const CommandArgs& args) {
    NetworkSteadyParse parse;
    FormParser parser("--steady", OptionTable(NETWORK_STEADY_OPTIONS));
    NetworkRunRequest& request = parse.request;
    // hardware_concurrency may return 0 where the number is not known; the run then defaults to
    // one thread.
    int64_t threads = std::max(1u, std::thread::hardware_concurrency());
    // The checks run left to right and stop at the first failure, so the first problem is the one
    // told. "--warm-up auto" is refused inside the condition, so that its message reaches
    // parser.refusal() like the others.
    if (!refuse_others(parser, "--steady", args, NETWORK_STEADY_OPTIONS) || !parser.parse(args) ||
        !read_run_size(parser, &request.replications, &request.customers, &request.warm_up) ||
        (parser.is_word("--warm-up") &&
         !parser.refuse("--warm-up auto goes with the long runs of one queue")) ||
        !parser.whole("--threads", &threads) || !parser.seed("--seed", &request.seed)) {
        parse.refusal = parser.refusal();
        return parse;
    }
    // Kept beside the seed, because a drawn seed has to be told to the user for the run to be
    // repeated, while a given one is known already.
    parse.seed_drawn = !parser.given("--seed");
    if (parse.seed_drawn) request.seed = drawn_seed();
    parse.threads = static_cast<int>(threads);
    parse.csv = parser.on("--csv");
    parse.svg = parser.text("--svg");
    std::string refusal;
    if (!svg_file_allowed(parser, &parse.refusal)) return parse;
    // No return is needed after a failure: reading the file is the last step, and the refusal in
    // the record is what callers test.
    if (!read_network_file(parser.text("--network"), &request.network, &refusal))
        parse.refusal = {EXIT_BAD_INPUT, {}, refusal};
    return parse;
}

std::string network_steady_text(const NetworkRunRequest& request, const NetworkRunResult& result,
                                bool csv) {
    const Network& network = request.network;
    // The solved figures are worked out anew from the network here, as the run's result holds only
    // simulated ones.
    const NetworkFigures solved = network_figures(network);
    const std::string formula = network_formula(network);
    std::string text;
    if (csv) {
        text = NETWORK_STEADY_CSV_HEADER;
        // rows, mean and half_width are parallel: index k means the same row in all three.
        for (size_t k = 0; k < result.rows.size(); k++) {
            const NetworkRow& row = result.rows[k];
            // Without a mean the half width is left out as well, so the row keeps its commas with
            // both fields empty.
            const bool measured = !std::isnan(result.mean[k]);
            text += station_name(network, row.station) + "," + network_measure_name(row.measure) +
                    "," + figure_text(result.mean[k], "%.17g") + "," +
                    (measured ? printed("%.17g", result.half_width[k]) : "") + "," +
                    figure_text(solved_beside(network, solved, row), "%.17g") + "," + formula +
                    "\n";
        }
        return text;
    }
    const bool closed = network_closed(network);
    text =
        "Long run of the " + network_name(network) + ", beside " +
        (closed ? "exact mean value analysis (MVA)"
                : "the traffic equations and product form (Jackson)") +
        "\n" + std::to_string(request.replications) + " replications of " +
        std::to_string(request.customers) +
        (closed ? " completions at " + network.stations[0].name
                : std::string(request.customers == 1 ? " customer" : " customers") + " leaving") +
        " each, after a warm-up of " + std::to_string(request.warm_up) + "\n";
    // Here the remarks stand above the table, where they explain the blanks in its last column.
    text += unsteady_lines(network, solved) + general_lines(network);
    const size_t width = name_width(network);
    text += "\n" + padded_right("station", width) + "measure        simulated ± half width   " +
            "steady state\n";
    for (size_t k = 0; k < result.rows.size(); k++) {
        const NetworkRow& row = result.rows[k];
        std::string measure = network_measure_name(row.measure);
        // resize pads a short name to 10 characters, but would also cut a longer one.
        measure.resize(10, ' ');
        text += padded_right(station_name(network, row.station), width) + measure;
        // Ls is passed whatever the row measures, because simulated_text takes a MeasureSummary;
        // the row's real name has been written already.
        const MeasureSummary summary{Measure::Ls, result.mean[k], result.half_width[k]};
        text += padded_to(std::isnan(result.mean[k]) ? "-" : simulated_text(summary), 30);
        const double figure = solved_beside(network, solved, row);
        // A row without a solved figure ends after the simulated one.
        if (!std::isnan(figure)) text += "   " + printed("%.6g", figure);
        text += "\n";
    }
    return text;
}

CommandOutput network_steady_output(const NetworkSteadyParse& parse, const NetworkRunResult& result,
                                    bool seed_told) {
    CommandOutput output{EXIT_DONE, network_steady_text(parse.request, result, parse.csv), {}};
    // A drawn seed goes to the error text, which keeps the table or CSV free of it, and only if
    // the caller has not announced it before the run.
    if (parse.seed_drawn && !seed_told) output.err = seed_text(parse.request.seed);
    if (!parse.svg.empty()) {
        std::vector<double> rho;
        // A NaN mean is kept too: network_drawing pairs rho[i] with station i, so leaving one out
        // would shift the values after it.
        for (size_t k = 0; k < result.rows.size(); k++)
            if (result.rows[k].station >= 0 && result.rows[k].measure == NetworkMeasure::rho)
                rho.push_back(result.mean[k]);
        output = with_svg_chart(output, parse.svg, network_drawing(parse.request.network, rho));
    }
    return output;
}

CommandOutput network_steady_command(const CommandArgs& args, const CommandHooks& hooks) {
    const NetworkSteadyParse parse = network_steady_parse(args);
    if (parse.refusal.status != EXIT_DONE) return parse.refusal;
    std::function<void(double)> progress;
    // Without a hook `progress` stays an empty function, and the clock is not read at all.
    if (hooks.progress) {
        const auto start = std::chrono::steady_clock::now();
        // `hooks` is held by reference, which is enough because the run ends before this function
        // returns.
        progress = [&hooks, start](double done) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The time left assumes a steady pace: a quarter done after 10 seconds gives 10 * 0.75
            // / 0.25 = 30 seconds. At 0 there is no pace yet, and the test avoids the division by
            // zero.
            hooks.progress(done, done > 0 ? elapsed * (1 - done) / done : 0.0);
        };
    }
    // The seed goes out through the notice before the run starts; the flag then stops the output
    // from telling it a second time.
    const bool seed_told = parse.seed_drawn && hooks.notice;
    if (seed_told) hooks.notice(seed_text(parse.request.seed));
    return network_steady_output(parse, network_long_run(parse.request, parse.threads, progress),
                                 seed_told);
}

NetworkSlices::NetworkSlices(const CommandArgs& args) : parse_(network_steady_parse(args)) {
    // After a refusal no replication is started, so advance has nothing to do and output returns
    // the refusal.
    if (parse_.refusal.status != EXIT_DONE) return;
    const NetworkRunRequest& r = parse_.request;
    // The work of the whole run, warm-ups included: 10 replications of 100000 customers after
    // 10000 make 1100000. The cast makes the product 64 bits wide.
    total_ = static_cast<uint64_t>(r.replications) * (r.customers + r.warm_up);
    current_.emplace(r, 0);
}

double NetworkSlices::advance(uint64_t counted) {
    while (counted > 0 && current_) {
        // Work is done in pieces of at most COUNTED_PER_STEP, and what was really simulated is
        // taken off the budget. `counted` is unsigned, so this relies on a replication not
        // returning more than it was asked for.
        const uint64_t simulated = current_->advance(std::min(counted, COUNTED_PER_STEP));
        simulated_ += simulated;
        counted -= simulated;
        // An unfinished replication stays in current_, and the next piece, in this call or a later
        // one, goes on from there.
        if (!current_->done()) continue;
        // The result must be taken before the reset, which destroys the replication.
        results_.push_back(current_->result());
        current_.reset();
        // The number of results is also the index of the next replication: with three they run as
        // 0, 1 and 2, after which current_ stays empty and the loop ends.
        if (static_cast<int>(results_.size()) < parse_.request.replications)
            current_.emplace(parse_.request, static_cast<int>(results_.size()));
    }
    // The end is reported as exactly 1.0, whatever the quotient of the counts would be.
    return done() ? 1.0 : static_cast<double>(simulated_) / static_cast<double>(total_);
}

CommandOutput NetworkSlices::output() const {
    if (parse_.refusal.status != EXIT_DONE) return parse_.refusal;
    // Uses the same summary and text as the single-call command; results_ holds only finished
    // replications, so one still under way does not count.
    return network_steady_output(parse_, summarise_network_run(parse_.request, results_));
}

std::string NetworkSlices::chart() const {
    if (parse_.refusal.status != EXIT_DONE) return {};
    // The summary is made afresh from the finished replications, and the drawing does not depend
    // on whether --svg was given.
    const NetworkRunResult result = summarise_network_run(parse_.request, results_);
    std::vector<double> rho;
    for (size_t k = 0; k < result.rows.size(); k++)
        if (result.rows[k].station >= 0 && result.rows[k].measure == NetworkMeasure::rho)
            rho.push_back(result.mean[k]);
    return network_drawing(parse_.request.network, rho);
}

// ---- the drawing ---------------------------------------------------------------------------

std::string network_drawing(const Network& network, const std::vector<double>& rho) {
    NetworkChartRequest chart;
    const bool closed = network_closed(network);
    chart.title = "The " + network_name(network);
    size_t routes = 0;
    for (size_t i = 0; i < network.stations.size(); i++) {
        const NetworkStation& s = network.stations[i];
        NetworkChartStation box;
        box.name = s.name;
        box.servers = s.delay
                          ? "delay"
                          : std::to_string(s.servers) + (s.servers == 1 ? " server" : " servers");
        if (!is_exponential(s.service))
            box.servers += ", " + kendall_letter(s.service) + " service";
        // A list shorter than the stations is allowed: those without a value get NaN and a box
        // without a load line.
        const double r = i < rho.size() ? rho[i] : NAN;
        // A rho of 1.2 reads "ρ 1.2: no steady state"; from 1 on, work arrives at least as fast as
        // the station can serve it.
        if (!std::isnan(r))
            box.load = "ρ " + printed("%.3g", r) + (r >= 1 ? ": no steady state" : "");
        box.arrivals = s.arrivals;
        // Customers do not leave a closed network, so its boxes get no departure.
        box.leaving = closed ? 0 : leaving_chance(s);
        for (const NetworkRoute& route : s.routes)
            box.routes.push_back({route.to, route.probability});
        routes += s.routes.size();
        chart.stations.push_back(box);
        // Stations with arrivals from outside are the drawing's entries, kept by index because the
        // boxes are added in the same order.
        if (s.arrivals > 0) chart.entries.push_back(static_cast<int>(i));
    }
    // Without outside arrivals, as in a closed network, the first station becomes the entry; the
    // description below names it as the customers' start.
    if (chart.entries.empty()) chart.entries.push_back(0);
    // The description puts the drawing into words, with the routes counted in the loop above and
    // an ending that depends on whether the network is closed.
    chart.desc = "A box per station with its servers and rho, an arrow per route with its "
                 "probability (" +
                 std::to_string(routes) + " routes)" +
                 (closed ? "; the " + std::to_string(network.population) + " customers start at " +
                               network.stations[0].name
                         : ", the arrivals from outside and the departures") +
                 ".";
    return network_chart_svg(chart);
}

}  // namespace waitline
