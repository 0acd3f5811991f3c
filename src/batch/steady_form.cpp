// The long-run form: its options, the run, and the table of simulated and textbook figures.
#include "batch/steady_form.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/figures_forms.h"
#include "chart/charts.h"
#include "longrun/output_analysis.h"
#include "maths/number_text.h"
#include "maths/random_draws.h"
#include "queueing/mms.h"

namespace waitline {

namespace {

constexpr const char* RATE_UNIT = " (per unit of time)";
// The rates a run takes: within them every time, sum and share of a run of up to 10^11
// customers is a finite number held to many digits.
constexpr double LEAST_RATE = 1e-6;
constexpr double MOST_RATE = 1e6;
constexpr const char* RATE_RANGE = "from 0.000001 to 1000000";
constexpr int MOST_SERVERS_OF_A_RUN = 1000;
constexpr int MOST_THREADS = 256;
constexpr int DEFAULT_SERVERS = 2;
constexpr uint64_t DEFAULT_CUSTOMERS = 1000000;
constexpr int DEFAULT_REPLICATIONS = 10;

struct SteadyLine {
    std::string model, lambda, mu, mu2, servers, capacity, customers, replications, warm_up, seed,
        threads, svg;
    bool csv = false;
};

// Whether the request's model passes its customers through stations in turn.
bool in_series(const LongRunRequest& r) { return model_computation(r.model).stations > 1; }

std::string queue_name(const LongRunRequest& r) {
    if (in_series(r))
        return "two M/M/1 stations in series: lambda " + printed("%g", r.lambda) + ", mu " +
               printed("%g", r.mu) + " and " + printed("%g", r.mu2);
    std::string name = "M/M/" + std::to_string(r.servers);
    if (r.capacity > 0) name += "/" + std::to_string(r.capacity);
    return name + ": lambda " + printed("%g", r.lambda) + ", mu " + printed("%g", r.mu);
}

// Why the queue has no steady state.
std::string unsteady_reason(const LongRunRequest& r) {
    if (in_series(r))
        return "lambda " + printed("%g", r.lambda) + " is not below the smaller of mu and mu-2 (" +
               printed("%g", std::min(r.mu, r.mu2)) + ")";
    return "lambda " + printed("%g", r.lambda) +
           " is not below servers * mu = " + printed("%g", r.servers * r.mu);
}

// "8.993 ± 0.087": the mean to the places of the half width's two first digits.
std::string simulated_text(const MeasureSummary& s) {
    // A half width lost in the rounding of the mean reads as 0.
    if (!(s.half_width > 1e-9 * std::max(1.0, std::abs(s.mean))) || !std::isfinite(s.half_width))
        return printed("%.6g", s.mean) + " ± 0";
    const int places =
        std::clamp(1 - static_cast<int>(std::floor(std::log10(s.half_width))), 0, 12);
    return printed("%.*f", places, s.mean) + " ± " + printed("%.*f", places, s.half_width);
}

std::string padded(std::string text, size_t width) {
    // "±" is two bytes and one column
    const size_t columns = text.size() - (text.find("±") != std::string::npos ? 1 : 0);
    if (columns < width) text.insert(0, width - columns, ' ');
    return text;
}

// A rate within LEAST_RATE to MOST_RATE.
bool rate(FormParser& parser, const char* name, const std::string& text, double* value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = number_from_chars(text.data(), end, *value);
    if (text.empty() || stop != end || error != std::errc() || !(*value >= LEAST_RATE) ||
        !(*value <= MOST_RATE))
        return parser.refuse(std::string(name) + " must be a number " + RATE_RANGE + RATE_UNIT +
                             ", not \"" + text + "\"");
    return true;
}

// About T: three significant digits, whole numbers written out.
std::string about(double value) {
    if (value < 100) return printed("%.3g", value);
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return printed("%.0f", std::round(value / scale) * scale);
}

bool warm_up_fits(uint64_t customers, uint64_t warm_up, int replications) {
    return warm_up <= MOST_LONG_RUN_CUSTOMERS / static_cast<uint64_t>(replications) - customers;
}

}  // namespace

std::string settle_warning(const LongRunRequest& request) {
    const Relaxation relaxation = relaxation_of(request);
    if (run_settles(request, relaxation)) return {};
    const uint64_t n = static_cast<uint64_t>(std::ceil(relaxation.customers));
    return "the run is too short to settle: at rho " + printed("%.4g", relaxation.rho) +
           " the queue takes about " + about(relaxation.time) + " time units (" +
           std::to_string(n) + " customers) to forget how it started; count at least " +
           std::to_string(10 * n) + " customers after a warm-up of " + std::to_string(n);
}

std::string steady_text(const LongRunRequest& request, const LongRunResult& result, bool csv) {
    const bool steady = long_run_steady(request);
    std::string text;
    if (csv) {
        text = STEADY_CSV_HEADER;
        for (const MeasureSummary& s : result.measures) {
            const double figure = steady_figure(request, s.measure);
            text += std::string(measure_name(s.measure)) + "," + printed("%.17g", s.mean) + "," +
                    printed("%.17g", s.half_width) + "," +
                    (std::isnan(figure) ? "" : printed("%.17g", figure)) + "\n";
        }
        return text;
    }
    text = "Long run of " + queue_name(request) + "\n" + std::to_string(request.replications) +
           " replications of " + std::to_string(request.customers) +
           (request.customers == 1 ? " customer" : " customers") + " each, after a warm-up of " +
           std::to_string(request.warm_up) + "\n";
    if (!steady) text += "no steady state: " + unsteady_reason(request) + "\n";
    if (const std::string warning = settle_warning(request); !warning.empty())
        text += warning + "\n";
    text += "\nmeasure         simulated ± half width   steady state\n";
    for (const MeasureSummary& s : result.measures) {
        const double figure = steady_figure(request, s.measure);
        std::string name = measure_name(s.measure);
        name.resize(8, ' ');
        text += name + padded(simulated_text(s), 30);
        if (!std::isnan(figure)) text += "   " + printed("%.6g", figure);
        text += "\n";
    }
    return text;
}

SteadyParse steady_parse(const CommandArgs& args) {
    SteadyParse parse;
    FormParser parser("--steady");
    auto refused = [&parser, &parse] {
        parse.refusal = parser.refusal();
        return parse;
    };
    SteadyLine line;
    parser.value("--model", &line.model);
    parser.value("--lambda", &line.lambda);
    parser.value("--mu", &line.mu);
    parser.value("--mu-2", &line.mu2);
    parser.value("--servers", &line.servers);
    parser.value("--capacity", &line.capacity);
    parser.value("--customers", &line.customers);
    parser.value("--replications", &line.replications);
    parser.value("--warm-up", &line.warm_up);
    parser.value("--seed", &line.seed);
    parser.value("--threads", &line.threads);
    parser.value("--svg", &line.svg);
    parser.flag("--csv", &line.csv);
    if (!parser.parse(args)) return refused();
    for (const char* needed : {"--model", "--lambda", "--mu"})
        if (!parser.given(needed)) {
            parser.refuse_shape(std::string("--steady needs ") + needed);
            return refused();
        }

    LongRunRequest& request = parse.request;
    int64_t model = 0, servers = 1, capacity = 0, replications = DEFAULT_REPLICATIONS;
    int64_t customers = DEFAULT_CUSTOMERS, warm_up = 0;
    int64_t threads = std::max(1u, std::thread::hardware_concurrency());
    if (!parser.whole("--model", line.model, model_number(FIRST_MODEL), model_number(LAST_MODEL),
                      &model))
        return refused();
    request.model = static_cast<Model>(model);
    const bool series = in_series(request);
    // the servers of a line: as many as --servers says
    const bool parallel = model_computation(request.model).servers_per_line > 1;
    if (parser.given("--mu-2") && !series) {
        parser.refuse("--mu-2 goes with --model 2 (two stations in series)");
        return refused();
    }
    if (parser.given("--servers") && !parallel) {
        parser.refuse("--servers goes with --model 3 (servers in parallel)");
        return refused();
    }
    if (parser.given("--capacity") && series) {
        parser.refuse("--capacity goes with --model 1 or 3, not with two stations in series");
        return refused();
    }
    if (parallel) servers = DEFAULT_SERVERS;
    if (!rate(parser, "--lambda", line.lambda, &request.lambda) ||
        !rate(parser, "--mu", line.mu, &request.mu) ||
        (parser.given("--mu-2") && !rate(parser, "--mu-2", line.mu2, &request.mu2)) ||
        (parser.given("--servers") &&
         !parser.whole("--servers", line.servers, 1, MOST_SERVERS_OF_A_RUN, &servers)) ||
        (parser.given("--capacity") &&
         !parser.whole("--capacity", line.capacity, servers, LARGEST_CAPACITY, &capacity)) ||
        (parser.given("--replications") &&
         !parser.whole("--replications", line.replications, 2, MOST_REPLICATIONS, &replications)) ||
        (parser.given("--customers") &&
         !parser.whole("--customers", line.customers, 1,
                       static_cast<int64_t>(MOST_LONG_RUN_CUSTOMERS / replications), &customers)) ||
        (parser.given("--threads") &&
         !parser.whole("--threads", line.threads, 1, MOST_THREADS, &threads)))
        return refused();
    if (!parser.given("--mu-2")) request.mu2 = request.mu;
    warm_up = customers / 10;
    if (parser.given("--warm-up")) {
        const uint64_t most = MOST_LONG_RUN_CUSTOMERS / static_cast<uint64_t>(replications) -
                              static_cast<uint64_t>(customers);
        // A warm-up refused for the customers in all says so.
        const std::string& text = line.warm_up;
        int64_t typed = 0;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
        if (!text.empty() && stop == text.data() + text.size() && error == std::errc() &&
            typed > static_cast<int64_t>(most)) {
            parser.refuse("--warm-up must be a whole number from 0 to " + std::to_string(most) +
                          ", not \"" + text + "\": " + std::to_string(replications) +
                          " replications of " + std::to_string(customers) +
                          " customers and their warm-ups may not pass " +
                          std::to_string(MOST_LONG_RUN_CUSTOMERS) + " customers in all");
            return refused();
        }
        if (!parser.whole("--warm-up", text, 0, static_cast<int64_t>(most), &warm_up))
            return refused();
    } else if (!warm_up_fits(customers, warm_up, static_cast<int>(replications))) {
        parser.refuse("--customers with its warm-up of a tenth would pass " +
                      std::to_string(MOST_LONG_RUN_CUSTOMERS) +
                      " customers in all: give fewer, or a --warm-up");
        return refused();
    }
    const bool seed_drawn = !parser.given("--seed");
    request.seed = seed_drawn ? drawn_seed() : 0;
    if (!seed_drawn && !parser.seed("--seed", line.seed, &request.seed)) return refused();
    if (parser.given("--svg") && line.svg.empty()) {
        parser.refuse("--svg needs a FILE name");
        return refused();
    }
    request.servers = static_cast<int>(servers);
    request.capacity = static_cast<int>(capacity);
    request.customers = static_cast<uint64_t>(customers);
    request.warm_up = static_cast<uint64_t>(warm_up);
    request.replications = static_cast<int>(replications);

    parse.threads = static_cast<int>(threads);
    parse.csv = line.csv;
    parse.svg = line.svg;
    parse.seed_drawn = seed_drawn;
    return parse;
}

std::string seed_line(const LongRunRequest& request) {
    return "waitline: seed " + std::to_string(request.seed) + "\n";
}

CommandOutput steady_output(const SteadyParse& parse, const LongRunResult& result, bool seed_told) {
    CommandOutput output{EXIT_DONE, steady_text(parse.request, result, parse.csv), {}};
    if (parse.seed_drawn && !seed_told) output.err = seed_line(parse.request);
    if (const std::string warning = settle_warning(parse.request); !warning.empty())
        output.err += refusal_line(warning);
    if (!parse.svg.empty()) {
        if (const std::string error =
                write_svg_file(parse.svg, steady_chart(parse.request, result));
            !error.empty()) {
            output.status = EXIT_BAD_INPUT;
            output.out.clear();
            output.err += error;
        }
    }
    return output;
}

CommandOutput steady_command(const CommandArgs& args, const CommandHooks& hooks) {
    const SteadyParse parse = steady_parse(args);
    if (parse.refusal.status != EXIT_DONE) return parse.refusal;
    std::function<void(double)> progress;
    if (hooks.progress) {
        const auto start = std::chrono::steady_clock::now();
        progress = [&hooks, start](double done) {
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            hooks.progress(done, done > 0 ? elapsed * (1 - done) / done : 0.0);
        };
    }
    // The seed drawn is told before the run, so that a run cut short can be made again.
    const bool seed_told = parse.seed_drawn && hooks.notice;
    if (seed_told) hooks.notice(seed_line(parse.request));
    return steady_output(parse, long_run(parse.request, parse.threads, progress), seed_told);
}

SteadySlices::SteadySlices(const CommandArgs& args) : parse_(steady_parse(args)) {
    if (parse_.refusal.status != EXIT_DONE) return;
    const LongRunRequest& r = parse_.request;
    total_ = static_cast<uint64_t>(r.replications) * (r.customers + r.warm_up);
    current_.emplace(r, 0);
}

double SteadySlices::advance(uint64_t arrivals) {
    while (arrivals > 0 && current_) {
        const uint64_t simulated = current_->advance(arrivals);
        simulated_ += simulated;
        arrivals -= simulated;
        if (!current_->done()) continue;
        results_.push_back(current_->result());
        current_.reset();
        if (static_cast<int>(results_.size()) < parse_.request.replications)
            current_.emplace(parse_.request, static_cast<int>(results_.size()));
    }
    return done() ? 1.0 : static_cast<double>(simulated_) / static_cast<double>(total_);
}

bool SteadySlices::done() const { return !current_; }

CommandOutput SteadySlices::output() const {
    if (parse_.refusal.status != EXIT_DONE) return parse_.refusal;
    return steady_output(parse_, summarise(parse_.request, results_));
}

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
    for (const std::vector<TracePoint>& trace : result.traces) {
        std::vector<ChartPoint> line;
        for (const TracePoint& p : trace)
            line.push_back({static_cast<double>(request.warm_up + p.customers), p.mean_wait});
        chart.replications.push_back(line);
    }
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
