// The long-run form: its options, the run, and the table of simulated and textbook figures.
#include "batch/steady_form.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/figures_forms.h"
#include "batch/network_form.h"
#include "batch/queue_options.h"
#include "chart/charts.h"
#include "longrun/output_analysis.h"
#include "maths/distribution.h"
#include "maths/number_text.h"
#include "maths/random_draws.h"
#include "queueing/mms.h"

namespace waitline {

namespace {

// A run's size: the replications' customers and their warm-ups.
constexpr uint64_t MOST_RUN_CUSTOMERS = MOST_LONG_RUN_CUSTOMERS;

// Whether the request's model passes its customers through stations in turn.
bool in_series(const LongRunRequest& r) { return model_computation(r.model).stations > 1; }

// The second station's distribution counts only with two stations in series. For one station
// read_times leaves service2 as a copy of service, so asking about it there would add nothing.
bool exponential_times(const LongRunRequest& r) {
    return is_exponential(r.arrivals) && is_exponential(r.service) &&
           (!in_series(r) || is_exponential(r.service2));
}

// "0.3, 0.4": a list of rates, or the one rate of them all.
std::string rates_text(const std::vector<double>& rates) {
    // Equal rates collapse to one: 0.3 and 0.3 give "0.3", while 0.3 and 0.4 give "0.3, 0.4". The
    // comparison is exact, so rates that differ past the digits of %g still print as a list. The
    // vector must hold at least one rate, because front() is read after the loop even if the loop
    // never ran.
    std::string text;
    bool one = true;
    for (double rate : rates) {
        text += (text.empty() ? "" : ", ") + printed("%g", rate);
        one = one && rate == rates.front();
    }
    return one ? printed("%g", rates.front()) : text;
}

// "M/M/2/5: lambda 1, mu 2"; with other times their letters and then their distributions
// ("M/G/1: lambda 0.5, mu 1; arrivals exponential, service lognormal:2").
std::string queue_name(const LongRunRequest& r) {
    // Stays empty with exponential times, so the familiar names carry no tail. It is added only to
    // the series and the plain names: read_times refuses other distributions for the remaining
    // kinds, so their cases in the switch below can leave it out.
    const std::string times =
        exponential_times(r) ? ""
                             : "; arrivals " + distribution_text(r.arrivals) +
                                   (in_series(r) ? ", services " + distribution_text(r.service) +
                                                       " and " + distribution_text(r.service2)
                                                 : ", service " + distribution_text(r.service));
    if (in_series(r))
        return std::string(exponential_times(r) ? "two M/M/1 stations" : "two stations") +
               " in series: lambda " + printed("%g", r.lambda) + ", mu " + printed("%g", r.mu) +
               " and " + printed("%g", r.mu2) + times;
    std::string name = kendall_letter(r.arrivals) + "/" + kendall_letter(r.service) + "/" +
                       std::to_string(r.servers);
    // A capacity of 0 means that no limit was set, so the name keeps its three parts; 2 servers
    // with capacity 5 end in "/2/5".
    if (r.capacity > 0) name += "/" + std::to_string(r.capacity);
    switch (run_kind(r)) {
        case RunKind::priority:
            return name + " with " + std::to_string(r.class_lambdas.size()) +
                   " priority classes (" +
                   (r.preemption == Preemption::none ? "no preemption" : "preemptive resume") +
                   "): lambda " + rates_text(r.class_lambdas) + ", mu " + rates_text(r.class_mus);
        case RunKind::impatient:
            return name + " with impatient customers: lambda " + printed("%g", r.lambda) + ", mu " +
                   printed("%g", r.mu) + ", theta " + printed("%g", r.abandonment);
        case RunKind::finite_source:
            return name + " with a population of " + std::to_string(r.population) + ": lambda " +
                   printed("%g", r.lambda) + " each, mu " + printed("%g", r.mu);
        case RunKind::plain: break;
    }
    return name + ": lambda " + printed("%g", r.lambda) + ", mu " + printed("%g", r.mu) + times;
}

// The distributions of the times (--arrivals, --service, --service-2): exponential unless
// given; station 2's as station 1's unless given.
bool read_times(FormParser& parser, LongRunRequest* request) {
    // Pairs an option with the field of the request it fills, so that the three options share one
    // loop and one set of checks. The pointers go into *request, which must outlive the table.
    struct Time {
        const char* option;
        Distribution* distribution;
    };
    const Time times[] = {{"--arrivals", &request->arrivals},
                          {"--service", &request->service},
                          {"--service-2", &request->service2}};
    for (const Time& t : times) {
        // An option left out keeps the distribution the request started with.
        if (!parser.given(t.option)) continue;
        const DistributionReading reading = read_distribution(parser.text(t.option), t.option);
        if (!reading.ok) return parser.refuse(reading.refusal);
        // A text that reads well can still be turned down here. The field is written only after
        // both checks, so a refused distribution never reaches the request.
        if (const std::string refusal =
                drawn_refusal(reading.distribution, parser.text(t.option), t.option);
            !refusal.empty())
            return parser.refuse(refusal);
        *t.distribution = reading.distribution;
    }
    // in_series looks at the model, so read_model must have filled the request before this
    // function runs.
    if (parser.given("--service-2") && !in_series(*request))
        return parser.refuse("--service-2 goes with --model 2 (two stations in series)");
    // Done after the loop, so that the copy takes the --service just read and not the starting
    // value, and before exponential_times, which looks at service2 for a series.
    if (!parser.given("--service-2")) request->service2 = request->service;
    // run_kind depends on the classes, the abandonment and the population, so read_queue has to
    // come before read_times. Otherwise the request would still look plain here and a mixture
    // without support would pass.
    if (!exponential_times(*request) && run_kind(*request) != RunKind::plain)
        return parser.refuse("--arrivals and --service other than exponential go with the "
                             "queues of one class, without --priority, --abandonment or "
                             "--population");
    return true;
}

// The name of the formula of the steady-state column, "" where none gives it.
std::string formula_of(const LongRunRequest& r) {
    // The same test decides the "no steady state" line in steady_text, so the table does not name
    // a formula beside that line.
    if (!long_run_steady(r)) return "";
    // No formula for different service rates on more than one server, nor for a chain too long
    // to sum.
    if (run_kind(r) != RunKind::plain)
        return std::isnan(steady_figure(r, Measure::Wq)) ? "" : steady_formula(r);
    return steady_formula(r);
}

// Why the queue has no steady state.
std::string unsteady_reason(const LongRunRequest& r) {
    // Classes may have different service rates, so the load is summed class by class. With 2
    // servers, rates 1 and 2 and both mu 1, it is 1/2 + 2/2 = 1.5. class_mus is read at the same
    // index as class_lambdas and needs an entry for each class.
    if (run_kind(r) == RunKind::priority) {
        double load = 0;
        for (size_t k = 0; k < r.class_lambdas.size(); k++)
            load += r.class_lambdas[k] / (r.servers * r.class_mus[k]);
        return "the classes' load, the sum of lambda_k / (servers * mu_k), is " +
               printed("%g", load) + ", not below 1";
    }
    // Both stations see the same arrival rate, so the slower one sets the limit: with mu 2, mu-2
    // 1.5 and lambda 1.8 the first station keeps up, but 1.8 is not below 1.5.
    if (in_series(r))
        return "lambda " + printed("%g", r.lambda) + " is not below the smaller of mu and mu-2 (" +
               printed("%g", std::min(r.mu, r.mu2)) + ")";
    return "lambda " + printed("%g", r.lambda) +
           " is not below servers * mu = " + printed("%g", r.servers * r.mu);
}

// The model and whether the options that go with only some models are given with one of them.
bool read_model(FormParser& parser, LongRunRequest* request) {
    // The model is read before the rates and times because it decides which other options are
    // allowed. The refusals ask whether an option was given, not what its value is, so a default
    // never triggers one, while a --mu-2 equal to --mu is still refused outside a series.
    int64_t model = 0;
    if (!parser.whole("--model", &model)) return false;
    request->model = static_cast<Model>(model);
    const bool series = in_series(*request);
    // the servers of a line: as many as --servers says
    const bool parallel = model_computation(request->model).servers_per_line > 1;
    if (parser.given("--mu-2") && !series)
        return parser.refuse("--mu-2 goes with --model 2 (two stations in series)");
    if (parser.given("--servers") && !parallel)
        return parser.refuse("--servers goes with --model 3 (servers in parallel)");
    if (parser.given("--capacity") && series)
        return parser.refuse(
            "--capacity goes with --model 1 or 3, not with two stations in series");
    if (const char* option = queue_option_given(parser); option && series)
        return parser.refuse(std::string(option) +
                             " goes with --model 1 or 3, not with two stations in series");
    // The raw text is tested, since read_queue has not yet turned the rates into numbers at this
    // point.
    if (series && (is_list(parser.text("--lambda")) || is_list(parser.text("--mu"))))
        return parser.refuse("a list of rates goes with --model 1 or 3, not with two stations in "
                             "series");
    return true;
}

// About T: three significant digits, whole numbers written out.
std::string about(double value) {
    // From 100 up, %.3g could switch to an exponent, so the value is rounded by hand to its third
    // digit. For 12345 the floor of log10 is 4, the scale 10^2 = 100, and 123.45 rounds to 123,
    // which prints as 12300 instead of 1.23e+04.
    if (value < 100) return printed("%.3g", value);
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return printed("%.0f", std::round(value / scale) * scale);
}

// The rates, the servers and the capacity.
bool read_queue(FormParser& parser, LongRunRequest* request) {
    const bool parallel = model_computation(request->model).servers_per_line > 1;
    // These values stand when an option is not read or not given: one server for the models
    // without parallel servers, and capacity 0 for no limit.
    int64_t servers = 1, capacity = 0;
    QueueOptions options;
    if (!read_queue_options(parser, &options)) return false;
    const bool classes = !options.class_lambdas.empty();
    // With classes, --lambda and --mu may be lists, so the single-number readings below are
    // skipped and the request gets its rates from the options. When there is no positive common
    // mu, the first class's rate fills the single mu field; the classes' own rates stay in
    // class_mus.
    if (classes) {
        request->class_lambdas = options.class_lambdas;
        request->class_mus = options.class_mus;
        request->preemption = options.preemption;
        request->lambda = options.lambda;
        request->mu = options.mu > 0 ? options.mu : options.class_mus.front();
    }
    request->abandonment = options.abandonment;
    request->population = options.population;
    // The order matters: || runs from left to right, and the servers just read are handed to the
    // reading of --capacity as its lower bound. With --servers 3 a capacity of 2 is out of range.
    // Reading the capacity first would hold it to the default of 1.
    if ((!classes && !parser.real("--lambda", &request->lambda)) ||
        (!classes && !parser.real("--mu", &request->mu)) || !parser.real("--mu-2", &request->mu2) ||
        (parallel && !parser.whole("--servers", &servers)) ||
        !parser.whole("--capacity", servers, std::to_string(servers), &capacity))
        return false;
    // Has to follow the reading of mu, so that station 2 copies the rate in force.
    if (!parser.given("--mu-2")) request->mu2 = request->mu;
    request->servers = static_cast<int>(servers);
    request->capacity = static_cast<int>(capacity);
    return true;
}

bool read_size(FormParser& parser, LongRunRequest* request) {
    return read_run_size(parser, &request->replications, &request->customers, &request->warm_up);
}

}  // namespace

// The three results are written only at the end, so after a refusal (false) the caller's variables
// are unchanged. The customers are read before the warm-up because its default depends on them.
bool read_run_size(FormParser& parser, int* replications_read, uint64_t* customers_read,
                   uint64_t* warm_up_read) {
    int64_t replications = 0, customers = 0, warm_up = 0;
    if (!parser.whole("--replications", &replications) || !parser.whole("--customers", &customers))
        return false;
    // The default warm-up is a tenth, rounded down: 1005 customers give 100, and fewer than 10
    // give none. --warm-up then replaces it if given.
    warm_up = customers / 10;
    if (!parser.whole("--warm-up", &warm_up)) return false;
    // MSER-5 chooses at most half of the batches it looks at: the size is held to that.
    if (parser.is_word("--warm-up"))
        warm_up = static_cast<int64_t>(
            MSER_BATCH *
            (std::min(static_cast<uint64_t>(customers), MSER_MOST_CUSTOMERS) / MSER_BATCH / 2));
    // Dividing the limit avoids the product of replications and customers, which could overflow.
    // With a limit of 1000 and 3 replications, 1000 / 3 is 333, so 334 each is refused, and indeed
    // 3 * 334 = 1002. The replications must be at least 1 here. For an automatic warm-up the sum
    // holds the largest one that can be chosen, so the later choice cannot break the limit.
    const uint64_t each = static_cast<uint64_t>(customers) + static_cast<uint64_t>(warm_up);
    if (each > MOST_RUN_CUSTOMERS / static_cast<uint64_t>(replications))
        return parser.refuse(std::to_string(replications) + " replications of " +
                             std::to_string(customers) + " customers, each after a warm-up of " +
                             std::to_string(warm_up) + ": a run takes " + STEADY_SIZE_RULE);
    *replications_read = static_cast<int>(replications);
    *customers_read = static_cast<uint64_t>(customers);
    *warm_up_read = static_cast<uint64_t>(warm_up);
    return true;
}

namespace {

// --precision and its --max-customers, --batches: what goes with what, and the first round
// within the most customers.
bool read_analysis(FormParser& parser, SteadyParse* parse) {
    // Runs last in steady_parse, because its checks compare with the customers, the warm-up and
    // the replications already in the request.
    int64_t most = 0, batches = 0;
    if (!parser.real("--precision", &parse->precision) || !parser.whole("--max-customers", &most) ||
        !parser.whole("--batches", &batches))
        return false;
    parse->max_customers = static_cast<uint64_t>(most);
    parse->batches = static_cast<int>(batches);
    const LongRunRequest& r = parse->request;
    if (parser.given("--max-customers") && !parser.given("--precision"))
        return parser.refuse("--max-customers goes with --precision");
    // A batches value of 0 means that the method of batches is not used. The test asks whether
    // --replications was given, so its default does not clash with --batches.
    if (batches > 0 && (parser.given("--replications") || parser.given("--precision")))
        return parser.refuse(
            "--batches makes one long replication: it goes without --replications and "
            "--precision");
    // Each batch needs at least one customer to have a mean: 30 batches of 20 customers are
    // refused.
    if (batches > 0 && r.customers < static_cast<uint64_t>(batches))
        return parser.refuse("--batches " + std::to_string(batches) + " needs at least " +
                             std::to_string(batches) + " customers, not " +
                             std::to_string(r.customers));
    // The first round runs the request's replications as they stand, so all of them must fit: if
    // only 8 fit within the most customers and 10 are asked for, the run could not even begin.
    // With an automatic warm-up the fit is judged with the largest warm-up.
    if (parser.given("--precision") &&
        replications_within(r, parse->max_customers) < r.replications)
        return parser.refuse("--max-customers " + std::to_string(most) + " is fewer than " +
                             std::to_string(r.replications) + " replications of " +
                             std::to_string(r.customers) + " customers with their warm-ups of " +
                             std::to_string(r.warm_up) + ", the first round");
    if ((parser.is_word("--warm-up") || parser.given("--welch")) && run_kind(r) != RunKind::plain)
        return parser.refuse(std::string(parser.given("--welch") ? "--welch" : "--warm-up auto") +
                             " follows each customer's wait in turn: it goes without priority "
                             "classes, impatient customers and a finite population");
    if (parser.on("--csv") && parser.on("--json"))
        return parser.refuse("--json and --csv: give one of them");
    return true;
}

}  // namespace

// "8.993 ± 0.087": the mean to the places of the half width's two first digits.
std::string simulated_text(const MeasureSummary& s) {
    // A half width lost in the rounding of the mean reads as 0.
    if (!(s.half_width > 1e-9 * std::max(1.0, std::abs(s.mean))) || !std::isfinite(s.half_width))
        return printed("%.6g", s.mean) + " ± 0";
    // A half width of 0.087 has a log10 of about -1.06, floor -2, so 1 + 2 = 3 places and "8.993 ±
    // 0.087". One of 123 would give -1, which the clamp lifts to 0. The test above has already
    // sent away zero, NaN and infinite half widths, for which the logarithm would give no usable
    // count.
    const int places =
        std::clamp(1 - static_cast<int>(std::floor(std::log10(s.half_width))), 0, 12);
    return printed("%.*f", places, s.mean) + " ± " + printed("%.*f", places, s.half_width);
}

// Pads on the left, so the column is flush right. "8.993 ± 0.087" is 14 bytes but 13 columns, so a
// width of 30 adds 17 spaces. At most one "±" is allowed for, and a text already wide enough comes
// back unchanged.
std::string padded_to(std::string text, size_t width) {
    // "±" is two bytes and one column
    const size_t columns = text.size() - (text.find("±") != std::string::npos ? 1 : 0);
    if (columns < width) text.insert(0, width - columns, ' ');
    return text;
}

// An empty text means that the run settles, and steady_json uses it as that test. A relaxation of
// 1234.2 customers is rounded up to 1235, and the advice is then 12350 customers after a warm-up
// of 1235. Even at the cap, ten times the count still fits 64 bits.
std::string settle_warning(const LongRunRequest& request) {
    const Relaxation relaxation = relaxation_of(request);
    if (run_settles(request, relaxation)) return {};
    // (past 10^15 the count is advice beyond any run's limit, and would not fit the integer)
    const uint64_t n = static_cast<uint64_t>(std::ceil(std::min(relaxation.customers, 1e15)));
    return "the run is too short to settle: at rho " + printed("%.4g", relaxation.rho) +
           " the queue takes about " + about(relaxation.time) + " time units (" +
           std::to_string(n) + " customers) to forget how it started; count at least " +
           std::to_string(10 * n) + " customers after a warm-up of " + std::to_string(n);
}

// The CSV branch returns before the heading and the warnings, so its text is rows only and
// steady_json can read it back. The batches change only the heading of the readable table.
std::string steady_text(const LongRunRequest& request, const LongRunResult& result, bool csv,
                        int batches) {
    const bool steady = long_run_steady(request);
    std::string text;
    if (csv) {
        text = STEADY_CSV_HEADER;
        // One formula serves the whole table and is repeated on each row. A figure that is NaN
        // leaves its field empty, and 17 significant digits let a double be read back exactly.
        const std::string formula = formula_of(request);
        for (const MeasureSummary& s : result.measures) {
            const double figure = steady_figure(request, s.measure);
            text += std::string(measure_name(s.measure)) + "," + printed("%.17g", s.mean) + "," +
                    printed("%.17g", s.half_width) + "," +
                    (std::isnan(figure) ? "" : printed("%.17g", figure)) + "," + formula + "\n";
        }
        return text;
    }
    const std::string customers =
        std::to_string(request.customers) + (request.customers == 1 ? " customer" : " customers");
    text = "Long run of " + queue_name(request) + "\n" +
           (batches > 0 ? "1 replication of " + customers + " in " + std::to_string(batches) +
                              " batches, after a warm-up of "
                        : std::to_string(request.replications) + " replications of " + customers +
                              " each, after a warm-up of ") +
           std::to_string(request.warm_up) + "\n";
    if (!steady) text += "no steady state: " + unsteady_reason(request) + "\n";
    if (const std::string warning = settle_warning(request); !warning.empty())
        text += warning + "\n";
    text += "\nmeasure         simulated ± half width   steady state\n";
    for (const MeasureSummary& s : result.measures) {
        // The name is filled to 8 columns and the simulated figure to column 38, which is where
        // "half width" ends in the heading (16 columns up to "simulated", then 22). A longer name
        // takes its extra columns from the figure's padding. Names must stay within 38 bytes,
        // because the subtraction is unsigned and would wrap.
        const double figure = steady_figure(request, s.measure);
        std::string name = measure_name(s.measure);
        if (name.size() < 8) name.resize(8, ' ');
        text += name + padded_to(simulated_text(s), 38 - name.size());
        if (!std::isnan(figure)) text += "   " + printed("%.6g", figure);
        text += "\n";
    }
    if (const std::string formula = formula_of(request); !formula.empty())
        text += "\nsteady state by the formula: " + formula + "\n";
    return text;
}

// Turns the command line into a request without running anything. A caller must look at the
// refusal before using the other fields, since after an early refusal they are only partly filled.
SteadyParse steady_parse(const CommandArgs& args) {
    SteadyParse parse;
    FormParser parser("--steady");
    LongRunRequest& request = parse.request;
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // taken.
    int64_t threads = std::max(1u, std::thread::hardware_concurrency());
    // The chain stops at the first refusal, which the parser keeps. Its order is a dependency: the
    // model rules the queue's options, the queue rules which times are allowed, and the analysis
    // needs the size.
    if (!parser.parse(args) || !read_model(parser, &request) || !read_queue(parser, &request) ||
        !read_times(parser, &request) || !read_size(parser, &request) ||
        !parser.whole("--threads", &threads) || !parser.seed("--seed", &request.seed) ||
        !read_analysis(parser, &parse)) {
        parse.refusal = parser.refusal();
        return parse;
    }
    // The seed is drawn only for a command line that passed the chain, and the flag remembers it
    // so that the seed can be told to the user. Without that, the run could not be repeated.
    parse.seed_drawn = !parser.given("--seed");
    if (parse.seed_drawn) request.seed = drawn_seed();
    parse.threads = static_cast<int>(threads);
    parse.csv = parser.on("--csv");
    parse.json = parser.on("--json");
    parse.svg = parser.text("--svg");
    parse.force = parser.on("--force");
    parse.welch = parser.text("--welch");
    // Unlike the chain above, this does not return: the remaining fields are still filled, and the
    // refusal must be copied by hand for the callers to see it.
    if (parse.force && parse.svg.empty() && parse.welch.empty()) {
        parser.refuse("--force goes with --svg FILE or --welch FILE: it lets the chart replace an "
                      "existing FILE");
        parse.refusal = parser.refusal();
    }
    parse.warm_up_auto = parser.is_word("--warm-up");
    // The options are echoed first, then overwritten where the value in force comes from
    // elsewhere: mu_2 and service_2 may be copies of station 1's, and the seed may be drawn. An
    // automatic warm-up is not known yet, so its entry stays as given; steady_json reports the
    // chosen number on its own.
    if (parse.json) {
        parse.inputs = json_inputs(parser, STEADY_OPTIONS);
        Json& inputs = parse.inputs;
        inputs["mu_2"] = request.mu2;
        inputs["service_2"] = distribution_text(request.service2);
        inputs["servers"] = request.servers;
        if (!parse.warm_up_auto) inputs["warm_up"] = request.warm_up;
        inputs["seed"] = request.seed;
        inputs["threads"] = parse.threads;
    }
    return parse;
}

std::string seed_line(const LongRunRequest& request) {
    return "waitline: seed " + std::to_string(request.seed) + "\n";
}

// The measures are taken from the CSV text, so the two formats cannot drift apart. The request
// passed in must be the one changed by the run, since the warm-up and the replications may have
// been settled on the way.
Json steady_json(const SteadyParse& parse, const LongRunResult& result) {
    const LongRunRequest& r = parse.request;
    Json document = json_head("steady");
    document["inputs"] = parse.inputs;
    document["seed"] = r.seed;
    document["replications"] = parse.batches > 0 ? 1 : r.replications;
    document["warm_up"] = r.warm_up;
    document["customers"] = r.customers;
    Json measures = json_rows_of_csv(steady_text(r, result, true));
    for (Json& m : measures)
        if (!m.contains("formula")) m["formula"] = nullptr;
    document["measures"] = measures;
    // Both conditions are needed: a queue without a steady state never counts as settled, whatever
    // the relaxation says.
    document["settled"] = long_run_steady(r) && settle_warning(r).empty();
    return document;
}

// JSON is tested before CSV, but read_analysis has refused the two together. The settling warning
// goes to the error text for each format, so a CSV or JSON reader is warned without a change to
// the data. seed_told keeps a drawn seed from being printed twice.
CommandOutput steady_output(const SteadyParse& parse, const LongRunResult& result, bool seed_told) {
    CommandOutput output{EXIT_DONE,
                         parse.json ? json_text(steady_json(parse, result))
                                    : steady_text(parse.request, result, parse.csv, parse.batches),
                         {}};
    if (parse.seed_drawn && !seed_told) output.err = seed_line(parse.request);
    if (const std::string warning = settle_warning(parse.request); !warning.empty())
        output.err += refusal_line(warning);
    if (parse.svg.empty()) return output;
    return with_svg_chart(output, parse.svg, steady_chart(parse.request, result));
}

// The refusal of the command line, or of its chart's FILE, before anything runs; status
// EXIT_DONE when there is none.
static CommandOutput steady_refusal(const SteadyParse& parse) {
    // Callers must test err, not the status: a refusal of a chart's file leaves here with
    // EXIT_DONE and a text, and the caller then sets EXIT_BAD_INPUT. The files are checked before
    // the run, so that a long simulation is not lost to a file that may not be replaced.
    if (parse.refusal.status != EXIT_DONE) return parse.refusal;
    if (parse.welch == SVG_TO_OUTPUT)
        return {EXIT_BAD_INPUT,
                {},
                refusal_line("--welch -: Welch's plot goes to a FILE (--svg - is the chart on "
                             "standard output)")};
    std::string refusal;
    if (!parse.svg.empty()) refusal = svg_file_refusal(parse.svg, parse.force);
    if (refusal.empty() && !parse.welch.empty())
        refusal = svg_file_refusal(parse.welch, parse.force);
    return {EXIT_DONE, {}, refusal};
}

CommandOutput steady_command(const CommandArgs& args, const CommandHooks& hooks) {
    // A network is handed over with its raw arguments, before this form's parser could refuse
    // options it does not have.
    if (network_given(args)) return network_steady_command(args, hooks);
    const SteadyParse parse = steady_parse(args);
    if (CommandOutput refusal = steady_refusal(parse); !refusal.err.empty()) {
        refusal.status = EXIT_BAD_INPUT;
        return refusal;
    }
    std::function<void(double)> progress;
    if (hooks.progress) {
        const auto start = std::chrono::steady_clock::now();
        // The time left assumes a steady pace: 30 s spent at 0.25 done gives 30 * 0.75 / 0.25 = 90
        // s. At 0 done there is no pace yet and 0 is reported, which also avoids the division.
        // hooks is captured by reference, so this function must not be called after steady_command
        // returns.
        progress = [&hooks, start](double done) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            hooks.progress(done, done > 0 ? elapsed * (1 - done) / done : 0.0);
        };
    }
    // The seed drawn is told before the run, so that a run cut short can be made again; so is
    // the warm-up chosen.
    const bool seed_told = parse.seed_drawn && hooks.notice;
    if (seed_told) hooks.notice(seed_line(parse.request));
    std::string said;
    // Without a notice hook the lines are collected and later put in front of the error text, so
    // they keep their place before the results.
    auto say = [&](const std::string& line) {
        if (hooks.notice)
            hooks.notice(line);
        else
            said += line;
    };
    // A copy is changed instead of the parsed line: the chosen warm-up and the replications
    // reached are written into it, and the output and charts then describe the run that was made.
    SteadyParse run = parse;
    LongRunRequest& request = run.request;
    std::vector<double> waits;
    if (run.warm_up_auto || !run.welch.empty()) {
        // The waits from the start come first: their share of the progress is their share of
        // the customers (the run's warm-up taken as the largest MSER-5 may choose).
        const double first = static_cast<double>(std::min(request.customers, MSER_MOST_CUSTOMERS));
        // With 1000 customers, all within the most that MSER-5 looks at, and a warm-up of 500, the
        // share is 1000 / 2500 = 0.4: the first pass moves the progress from 0 to 0.4 and the main
        // run from 0.4 to 1.
        const double share =
            first / (first + static_cast<double>(request.customers + request.warm_up));
        std::function<void(double)> told;
        // told refers to progress itself, which is wrapped anew below, so it may be called only
        // during the pass on the next line.
        if (progress) told = [&](double done) { progress(share * done); };
        waits = mean_waits_from_start(request, run.threads, told);
        if (progress) {
            // The old function is copied first. A lambda that called progress by reference would
            // call itself without end.
            const std::function<void(double)> whole = progress;
            progress = [whole, share](double done) { whole(share + (1 - share) * done); };
        }
    }
    // Replaces the largest warm-up, held in the request since the parsing, by the one chosen from
    // the waits. This must come before the main run and before the replications that fit are
    // counted.
    if (run.warm_up_auto) {
        request.warm_up = mser5_warm_up(waits);
        say("waitline: warm-up " + std::to_string(request.warm_up) + " customers (MSER-5)\n");
    }
    LongRunResult result;
    std::string after;  // said after the run
    int status = EXIT_DONE;
    // read_analysis has refused --batches together with --precision, so the order of these
    // branches hides no choice of the user. The batches come from one replication, so no threads
    // are passed.
    if (run.batches > 0) {
        const BatchRun batches = long_run_in_batches(request, run.batches, progress);
        result = batches.result;
        if (!batches_independent(batches.lag1, run.batches))
            after = refusal_line(
                "the batches are too short to be independent: use fewer batches or more "
                "customers");
    } else if (run.precision > 0) {
        // Counted again with the warm-up now in force: a shorter one than was assumed at the
        // parsing can let more replications fit.
        const int most = replications_within(request, run.max_customers);
        const PrecisionRun reached =
            long_run_to_precision(request, run.precision, most, run.threads, progress);
        result = reached.result;
        // The output must state the replications that ran, not the size of the first round.
        request.replications = reached.replications;
        const std::string count = std::to_string(reached.replications);
        after = reached.reached
                    ? "waitline: " + count + " replications reach the precision\n"
                    : "waitline: the precision was not reached in " + count + " replications\n";
        // A precision not reached still prints its results; only the status and the line after the
        // run tell a script about it.
        if (!reached.reached) status = EXIT_RUN_REFUSED;
    } else {
        result = long_run(request, run.threads, progress);
    }
    CommandOutput output = steady_output(run, result, seed_told);
    // Keeps the order of events: what was said before the run, then the seed and the settling
    // warning, then the verdict on the batches or the precision.
    output.err = said + output.err + after;
    // A failure already set by the output, such as that of its chart, is not overwritten by the
    // run's own status.
    if (output.status == EXIT_DONE) output.status = status;
    // Welch's plot is written after the run and also when the precision was not reached. If the
    // file cannot be written, the table is dropped and the status turns to bad input, so a script
    // does not take the output for complete.
    if (output.status != EXIT_BAD_INPUT && !run.welch.empty()) {
        if (const std::string error = write_svg_file(run.welch, welch_chart(request, waits));
            !error.empty()) {
            output.status = EXIT_BAD_INPUT;
            output.out.clear();
            output.err += error;
        }
    }
    return output;
}

