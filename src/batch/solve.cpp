// The form --solve: its command line, its refusals, and its two ways of writing the rows.
#include "batch/solve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/figures_forms.h"
#include "chart/charts.h"
#include "maths/number_text.h"
#include "queueing/backwards.h"

namespace waitline {

namespace {

// ---- the options ---------------------------------------------------------------------------

// The options' values as typed.
struct SolveOptions {
    std::string lambda, mu, rho, Lq, Ls, Wq, Ws, servers, capacity, wait_over, server_cost,
        waiting_cost, svg;
};

// A figure that may be known, and what it is (for the refusals).
struct FigureOption {
    const char* name;
    std::string SolveOptions::*text;
    Figure figure;
    const char* meaning;
};
constexpr FigureOption FIGURE_OPTIONS[] = {
    {"--lambda", &SolveOptions::lambda, Figure::lambda, "the arrival rate"},
    {"--mu", &SolveOptions::mu, Figure::mu, "the service rate of one server"},
    {"--rho", &SolveOptions::rho, Figure::rho, "the busy share of a server"},
    {"--Lq", &SolveOptions::Lq, Figure::Lq, "the mean number waiting"},
    {"--Ls", &SolveOptions::Ls, Figure::Ls, "the mean number in the system"},
    {"--Wq", &SolveOptions::Wq, Figure::Wq, "the mean wait"},
    {"--Ws", &SolveOptions::Ws, Figure::Ws, "the mean time in the system"},
};

struct OtherOption {
    const char* name;
    std::string SolveOptions::*text;
};
constexpr OtherOption OTHER_OPTIONS[] = {
    {"--servers", &SolveOptions::servers},           {"--capacity", &SolveOptions::capacity},
    {"--wait-over", &SolveOptions::wait_over},       {"--server-cost", &SolveOptions::server_cost},
    {"--waiting-cost", &SolveOptions::waiting_cost}, {"--svg", &SolveOptions::svg},
};
// A refusal on its way out of the parse: its line without "waitline: ", or the parser's
// whole text.
struct Refused {
    std::string message;
    bool whole = false;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A decimal number as typed: no sign of plus, no text after it; nan and inf are no numbers.
std::optional<double> real_of(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = number_from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long> whole_of(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || error != std::errc()) return std::nullopt;
    return value;
}

double positive_figure(const std::string& text, const FigureOption& o) {
    const std::optional<double> value = real_of(text);
    if (o.figure == Figure::rho && !(value && *value > 0 && *value < 1))
        throw Refused{std::string(o.name) + " must be a number above 0 and below 1 (" + o.meaning +
                      "), not " + quoted(text)};
    if (!(value && *value > 0))
        throw Refused{std::string(o.name) + " must be a number above 0 (" + o.meaning + "), not " +
                      quoted(text)};
    return *value;
}

double not_negative(const std::string& text, const char* name, const char* meaning) {
    const std::optional<double> value = real_of(text);
    if (!(value && *value >= 0))
        throw Refused{std::string(name) + " must be a number of 0 or more (" + meaning + "), not " +
                      quoted(text)};
    return *value;
}

long whole_within(const std::string& text, const std::string& name, long least, long most,
                  const std::string& least_text) {
    const std::optional<long> value = whole_of(text);
    if (!(value && *value >= least && *value <= most))
        throw Refused{name + " must be a whole number from " + least_text + " to " +
                      std::to_string(most) + ", not " + quoted(text)};
    return *value;
}

long server_count(const std::string& text) {
    return whole_within(text, "--servers", 1, MOST_SERVERS, "1");
}

bool is_range(const std::string& text) { return text.find(':') != std::string::npos; }

// FROM:TO:STEP, each part checked as a value of the option is.
template <typename Check> Range range_of(const std::string& text, const char* name, Check check) {
    const size_t first = text.find(':'), second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        throw Refused{std::string(name) + " takes a number or a range FROM:TO:STEP, not " +
                      quoted(text)};
    Range r;
    r.from = check(text.substr(0, first));
    r.to = check(text.substr(first + 1, second - first - 1));
    const std::string step = text.substr(second + 1);
    const std::optional<double> step_value = real_of(step);
    r.step = step_value ? *step_value : NAN;
    const std::string range = std::string(name) + " " + text + ": ";
    switch (check_range(r)) {
        case RangeCheck::fits: break;
        case RangeCheck::from_above_to: throw Refused{range + "FROM is above TO"};
        case RangeCheck::step_not_positive:
            throw Refused{range + "STEP must be a number above 0, not " + quoted(step)};
        case RangeCheck::too_many_rows:
            throw Refused{range + "more than " + std::to_string(MOST_ROWS) + " rows"};
    }
    return r;
}

// ---- working backwards ---------------------------------------------------------------------

std::string pair_text(const std::vector<std::pair<const FigureOption*, std::string>>& known) {
    return std::string(known[0].first->name) + " " + known[0].second + " with " +
           known[1].first->name + " " + known[1].second;
}

std::string backwards_refusal(BackwardsOutcome outcome,
                              const std::vector<std::pair<const FigureOption*, std::string>>& known,
                              int servers) {
    std::string given;
    for (const auto& [option, text] : known)
        given += (given.empty() ? "" : ", ") + std::string(option->name);
    switch (outcome) {
        case BackwardsOutcome::solved: break;
        case BackwardsOutcome::not_two_figures:
            return "--solve needs exactly two of --lambda, --mu, --rho, --Lq, --Ls, --Wq and --Ws, "
                   "not " +
                   std::to_string(known.size()) + (given.empty() ? "" : " (" + given + ")");
        case BackwardsOutcome::no_unit_of_time:
            return pair_text(known) +
                   ": figures without a unit of time fix only lambda/mu; give a rate or a time "
                   "(--lambda, --mu, --Wq or --Ws) as one of the two";
        case BackwardsOutcome::no_such_queue: {
            auto has = [&](Figure f) {
                return std::any_of(known.begin(), known.end(),
                                   [&](const auto& k) { return k.first->figure == f; });
            };
            if (has(Figure::Wq) && has(Figure::Ws))
                return pair_text(known) +
                       ": no M/M/s queue has them, as Ws is always above Wq (Ws = Wq + 1/mu)";
            if (has(Figure::mu) && has(Figure::Ws))
                return pair_text(known) +
                       ": no M/M/s queue has them, as Ws is always above 1/mu, the mean service "
                       "time";
            return pair_text(known) + ": no M/M/s queue with " + std::to_string(servers) +
                   " server(s) has them";
        }
        case BackwardsOutcome::out_of_reach:
            return pair_text(known) + ": no rates within the range of a double give them";
    }
    return "";
}

// ---- the parse -----------------------------------------------------------------------------

SolveTable parse_table(const std::vector<std::string>& args) {
    SolveOptions o;
    FormParser parser("--solve");
    for (const FigureOption& f : FIGURE_OPTIONS) parser.value(f.name, &(o.*f.text));
    for (const OtherOption& other : OTHER_OPTIONS) parser.value(other.name, &(o.*other.text));
    bool csv = false;
    parser.flag("--csv", &csv);
    if (!parser.parse(args)) throw Refused{parser.refusal().err, true};
    auto given = [&](const char* name) { return parser.given(name); };

    SolveTable table;
    table.csv = csv;
    table.svg_file = o.svg;
    if (given("--svg") && o.svg.empty()) throw Refused{"--svg needs a FILE name"};

    // The servers, a single number or a range.
    Problem base;
    std::optional<Range> server_range;
    if (given("--servers")) {
        if (is_range(o.servers)) {
            server_range = range_of(o.servers, "--servers", [](const std::string& part) {
                return double(server_count(part));
            });
            if (server_range->step != std::floor(server_range->step))
                throw Refused{"--servers " + o.servers + ": STEP must be a whole number"};
            base.servers = static_cast<int>(server_range->from);
        } else {
            base.servers = static_cast<int>(server_count(o.servers));
        }
    }
    const int most_servers = server_range ? static_cast<int>(server_range->to) : base.servers;
    if (given("--capacity"))
        base.capacity =
            static_cast<int>(whole_within(o.capacity, "--capacity", most_servers, LARGEST_CAPACITY,
                                          "the servers (" + std::to_string(most_servers) + ")"));
    if (given("--wait-over")) {
        table.wait_over = true;
        table.wait_limit = base.wait_limit =
            not_negative(o.wait_over, "--wait-over", "a time in the unit of lambda");
    }
    if (given("--server-cost") != given("--waiting-cost"))
        throw Refused{given("--server-cost")
                          ? "--server-cost needs --waiting-cost: give both costs"
                          : "--waiting-cost needs --server-cost: give both costs"};
    if (given("--server-cost")) {
        table.costed = true;
        table.costs.server_cost =
            not_negative(o.server_cost, "--server-cost", "the cost of one server");
        table.costs.waiting_cost = not_negative(o.waiting_cost, "--waiting-cost",
                                                "the cost of one customer in the system");
    }
    table.limited = base.capacity > 0;

    // The known figures; a range on lambda or mu.
    std::vector<std::pair<const FigureOption*, std::string>> known;
    std::vector<Known> values;
    std::optional<std::pair<Swept, Range>> swept;
    if (server_range) swept = {Swept::servers, *server_range};
    for (const FigureOption& option : FIGURE_OPTIONS) {
        const FigureOption* f = &option;
        if (!given(f->name)) continue;
        const std::string& text = o.*f->text;
        known.emplace_back(f, text);
        if (!is_range(text)) {
            values.push_back({f->figure, positive_figure(text, *f)});
            continue;
        }
        if (f->figure != Figure::lambda && f->figure != Figure::mu)
            throw Refused{std::string(f->name) +
                          " takes no range: a range goes on one of --lambda, --mu and --servers"};
        if (swept) throw Refused{"a range on one of --lambda, --mu and --servers only, not on two"};
        const Range r = range_of(
            text, f->name, [&](const std::string& part) { return positive_figure(part, *f); });
        swept = {f->figure == Figure::lambda ? Swept::lambda : Swept::mu, r};
        values.push_back({f->figure, r.from});
    }
    const bool forward = values.size() == 2 &&
                         ((values[0].figure == Figure::lambda && values[1].figure == Figure::mu));
    if (!forward) {
        if (values.size() == 2 && swept)
            throw Refused{"a range needs --lambda and --mu as the two known figures: working "
                          "backwards solves one queue"};
        if (values.size() == 2 && table.limited)
            throw Refused{"--capacity needs --lambda and --mu as the two known figures: working "
                          "backwards is for a queue without a capacity"};
        const BackwardsResult r = solve_backwards(values, base.servers);
        if (r.outcome != BackwardsOutcome::solved)
            throw Refused{backwards_refusal(r.outcome, known, base.servers)};
        base.lambda = r.lambda;
        base.mu = r.mu;
    } else {
        base.lambda = values[0].value;
        base.mu = values[1].value;
    }

    std::vector<Problem> problems;
    if (swept) {
        problems = sweep_problems(base, swept->first, swept->second);
    } else if (table.costed) {
        problems = server_sweep(base);
        if (given("--servers")) table.servers_not_used = base.servers;
    } else {
        problems = {base};
    }
    table.rows =
        what_if_rows(problems, table.costed ? std::optional<Costs>(table.costs) : std::nullopt);
    return table;
}

// ---- writing -------------------------------------------------------------------------------

// The figure columns in their order, and whether each applies to the table.
struct FigureColumn {
    const char* csv_title;
    const char* text_title;
    double (*value)(const WhatIfRow&);
    bool (*applies)(const SolveTable&);
};
bool always(const SolveTable&) { return true; }
bool if_limited(const SolveTable& t) { return t.limited; }
bool if_wait_over(const SolveTable& t) { return t.wait_over; }
bool if_costed(const SolveTable& t) { return t.costed; }
constexpr FigureColumn FIGURE_COLUMNS[] = {
    {"rho", "rho", [](const WhatIfRow& r) { return r.figures.rho; }, always},
    {"P0", "P0", [](const WhatIfRow& r) { return r.figures.P0; }, always},
    {"Pw", "Pw", [](const WhatIfRow& r) { return r.figures.Pw; }, always},
    {"Lq", "Lq", [](const WhatIfRow& r) { return r.figures.Lq; }, always},
    {"Ls", "Ls", [](const WhatIfRow& r) { return r.figures.Ls; }, always},
    {"Wq", "Wq", [](const WhatIfRow& r) { return r.figures.Wq; }, always},
    {"Ws", "Ws", [](const WhatIfRow& r) { return r.figures.Ws; }, always},
    {"Pb", "Pb", [](const WhatIfRow& r) { return r.figures.Pb; }, if_limited},
    {"Pwait_over_t", "P(Wq>t)", [](const WhatIfRow& r) { return r.wait_over; }, if_wait_over},
    {"total_cost", "total_cost", [](const WhatIfRow& r) { return r.total_cost; }, if_costed},
};

}  // namespace

SolveParse solve_table(const std::vector<std::string>& args) {
    SolveParse parse;
    try {
        parse.table = parse_table(args);
    } catch (const Refused& r) {
        parse.status = EXIT_BAD_INPUT;
        parse.err = r.whole ? r.message : refusal_line(r.message);
    }
    return parse;
}

std::string solve_csv(const SolveTable& table) {
    std::string csv = std::string(SOLVE_CSV_HEADER) + "\n";
    for (const WhatIfRow& row : table.rows) {
        const Problem& p = row.problem;
        csv += printed("%.17g", p.lambda) + "," + printed("%.17g", p.mu) + "," +
               std::to_string(p.servers) + "," + (p.capacity > 0 ? std::to_string(p.capacity) : "");
        for (const FigureColumn& c : FIGURE_COLUMNS) {
            csv += ",";
            if (row.figures.steady && c.applies(table)) csv += printed("%.17g", c.value(row));
        }
        csv += row.cheapest ? ",1\n" : ",\n";
    }
    return csv;
}

std::string solve_text(const SolveTable& table) {
    // The cells first, then each column as wide as its widest cell, right-aligned.
    auto figure = [](double value) {
        return printed(std::fabs(value) < 1e12 ? "%.4f" : "%.4e", value);
    };
    std::vector<std::string> titles = {"lambda", "mu", "servers"};
    if (table.limited) titles.push_back("capacity");
    for (const FigureColumn& c : FIGURE_COLUMNS)
        if (c.applies(table)) titles.push_back(c.text_title);
    if (table.costed) titles.push_back("cheapest");
    std::vector<std::vector<std::string>> cells = {titles};
    bool unsteady = false;
    for (const WhatIfRow& row : table.rows) {
        std::vector<std::string> line = {figure(row.problem.lambda), figure(row.problem.mu),
                                         std::to_string(row.problem.servers)};
        if (table.limited) line.push_back(std::to_string(row.problem.capacity));
        for (const FigureColumn& c : FIGURE_COLUMNS)
            if (c.applies(table)) line.push_back(row.figures.steady ? figure(c.value(row)) : "-");
        if (table.costed) line.push_back(row.cheapest ? "*" : "");
        unsteady = unsteady || !row.figures.steady;
        cells.push_back(line);
    }
    std::vector<size_t> widths(titles.size(), 0);
    for (const auto& line : cells)
        for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());

