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
#include "batch/network_form.h"
#include "batch/queue_options.h"
#include "chart/charts.h"
#include "maths/distribution.h"
#include "maths/number_text.h"
#include "queueing/backwards.h"
#include "queueing/birth_death.h"

namespace waitline {

namespace {

// ---- the options ---------------------------------------------------------------------------

// A figure that may be known, by its option.
struct FigureOption {
    const char* name;
    Figure figure;
};
// The order matters: read_figures walks this table and adds the figures as it meets them, and
// find_rates knows the forward case by lambda at values[0] and mu at values[1]. If another row
// stood before these two, `--lambda 3 --mu 4` could still work, but a table with mu before lambda
// would send it to working backwards.
constexpr FigureOption FIGURE_OPTIONS[] = {
    {"--lambda", Figure::lambda}, {"--mu", Figure::mu}, {"--rho", Figure::rho},
    {"--Lq", Figure::Lq},         {"--Ls", Figure::Ls}, {"--Wq", Figure::Wq},
    {"--Ws", Figure::Ws},
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// One colon is enough, so a half-written range such as `1:5` goes to range_of, which refuses it
// with the form expected, rather than to the reading of a single number.
bool is_range(const std::string& text) { return text.find(':') != std::string::npos; }

// FROM:TO:STEP of an option, FROM and TO checked as values of the option are (by `part`).
template <typename Part> bool range_of(FormParser& parser, const char* name, Part part, Range* r) {
    // The caller must have found a colon in the text (is_range). With `2:10:4`, first is 1 and
    // second is 4, which gives FROM `2`, TO `10` and STEP `4`.
    const std::string& text = parser.text(name);
    const size_t first = text.find(':'), second = text.find(':', first + 1);
    // Exactly two colons pass: a missing second one and a third one are refused alike.
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return parser.refuse(std::string(name) + " takes a number or a range FROM:TO:STEP, not " +
                             quoted(text));
    // No refusal is made here when an end is not accepted, so `part` has to leave its own in the
    // parser before it returns false.
    if (!part(text.substr(0, first), &r->from) ||
        !part(text.substr(first + 1, second - first - 1), &r->to))
        return false;
    // The step is not a value of the option, so it is not read by `part` and the option's own
    // limits do not apply to it.
    const std::string step = text.substr(second + 1);
    double step_value = NAN;
    const char* end = step.data() + step.size();
    // The whole text must be one finite number. An empty step, trailing characters as in `2x`, an
    // overflow or an infinity all become NaN, which is left to check_range to judge. The text as
    // typed is kept for the refusal.
    if (auto [stop, error] = number_from_chars(step.data(), end, step_value);
        step.empty() || stop != end || error != std::errc() || !std::isfinite(step_value))
        step_value = NAN;
    r->step = step_value;
    const std::string range = std::string(name) + " " + text + ": ";
    switch (check_range(*r)) {
        case RangeCheck::fits: return true;
        case RangeCheck::from_above_to: return parser.refuse(range + "FROM is above TO");
        case RangeCheck::step_not_positive:
            return parser.refuse(range + "STEP must be a number above 0, not " + quoted(step));
        case RangeCheck::too_many_rows:
            return parser.refuse(range + "more than " + std::to_string(MOST_ROWS) + " rows");
    }
    // Reached only for a value that none of the cases names, as each case returns.
    return true;
}

// ---- working backwards ---------------------------------------------------------------------

using KnownTexts = std::vector<std::pair<const FigureOption*, std::string>>;

// Reads known[0] and known[1] without a check, so it may be called only when two figures were
// given. The texts are those typed, so the refusal shows the user's own digits.
std::string pair_text(const KnownTexts& known) {
    return std::string(known[0].first->name) + " " + known[0].second + " with " +
           known[1].first->name + " " + known[1].second;
}

// Turns an outcome of solve_backwards into the words of a refusal. The count is dealt with before
// any case that calls pair_text, which needs two figures. A solved outcome gives an empty string.
std::string backwards_refusal(BackwardsOutcome outcome, const KnownTexts& known, int servers) {
    std::string given;
    // Joins the names for the refusal of a wrong count: three figures end it with "not 3
    // (--lambda, --Lq, --Ws)", and none with "not 0" and no brackets.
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
            // Looks a figure up wherever it stands among the known, so the two special
            // explanations below do not depend on the order of the pair.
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

// What the parse has read so far.
struct SolveRead {
    // The problem that the rows are made from. Where there is a range, it holds the FROM value of
    // the swept quantity.
    Problem base;
    // Set together with `swept` when the servers are the range; read_extras takes the greatest
    // number of servers from it.
    std::optional<Range> server_range;
    // The figures as typed, for the refusals. read_figures adds to this and to `values` in step,
    // so after a full reading the same index means the same figure in both.
    KnownTexts known;
    std::vector<Known> values;
    // Holds one range at most. read_servers may fill it first, and read_figures refuses a further
    // range when it finds it filled.
    std::optional<std::pair<Swept, Range>> swept;
    QueueOptions queue;
};

// The servers, a single number or a range of whole steps.
bool read_servers(FormParser& parser, SolveRead* read) {
    int64_t servers = read->base.servers;
    // A number and a missing option both take this way; only an option that was given and has a
    // colon is read as a range.
    if (!parser.given("--servers") || !is_range(parser.text("--servers"))) {
        if (!parser.whole("--servers", &servers)) return false;
        read->base.servers = static_cast<int>(servers);
        return true;
    }
    Range r;
    // Range holds doubles, while a number of servers is read as a whole number, so this reads the
    // end with the rules of --servers and then converts it.
    const auto part = [&parser](const std::string& text, double* value) {
        int64_t whole = 0;
        if (!parser.whole_part("--servers", text, &whole)) return false;
        *value = static_cast<double>(whole);
        return true;
    };
    if (!range_of(parser, "--servers", part, &r)) return false;
    // FROM and TO are whole already, but a step of 1.5 from 1 would ask for 2.5 servers in the
    // second row. Whole ends and a whole step keep each count whole.
    if (r.step != std::floor(r.step))
        return parser.refuse("--servers " + parser.text("--servers") +
                             ": STEP must be a whole number");
    read->server_range = r;
    // From here on a range on --lambda or --mu is refused by read_figures, because this place is
    // taken.
    read->swept = {Swept::servers, r};
    read->base.servers = static_cast<int>(r.from);
    return true;
}

// The capacity, the time of --wait-over and the costs.
bool read_extras(FormParser& parser, SolveRead* read, SolveTable* table) {
    // With a range, the capacity is held against its upper end and not its first value: for
    // `--servers 2:6:2` the number passed is 6, so one check covers the rows with fewer servers
    // too.
    const int most_servers =
        read->server_range ? static_cast<int>(read->server_range->to) : read->base.servers;
    int64_t capacity = 0;
    if (!parser.whole("--capacity", most_servers,
                      "the servers (" + std::to_string(most_servers) + ")", &capacity))
        return false;
    read->base.capacity = static_cast<int>(capacity);
    // Whether the option was given is kept apart from its value, because the column and its line
    // of explanation depend on the asking, not on the time.
    table->wait_over = parser.given("--wait-over");
    if (!parser.real("--wait-over", &table->wait_limit)) return false;
    read->base.wait_limit = table->wait_limit;
    // The two are unequal exactly when one cost was given without the other. Both or neither goes
    // on, so testing one of them is enough to set `costed` below.
    if (parser.given("--server-cost") != parser.given("--waiting-cost"))
        return parser.refuse(parser.given("--server-cost")
                                 ? "--server-cost needs --waiting-cost: give both costs"
                                 : "--waiting-cost needs --server-cost: give both costs");
    table->costed = parser.given("--server-cost");
    if (!parser.real("--server-cost", &table->costs.server_cost) ||
        !parser.real("--waiting-cost", &table->costs.waiting_cost))
        return false;
    // A capacity of 0 stands for a queue without one. read_times and find_rates read this flag, so
    // it must be set before they run.
    table->limited = read->base.capacity > 0;
    return true;
}

// The distributions of the times, and the refusals that go with other times: no textbook
// formula with a capacity, and working backwards only with the M/M/s formulas.
bool read_times(FormParser& parser, SolveRead* read, SolveTable* table) {
    // An option that is not given leaves its Distribution as constructed, so the test for
    // exponential times below covers both given and missing options.
    Distribution arrivals, service;
    for (auto [option, distribution] :
         {std::pair{"--arrivals", &arrivals}, std::pair{"--service", &service}}) {
        if (!parser.given(option)) continue;
        const DistributionReading reading = read_distribution(parser.text(option), option);
        if (!reading.ok) return parser.refuse(reading.refusal);
        *distribution = reading.distribution;
    }
    // Exponential times leave table->times empty and the base problem as it was, even when they
    // were spelled out on the command line. The rest of the function is for other times only.
    if (is_exponential(arrivals) && is_exponential(service)) return true;
    // read_queue must have run already, as it sets these three flags.
    if (table->classes || table->impatient || table->finite)
        return parser.refuse("--arrivals and --service other than exponential go with the "
                             "queues of one class, without --priority, --abandonment or "
                             "--population");
    const std::string given = parser.given("--arrivals") ? "--arrivals " + parser.text("--arrivals")
                                                         : "--service " + parser.text("--service");
    if (table->limited)
        return parser.refuse("--capacity goes with exponential times only: no textbook formula "
                             "gives the figures of a capacity with " +
                             given);
    // Of each distribution the problem gets only whether it is exponential and its squared
    // coefficient of variation. The distribution itself lives on only in the words of `letters`
    // and `times`.
    read->base.arrivals = {false, squared_cv(arrivals)};
    read->base.arrivals.exponential = is_exponential(arrivals);
    read->base.service = {is_exponential(service), squared_cv(service)};
    table->letters = kendall_letter(arrivals) + "/" + kendall_letter(service);
    // That this text is not empty is also the sign of times other than exponential: find_rates
    // then refuses to work backwards, and solve_text adds the formula column.
    table->times =
        "arrivals " + distribution_text(arrivals) + ", service " + distribution_text(service);
    return true;
}

// The known figures, one of them perhaps a range of lambda or mu.
bool read_figures(FormParser& parser, SolveRead* read) {
    // The walk follows the table and not the command line, so `--mu 4 --lambda 3` gives the same
    // order of values as `--lambda 3 --mu 4`.
    for (const FigureOption& option : FIGURE_OPTIONS) {
        const char* name = option.name;
        if (!parser.given(name)) continue;
        const std::string& text = parser.text(name);
        read->known.emplace_back(&option, text);
        if (is_list(text) && option.figure != Figure::lambda && option.figure != Figure::mu)
            return parser.refuse(std::string(name) +
                                 " takes one number: a list of rates goes on --lambda or --mu, "
                                 "one per priority class");
        if (is_list(text)) {  // of priority classes, read with them
            const QueueOptions& q = read->queue;
            // The figure still has to count as one of the two known, so one number is entered for
            // the list. Where the classes' service rates differ, q.mu is 0 and the first class's
            // rate takes its place; parse_table puts q.mu back after find_rates. This relies on
            // read_queue having filled class_mus.
            read->values.push_back({option.figure, option.figure == Figure::lambda
                                                       ? q.lambda
                                                       : (q.mu > 0 ? q.mu : q.class_mus[0])});
            continue;
        }
        if (!is_range(text)) {
            double value = 0;
            if (!parser.real(name, &value)) return false;
            read->values.push_back({option.figure, value});
            continue;
        }
        // Lists and plain numbers have been dealt with above, so what comes here is a range, and
        // only the two rates may have one.
        if (option.figure != Figure::lambda && option.figure != Figure::mu)
            return parser.refuse(std::string(name) +
                                 " takes no range: a range goes on one of --lambda, --mu and "
                                 "--servers");
        // Catches a range of servers read earlier as well as one on --lambda, which the walk meets
        // before --mu.
        if (read->swept)
            return parser.refuse("a range on one of --lambda, --mu and --servers only, not on two");
        Range r;
        const auto part = [&parser, name](const std::string& t, double* value) {
            return parser.real_part(name, t, value);
        };
        if (!range_of(parser, name, part, &r)) return false;
        read->swept = {option.figure == Figure::lambda ? Swept::lambda : Swept::mu, r};
        // The FROM value stands among the known figures, so that `--lambda 1:5:1 --mu 6` still
        // counts as two figures and find_rates takes it as the forward case with lambda 1.
        read->values.push_back({option.figure, r.from});
    }
    return true;
}

// The rates: the two known figures when they are lambda and mu, or else worked out from them.
bool find_rates(FormParser& parser, SolveRead* read, const SolveTable& table) {
    const std::vector<Known>& values = read->values;
    Problem& base = read->base;
    // Relies on the order that FIGURE_OPTIONS gives to the values; lambda and mu with a third
    // figure is not forward, and falls through to the checks below.
    const bool forward =
        values.size() == 2 && values[0].figure == Figure::lambda && values[1].figure == Figure::mu;
    const char* queue = queue_option_given(parser);
    // Tested before the number of figures, so an option of priority classes, impatience or
    // population without both rates gets this refusal whatever else was given.
    if (queue && !forward)
        return parser.refuse(std::string(queue) +
                             " needs --lambda and --mu as the two known figures: working "
                             "backwards is for an M/M/s queue");
    if (forward) {
        base.lambda = values[0].value;
        base.mu = values[1].value;
        return true;
    }
    // Only for two figures. With another number of them the range is passed over here, so that the
    // count, the more basic trouble, can be named by backwards_refusal.
    if (values.size() == 2 && read->swept)
        return parser.refuse("a range needs --lambda and --mu as the two known figures: working "
                             "backwards solves one queue");
    if (values.size() == 2 && table.limited)
        return parser.refuse("--capacity needs --lambda and --mu as the two known figures: "
                             "working backwards is for a queue without a capacity");
    // Here no count is tested: with such times anything but lambda and mu is refused, so
    // solve_backwards is not called for a queue that its formulas do not describe.
    if (!table.times.empty())
        return parser.refuse("--arrivals and --service other than exponential need --lambda and "
                             "--mu as the two known figures: working backwards uses the M/M/s "
                             "formulas");
    const BackwardsResult r = solve_backwards(values, base.servers);
    if (r.outcome != BackwardsOutcome::solved)
        return parser.refuse(backwards_refusal(r.outcome, read->known, base.servers));
    // Rates worked out are held to the range of rates given.
    const OptionRange& rates = option_row(SOLVE_OPTIONS, "--lambda")->range;
    // The limits are kept as text in the option's row, and std::stod throws on text that is no
    // number, so the row of --lambda must hold both ends as plain numbers. The same pair is
    // applied to mu.
    const double least = std::stod(rates.least), most = std::stod(rates.most);
    // Written as "not within" rather than "outside", so that a NaN, for which each comparison is
    // false, is refused too.
    if (!(r.lambda >= least && r.lambda <= most && r.mu >= least && r.mu <= most))
        return parser.refuse(pair_text(read->known) + ": they give lambda " +
                             printed("%.6g", r.lambda) + " and mu " + printed("%.6g", r.mu) +
                             ", and the figures are worked out for rates from " +
                             range_words(rates));
    base.lambda = r.lambda;
    base.mu = r.mu;
    return true;
}

// No figure is infinite: within the ranges of the options none overflows, and should one all
// the same, the table is refused rather than show it (a NaN is a figure that does not apply).
bool figures_finite(FormParser& parser, const SolveTable& table) {
    // The first row at fault refuses the whole table and is named by its rates and servers. A row
    // without a steady state is passed over, since its figures are not shown.
    for (const WhatIfRow& row : table.rows) {
        if (!row.figures.steady) continue;
        const QueueFigures& f = row.figures;
        bool finite = !std::isinf(f.rho) && !std::isinf(f.P0) && !std::isinf(f.Pw) &&
                      !std::isinf(f.Lq) && !std::isinf(f.Ls) && !std::isinf(f.Wq) &&
                      !std::isinf(f.Ws) && !std::isinf(f.Pb);
        // The chance of waiting and the cost are tested only when they were asked for; otherwise
        // they have no column that applies.
        if (table.wait_over) finite = finite && !std::isinf(row.wait_over);
        if (table.costed) finite = finite && !std::isinf(row.total_cost);
        if (!finite)
            return parser.refuse("lambda " + printed("%.6g", row.problem.lambda) + ", mu " +
                                 printed("%.6g", row.problem.mu) + " and " +
                                 std::to_string(row.problem.servers) +
                                 " server(s): the figures pass the range of a double");
    }
    return true;
}

// The options of priority classes, impatient customers and a finite population, and those of
// the others that go with none of them.
bool read_queue(FormParser& parser, SolveRead* read, SolveTable* table) {
    // Comes first because the rest copies from read->queue, which read_figures also reads later
    // for its lists.
    if (!read_queue_options(parser, &read->queue)) return false;
    const QueueOptions& q = read->queue;
    // Null when none of these options was given, and otherwise the name to show in the refusal.
    const char* queue = queue_option_given(parser);
    if (queue && parser.given("--wait-over"))
        return parser.refuse(std::string("--wait-over does not go with ") + queue);
    Problem& base = read->base;
    base.class_lambdas = q.class_lambdas;
    base.class_mus = q.class_mus;
    base.preemption = q.preemption;
    base.abandonment = q.abandonment;
    base.population = q.population;
    // The three flags come from the values themselves: no class rates, an abandonment of 0 and a
    // population of 0 each mean that the feature is not in use. They choose columns and wording
    // later, and read_times needs them.
    table->classes = !q.class_lambdas.empty();
    table->impatient = q.abandonment > 0;
    table->finite = q.population > 0;
    return true;
}

// Reads the command line into the table and works out its rows. The chain stops at the first
// refusal, and its order is part of its working: the servers come before the capacity that is held
// against them, the queue options before the times and the figures that look at them, and
// find_rates last, as it needs the figures, the range, the capacity and the times.
bool parse_table(FormParser& parser, const std::vector<std::string>& args, SolveTable* table) {
    SolveRead read;
    if (!parser.parse(args) || !read_servers(parser, &read) || !read_queue(parser, &read, table) ||
        !read_extras(parser, &read, table) || !read_times(parser, &read, table) ||
        !read_figures(parser, &read) || !find_rates(parser, &read, *table))
        return false;
    // Has to follow find_rates, which has just put the number entered for the list into base.mu.
    if (table->classes) read.base.mu = read.queue.mu;  // 0 where the classes' rates differ
    table->csv = parser.on("--csv");
    table->json = parser.on("--json");
    if (table->csv && table->json) return parser.refuse("--json and --csv: give one of them");
    // The inputs are gathered only for JSON, the one form that writes them.
    if (table->json) table->inputs = json_inputs(parser, SOLVE_OPTIONS);
    table->svg_file = parser.text("--svg");
    table->force = parser.on("--force");
    if (table->force && table->svg_file.empty())
        return parser.refuse(
            "--force goes with --svg FILE: it lets the chart replace an existing FILE");
    std::vector<Problem> problems;
    // A range decides the rows even when costs are given, and each row is then priced. Costs
    // without a range compare numbers of servers chosen by server_sweep. With neither, the table
    // is worked out for one problem.
    if (read.swept) {
        problems = sweep_problems(read.base, read.swept->first, read.swept->second);
    } else if (table->costed) {
        problems = server_sweep(read.base);
        // A single --servers has no say in the rows of a cost comparison. It is kept so that
        // solve_text can tell the user so; it is not set when the option was left out.
        if (parser.given("--servers")) table->servers_not_used = read.base.servers;
    } else {
        problems = {read.base};
    }
    // Costs are passed on only when given, so a table without them is not priced with the values a
    // Costs starts with.
    table->rows =
        what_if_rows(problems, table->costed ? std::optional<Costs>(table->costs) : std::nullopt);
    return figures_finite(parser, *table);
}

// ---- writing -------------------------------------------------------------------------------

// The figure columns in their order, and whether each applies to the table.
struct FigureColumn {
    const char* csv_title;
    const char* text_title;
    // A plain function pointer, so the lambdas in the table may not capture anything. Both writers
    // show its value only for rows with a steady state.
    double (*value)(const WhatIfRow&);
    bool (*applies)(const SolveTable&);
};
bool always(const SolveTable&) { return true; }
bool if_limited(const SolveTable& t) { return t.limited; }
bool if_wait_over(const SolveTable& t) { return t.wait_over; }
bool if_costed(const SolveTable& t) { return t.costed; }
// solve_csv writes its cells in this order without looking at the titles, so the order must agree
// with SOLVE_CSV_HEADER. The text table takes its titles from here and leaves out columns that do
// not apply, while the CSV keeps them as empty fields.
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

// After a refusal the table may be half filled, so a caller must look at the status before using
// it, as solve_output does.
SolveParse solve_table(const std::vector<std::string>& args) {
    SolveParse parse;
    FormParser parser("--solve");
    if (!parse_table(parser, args, &parse.table)) {
        parse.status = parser.refusal().status;
        parse.err = parser.refusal().err;
    }
    return parse;
}

std::string solve_csv_header(const SolveTable& table) {
    std::string header = SOLVE_CSV_HEADER;
    // The class goes between servers and capacity, where solve_csv writes it. The header must
    // contain `,capacity`, since inserting at a position not found throws.
    if (table.classes) header.insert(header.find(",capacity"), ",class");
    // The further columns go at the end, so the ones before them keep their places, and solve_csv
    // appends its cells in the same order.
    if (table.impatient) header += ",Pa";
    if (table.finite) header += ",lambda_eff";
    return header;
}

// A row's arrival and service rate: its class's, or all customers' (no mu where the classes'
// rates differ).
double row_lambda(const WhatIfRow& row) {
    // Classes count from 1 and the vector from 0, so class 2 reads element 1. A klass of 0 is the
    // row for all customers.
    return row.klass > 0 ? row.problem.class_lambdas[static_cast<size_t>(row.klass - 1)]
                         : row.problem.lambda;
}
double row_mu(const WhatIfRow& row) {
    return row.klass > 0 ? row.problem.class_mus[static_cast<size_t>(row.klass - 1)]
                         : row.problem.mu;
}

std::string solve_csv(const SolveTable& table) {
    std::string csv = solve_csv_header(table) + "\n";
    // Seventeen significant digits are enough to read back the same double, unlike the rounded
    // cells of solve_text. A NaN becomes an empty field.
    auto number = [](double value) { return std::isnan(value) ? "" : printed("%.17g", value); };
    for (const WhatIfRow& row : table.rows) {
        const Problem& p = row.problem;
        csv += number(row_lambda(row)) + "," + (row_mu(row) > 0 ? number(row_mu(row)) : "") + "," +
               std::to_string(p.servers) +
               (table.classes ? "," + (row.klass > 0 ? std::to_string(row.klass) : "") : "") + "," +
               (p.capacity > 0 ? std::to_string(p.capacity) : "");
        for (const FigureColumn& c : FIGURE_COLUMNS) {
            // The comma is written even when the value is not, so a row without a steady state has
            // as many fields as the others.
            csv += ",";
            if (row.figures.steady && c.applies(table)) csv += number(c.value(row));
        }
        // Two fields in one go: the mark of the cheapest row, and the comma that opens the formula
        // field. The formula follows only where there are figures, and otherwise stays empty.
        csv += row.cheapest ? ",1," : ",,";
        if (row.figures.steady) csv += problem_formula(p);
        if (table.impatient) csv += "," + (row.figures.steady ? number(row.Pa) : "");
        if (table.finite) csv += "," + (row.figures.steady ? number(row.lambda_eff) : "");
        csv += "\n";
    }
    return csv;
}

// For example 0.0123 stays `0.0123`, while 0.000512 would shrink to `0.0005` and is written
// `5.120e-04`; 2.5e13 becomes `2.5000e+13`. A NaN fails both tests and would be printed by the
// last line, so solve_text blanks it beforehand.
std::string solve_cell(double value) {
    const double size = std::fabs(value);
    // Four decimals, or four significant digits where they would show fewer than two.
    if (size == 0 || (size >= 1e-3 && size < 1e12)) return printed("%.4f", value);
    return printed(size < 1 ? "%.3e" : "%.4e", value);
}

std::string solve_text(const SolveTable& table) {
    // The cells first, then each column as wide as its widest cell, right-aligned.
    const auto figure = solve_cell;
    // a figure that does not apply to the row (P0 and Pw of a class) is blank
    auto cell = [&figure](double value) { return std::isnan(value) ? "" : figure(value); };
    // The titles here and the cells of each line below are built by the same conditions in the
    // same order. A column added to one must be added to the other, or the cells stand under the
    // wrong titles.
    std::vector<std::string> titles = {"lambda", "mu", "servers"};
    if (table.classes) titles.push_back("class");
    if (table.limited) titles.push_back("capacity");
    for (const FigureColumn& c : FIGURE_COLUMNS)
        if (c.applies(table)) titles.push_back(c.text_title);
    if (table.impatient) titles.push_back("Pa");
    if (table.finite) titles.push_back("lambda_eff");
    if (table.costed) titles.push_back("cheapest");
    const bool formulas = !table.times.empty();
    if (formulas) titles.push_back("formula");
    std::vector<std::vector<std::string>> cells = {titles};
    // Two different reasons put a `-` in a row, and each has its own note under the table. They
    // are gathered while the rows are written, so that only the notes needed appear.
    bool unsteady = false, no_formula = false;
    for (const WhatIfRow& row : table.rows) {
        std::vector<std::string> line = {figure(row_lambda(row)),
                                         row_mu(row) > 0 ? figure(row_mu(row)) : "",
                                         std::to_string(row.problem.servers)};
        const bool steady = row.figures.steady;
        if (table.classes) line.push_back(row.klass > 0 ? std::to_string(row.klass) : "all");
        if (table.limited) line.push_back(std::to_string(row.problem.capacity));
        // A `-` means that the row has no figures at all, a blank that this one figure does not
        // apply to it.
        for (const FigureColumn& c : FIGURE_COLUMNS)
            if (c.applies(table)) line.push_back(steady ? cell(c.value(row)) : "-");
        if (table.impatient) line.push_back(steady ? cell(row.Pa) : "-");
        if (table.finite) line.push_back(steady ? cell(row.lambda_eff) : "-");
        if (table.costed) line.push_back(row.cheapest ? "*" : "");
        if (formulas) line.push_back(steady ? problem_formula(row.problem) : "");
        unsteady = unsteady || (!steady && !row.no_formula);
        no_formula = no_formula || row.no_formula;
        cells.push_back(line);
    }
    // One width per title, so no line may have more cells than there are titles. Widths are
    // counted in bytes, which lines the columns up only while the cells hold one-byte characters.
    std::vector<size_t> widths(titles.size(), 0);
    for (const auto& line : cells)
        for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());

    // The opening sentence for a plain queue, a capacity or other times. Capacity and other times
    // cannot meet here, as read_times refuses the pair. For classes, impatience and a finite
    // population the text is replaced below.
    std::string text =
        table.limited         ? "M/M/s/K queue: an arrival that finds K (the capacity) present is "
                                "lost; the figures are those of the customers admitted.\n"
        : table.times.empty() ? "M/M/s queue.\n"
                              : table.letters + "/s queue: " + table.times +
                                    ".\nformula: where each row's figures come from; a blank: a "
                                    "figure that formula does not give.\n";
    if (table.classes) {
        // The discipline is the same for the whole table, so the first row speaks for all of them.
        // This needs the table to have a row.
        const bool none = table.rows.front().problem.preemption == Preemption::none;
        text = std::string("M/M/s queue of priority classes, class 1 served first, ") +
               (none ? "without preemption (Cobham's formulas)"
                     : "with preemptive resume (an interrupted service resumes where it "
                       "stopped)") +
               ": a row per class, then all customers.\n";
    } else if (table.impatient) {
        text = std::string(table.limited ? "M/M/s/K" : "M/M/s") +
               " queue of impatient customers (Erlang A): each waiting customer leaves at rate "
               "theta = " +
               printed("%.4g", table.rows.front().problem.abandonment) +
               "; Pa is the share of the admitted who leave unserved.\n";
    } else if (table.finite) {
        text = "M/M/s queue of a finite population of " +
               std::to_string(table.rows.front().problem.population) +
               " (machine repair): lambda is the rate of each customer outside; lambda_eff the "
               "rate of arrivals.\n";
    }
    text += "Rates are per unit of time of \xce\xbb; Wq and Ws are in that unit.\n";
    if (table.wait_over)
        text += std::string("P(Wq>t): the chance that an ") + (table.limited ? "admitted " : "") +
                "arrival waits longer than t = " + printed("%.4g", table.wait_limit) + ".\n";
    if (table.costed)
        text += "total_cost = servers * CS + CW * Ls with CS = " +
                printed("%.4g", table.costs.server_cost) +
                " and CW = " + printed("%.4g", table.costs.waiting_cost) +
                "; * marks the cheapest row.\n";
    // The first and last row give the span of the comparison, which works because only the servers
    // change from row to row in such a table.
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
    // Must be tested before the general note, which would wrongly speak of no steady state. With
    // lambda 100, 10 servers, mu 5 and theta 0.5 the line settles near (100 - 50) / 0.5 = 100
    // customers.
    if (unsteady && table.impatient)  // the impatient always settle, but the chain may be long
        text += "\n-: more than " + std::to_string(MOST_CHAIN_STATES) +
                " states to sum (the line settles near (lambda - servers * mu) / theta): no "
                "figures.\n";
    else if (unsteady)
        text += table.classes ? "\n-: no steady state (the classes' load is not below 1).\n"
                              : "\n-: no steady state (lambda is not below servers * mu).\n";
    if (no_formula)
        text += "\n-: no formula gives the figures of classes with different service rates on "
                "more than one server (a long run, --steady, simulates them).\n";
    // Explains a cost table without a star, which would otherwise look as if the mark had been
    // forgotten.
    const bool any_cheapest = std::any_of(table.rows.begin(), table.rows.end(),
                                          [](const WhatIfRow& row) { return row.cheapest; });
    if (table.costed && !any_cheapest)
        text += "No row has a steady state, so none is the cheapest.\n";
    return text;
}

std::string solve_chart(const SolveTable& table) {
    // Only the rows for all customers are drawn. With priority classes each problem also has a row
    // per class, and these would put several points at the same place on the axis.
    std::vector<WhatIfRow> rows;
    for (const WhatIfRow& row : table.rows)
        if (row.klass == 0) rows.push_back(row);
    // An empty string means no chart, since one point makes no line; solve_output turns it into a
    // refusal.
    if (rows.size() < 2) return {};
    // What was swept is not stored in the table, so it is found by comparing the first two rows.
    // This works because one quantity at most changes along a table and a step is never 0.
    const Problem& first = rows[0].problem;
    const Problem& second = rows[1].problem;
    const std::string queue =
        std::string("M/M/") +
        (second.servers != first.servers ? "s" : std::to_string(first.servers)) +
        (table.limited ? "/" + std::to_string(first.capacity) : "");
    auto value = [](double v) { return printed("%.4g", v); };
    // Costs alone do not choose this chart: a costed table that sweeps lambda or mu goes on to the
    // chart of Lq and Wq.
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
            // NaN keeps the place of a row without figures, so that the lists stay equally long
            // and an index means the same row in each.
            request.total_cost.push_back(rows[i].figures.steady ? rows[i].total_cost : NAN);
            // The index is into the filtered rows, the same as in the request's lists, and not
            // into table.rows.
            if (rows[i].cheapest) request.cheapest = static_cast<int>(i);
        }
        return cost_chart_svg(request);
    }
    WhatIfChartRequest request;
    // Points at the field to read for the axis, lambda unless the rows show otherwise. The servers
    // are not a double and cannot be reached this way, so they go by `swept_whole` instead.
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

CommandOutput solve_command(const CommandArgs& args) {
    // Looked at first, because a network has a command line of its own that the parser of this
    // form does not read.
    if (network_given(args)) return network_solve_command(args);
    return solve_output(solve_table(args));
}

// Turns a parsed table, or its refusal, into the output and exit status. A refusal over the chart
// returns an empty output, so the user does not get a table together with a failure.
CommandOutput solve_output(const SolveParse& parse) {
    if (parse.status != EXIT_DONE) return {parse.status, {}, parse.err};
    const SolveTable& table = parse.table;
    CommandOutput output{EXIT_DONE, table.csv ? solve_csv(table) : solve_text(table), {}};
    if (table.json) {
        Json document = json_head("solve");
        document["inputs"] = table.inputs;
        // The rows are made from the CSV text, so both forms hold the same fields and digits, and
        // a new CSV column shows up in the JSON as well. This replaces the text written above;
        // --csv and --json together were refused in parse_table.
        document["rows"] = json_rows_of_csv(solve_csv(table), {"cheapest"});
        output.out = json_text(document);
    }
    if (table.svg_file.empty()) return output;
    // Asked before the chart is drawn, so a file that may not be written ends the command without
    // that work.
    if (std::string refusal = svg_file_refusal(table.svg_file, table.force); !refusal.empty())
        return {EXIT_BAD_INPUT, {}, refusal};
    const std::string chart = solve_chart(table);
    if (chart.empty())
        return {EXIT_BAD_INPUT,
                {},
                refusal_line("--svg " + table.svg_file +
                             ": one queue makes no chart; give a range (--lambda, --mu or "
                             "--servers FROM:TO:STEP) or both costs")};
    return with_svg_chart(output, table.svg_file, chart);
}

}  // namespace waitline