std::string welch_chart(const LongRunRequest& request, const std::vector<double>& mean_waits) {
    WelchChartRequest chart;
    chart.title = "Welch's plot: " + queue_name(request);
    const uint64_t half = welch_half_window(mean_waits.size());
    const std::vector<double> smoothed = centred_moving_average(mean_waits, half);
    // The horizontal axis counts customers from 1, while the vector starts at 0. The window is the
    // customer with half on either side: a half of 3 gives 7.
    for (size_t j = 0; j < smoothed.size(); j++)
        chart.smoothed.push_back({static_cast<double>(j + 1), smoothed[j]});
    chart.window = 2 * half + 1;
    chart.warm_up = request.warm_up;
    // A series shows the waits at both stations together, so the textbook line is their sum. If
    // either figure is NaN or infinite the sum is not finite, and textbook_known then tells the
    // chart not to rely on textbook_wq.
    const double textbook = in_series(request) ? steady_figure(request, Measure::Wq1) +
                                                     steady_figure(request, Measure::Wq2)
                                               : steady_figure(request, Measure::Wq);
    chart.textbook_known = std::isfinite(textbook);
    chart.textbook_wq = textbook;
    chart.desc = "The mean over " + std::to_string(request.replications) +
                 " replications of the wait in the queue" +
                 std::string(in_series(request) ? " (both stations)" : "") +
                 " of each of the first " + std::to_string(mean_waits.size()) +
                 " customers from the start, smoothed by a centred moving average of " +
                 std::to_string(chart.window) + " customers; the warm-up used is " +
                 std::to_string(request.warm_up) + " customers. " +
                 (chart.textbook_known
                      ? "The dashed line is the textbook Wq, " + printed("%g", textbook) + "."
                      : "The queue has no steady state: " + unsteady_reason(request) + ".");
    return welch_chart_svg(chart);
}