    std::string text = table.limited
                           ? "M/M/s/K queue: an arrival that finds K (the capacity) present is "
                             "lost; the figures are those of the customers admitted.\n"
                           : "M/M/s queue.\n";
    text += "Rates are per unit of time of \xce\xbb; Wq and Ws are in that unit.\n";
    if (table.wait_over)
        text += std::string("P(Wq>t): the chance that an ") + (table.limited ? "admitted " : "") +
                "arrival waits longer than t = " + printed("%.4g", table.wait_limit) + ".\n";
    if (table.costed)
        text += "total_cost = servers * CS + CW * Ls with CS = " +
                printed("%.4g", table.costs.server_cost) +
                " and CW = " + printed("%.4g", table.costs.waiting_cost) +
                "; * marks the cheapest row.\n";
    if (table.servers_not_used > 0 && !table.rows.empty())
        text += "--servers " + std::to_string(table.servers_not_used) +
                " is not used: the costs compare " +
                std::to_string(table.rows.front().problem.servers) + " to " +
                std::to_string(table.rows.back().problem.servers) +
                " servers (give --servers FROM:TO:STEP to choose them).\n";
    text += "\n";
    for (const auto& line : cells) {
        std::string out;
        for (size_t i = 0; i < line.size(); ++i)
            out += (i ? "  " : "") + std::string(widths[i] - line[i].size(), ' ') + line[i];
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out + "\n";
    }
    if (unsteady) text += "\n-: no steady state (lambda is not below servers * mu).\n";
    const bool any_cheapest = std::any_of(table.rows.begin(), table.rows.end(),
                                          [](const WhatIfRow& row) { return row.cheapest; });
    if (table.costed && !any_cheapest)
        text += "No row has a steady state, so none is the cheapest.\n";
    return text;
}

std::string solve_chart(const SolveTable& table) {
    const std::vector<WhatIfRow>& rows = table.rows;
    if (rows.size() < 2) return {};
    const Problem& first = rows[0].problem;
    const Problem& second = rows[1].problem;
    const std::string queue =
        std::string("M/M/") +
        (second.servers != first.servers ? "s" : std::to_string(first.servers)) +
        (table.limited ? "/" + std::to_string(first.capacity) : "");
    auto value = [](double v) { return printed("%.4g", v); };
    if (table.costed && second.servers != first.servers) {
        CostChartRequest request;
        request.title = "Total cost against the servers: " + queue + ", \xce\xbb " +
                        value(first.lambda) + ", \xce\xbc " + value(first.mu);
        request.desc =
            "total_cost = servers * CS + CW * Ls with CS = " + value(table.costs.server_cost) +
            " and CW = " + value(table.costs.waiting_cost) + ", for " +
            std::to_string(first.servers) + " to " + std::to_string(rows.back().problem.servers) +
            " servers.";
        for (size_t i = 0; i < rows.size(); i++) {
            request.servers.push_back(rows[i].problem.servers);
            request.total_cost.push_back(rows[i].figures.steady ? rows[i].total_cost : NAN);
            if (rows[i].cheapest) request.cheapest = static_cast<int>(i);
        }
        return cost_chart_svg(request);
    }
    WhatIfChartRequest request;
    double Problem::*swept = &Problem::lambda;
    if (second.mu != first.mu) {
        swept = &Problem::mu;
        request.swept_label = "\xce\xbc, the service rate of one server (per unit of time)";
    } else if (second.servers != first.servers) {
        request.swept_label = "Servers (count)";
        request.swept_whole = true;
    } else {
        request.swept_label = "\xce\xbb, the arrival rate (per unit of time)";
    }
    const bool by_servers = request.swept_whole;
    request.title = "What if: Lq and Wq of " + queue + " against " +
                    (by_servers              ? std::string("the servers")
                     : swept == &Problem::mu ? "\xce\xbc"
                                             : "\xce\xbb");
    request.desc = "Lq and Wq of each row of the table; no line where the queue has no steady "
                   "state (lambda not below servers * mu).";
    for (const WhatIfRow& row : rows) {
        request.swept.push_back(by_servers ? double(row.problem.servers) : row.problem.*swept);
        request.lq.push_back(row.figures.steady ? row.figures.Lq : NAN);
        request.wq.push_back(row.figures.steady ? row.figures.Wq : NAN);
    }
    return what_if_chart_svg(request);
}

CommandOutput solve_command(const CommandArgs& args) { return solve_output(solve_table(args)); }

CommandOutput solve_output(SolveParse parse) {
    CommandOutput output;
    if (parse.status == EXIT_DONE && !parse.table.svg_file.empty()) {
        const std::string chart = solve_chart(parse.table);
        if (chart.empty()) {
            parse.status = EXIT_BAD_INPUT;
            parse.err = refusal_line("--svg " + parse.table.svg_file +
                                     ": one queue makes no chart; give a range (--lambda, --mu or "
                                     "--servers FROM:TO:STEP) or both costs");
        } else if (std::string error = write_svg_file(parse.table.svg_file, chart);
                   !error.empty()) {
            parse.status = EXIT_BAD_INPUT;
            parse.err = error;
        }
    }
    if (parse.status != EXIT_DONE) {
        output.status = parse.status;
        output.err = parse.err;
        return output;
    }
    output.out = parse.table.csv ? solve_csv(parse.table) : solve_text(parse.table);
    return output;
}

}  // namespace waitline