// A count of -1 stands for every replication from the first one on.
SteadySlices::SteadySlices(const CommandArgs& args) : SteadySlices(args, 0, -1) {}

// Prepares a run that advance() carries out in pieces. After a refusal no replication is created,
// so done() is true at once and output() returns the refusal.
SteadySlices::SteadySlices(const CommandArgs& args, int first, int count)
    : parse_(steady_parse(args)) {
    if (CommandOutput refusal = steady_refusal(parse_); !refusal.err.empty()) {
        refusal.status = EXIT_BAD_INPUT;
        parse_.refusal = refusal;
    }
    if (parse_.refusal.status != EXIT_DONE) return;
    const SteadyParse& p = parse_;
    // These options need work before or between replications that the slices do not do. The first
    // one set is named in the refusal.
    for (const auto& [on, option] :
         {std::pair{p.warm_up_auto, "--warm-up auto"}, std::pair{!p.welch.empty(), "--welch"},
          std::pair{p.precision > 0, "--precision"}, std::pair{p.batches > 0, "--batches"}})
        if (on) {
            parse_.refusal = {EXIT_BAD_INPUT,
                              {},
                              refusal_line(std::string(option) +
                                           " runs on the command line only, not on the page")};
            return;
        }
    const LongRunRequest& r = parse_.request;
    // Holds the slice within the replications: of 10, first 8 and count 5 give 8 to 10, so two are
    // run. A first of 12 becomes 10 and the slice is empty, with no current replication and a
    // total of 0.
    first_ = std::clamp(first, 0, r.replications);
    end_ = count < 0 ? r.replications : std::clamp(first_ + count, first_, r.replications);
    total_ = static_cast<uint64_t>(end_ - first_) * (r.customers + r.warm_up);
    if (first_ < end_) current_.emplace(r, first_);
}

// Each slice parses the arguments itself, so with a drawn seed each part would draw another one
// and the parts would not belong to one run. Such a run, like a refused one, stays whole.
// Otherwise there are no more parts than replications or threads.
int SteadySlices::parts(int threads) const {
    if (parse_.refusal.status != EXIT_DONE || parse_.seed_drawn) return 1;
    return std::max(1, std::min(parse_.request.replications, threads));
}

// Results from other slices may be added only once this slice is done, because advance() works out
// its next replication from the number of results held.
void SteadySlices::add_results(const std::vector<ReplicationResult>& results) {
    results_.insert(results_.end(), results.begin(), results.end());
}

// Spends the given number of arrivals, going on into the next replication when one ends, and
// returns the share done. A finished replication's result is saved before it is cleared; with
// first_ 4 and two results held, the next is number 6. After the last one current_ stays empty,
// which is what done() tests.
double SteadySlices::advance(uint64_t arrivals) {
    while (arrivals > 0 && current_) {
        const uint64_t simulated = current_->advance(arrivals);
        simulated_ += simulated;
        arrivals -= simulated;
        if (!current_->done()) continue;
        results_.push_back(current_->result());
        current_.reset();
        if (const int next = first_ + static_cast<int>(results_.size()); next < end_)
            current_.emplace(parse_.request, next);
    }
    // Returning 1 when done also covers the empty slice, whose total of 0 would otherwise be a
    // divisor.
    return done() ? 1.0 : static_cast<double>(simulated_) / static_cast<double>(total_);
}

bool SteadySlices::done() const { return !current_; }

// Summarises the results held at the time of the call, so the figures cover the whole request only
// after all replications, including those of other slices, are in.
CommandOutput SteadySlices::output() const {
    if (parse_.refusal.status != EXIT_DONE) return parse_.refusal;
    return steady_output(parse_, summarise(parse_.request, results_));
}

// Does not depend on --svg: the chart is made from the results for whoever asks, and is empty only
// when the command line was refused.
std::string SteadySlices::chart() const {
    if (parse_.refusal.status != EXIT_DONE) return {};
    return steady_chart(parse_.request, summarise(parse_.request, results_));
}

std::string steady_chart(const LongRunRequest& request, const LongRunResult& result) {
    SteadyChartRequest chart;
    chart.title = "Running mean of Wq: " + queue_name(request);
    const double textbook = in_series(request) ? steady_figure(request, Measure::Wq1) +
                                                     steady_figure(request, Measure::Wq2)
                                               : steady_figure(request, Measure::Wq);
    chart.textbook_known = std::isfinite(textbook);
    chart.textbook_wq = textbook;
    chart.warm_up = static_cast<double>(request.warm_up);
    // One line per trace. The trace counts customers after the warm-up, so the warm-up is added to
    // place points from the start of the run: with a warm-up of 1000, the point at 500 counted
    // customers stands at 1500.
    for (const std::vector<TracePoint>& trace : result.traces) {
        std::vector<ChartPoint> line;
        for (const TracePoint& p : trace)
            line.push_back({static_cast<double>(request.warm_up + p.customers), p.mean_wait});
        chart.replications.push_back(line);
    }
    // The description counts the lines drawn apart from the replications run, since the result may
    // hold traces for only some of them.
    chart.desc = "The running mean of the waits in the queue" +
                 std::string(in_series(request) ? " (both stations)" : "") +
                 " over the customers counted after a warm-up of " +
                 std::to_string(request.warm_up) + ", in " +
                 std::to_string(chart.replications.size()) + " of " +
                 std::to_string(request.replications) + " replications. " +
                 (chart.textbook_known
                      ? "The dashed line is the textbook Wq, " + printed("%g", textbook) + "."
                      : "The queue has no steady state: " + unsteady_reason(request) + ".");
    return steady_chart_svg(chart);
}

}  // namespace waitline
