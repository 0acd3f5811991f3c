// The generator's form: its options, the drawn seed, the check of the clock, the file.
#include "batch/generate_form.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <sys/stat.h>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/generate.h"
#include "batch/json_output.h"
#include "dataset/data_set.h"
#include "dataset/data_set_file.h"
#include "figures/run_figures.h"
#include "maths/distribution.h"
#include "maths/number_text.h"
#include "maths/random_draws.h"
#include "menu/session.h"
#include "sim/models.h"
#include "sim/record.h"
#include "sim/timetable.h"

namespace waitline {

namespace {

CommandOutput refused(const std::string& message) {
    return {EXIT_BAD_INPUT, {}, refusal_line(message)};
}

// A --generate command line read: the data set it asks for, or its refusal.
struct GenerateParse {
    GenerateRequest request{};
    bool seed_drawn = false;
    double within = 0;  // 0: any seed
    int count = 0;      // --count: the data sets of a class set; 0: one FILE
    std::string key;    // --key: the class set's answer key; empty: none
    bool json = false;
    Json inputs;  // every option, as given or by default (for --json)
};

// Turns the options into a request, filling in the defaults that depend on other options. False
// means that the refusal is in the parser, and `parse` may then be partly filled.
bool generate_parse(FormParser& parser, const CommandArgs& args, GenerateParse* parse) {
    if (!parser.parse(args)) return false;
    GenerateRequest& request = parse->request;
    int64_t model = 0, population = 0, count = 0;
    // Whether the seed was drawn is remembered apart from its value, because the comment in the
    // file tells the two cases apart.
    parse->seed_drawn = !parser.given("--seed");
    request.seed = parse->seed_drawn ? drawn_seed() : 0;
    if (!parser.whole("--model", &model) || !parser.whole("--population", &population) ||
        !parser.real("--arrival-rate", &request.arrival_rate) ||
        !parser.real("--service-rate", &request.service_rate) ||
        !parser.real("--service-rate-2", &request.service_rate_2) ||
        !parser.seed("--seed", &request.seed) || !parser.real("--within", &parse->within) ||
        !parser.whole("--count", &count))
        return false;
    request.model = static_cast<int16_t>(model);
    request.population = static_cast<int16_t>(population);
    // The second rate follows the first unless given, so it can be set only after both have been
    // read.
    if (!parser.given("--service-rate-2")) request.service_rate_2 = request.service_rate;
    // Each option is paired with the field that it fills. A distribution is stored only after it
    // has been read and has passed drawn_refusal; an option not given leaves the default,
    // exponential.
    for (auto [option, distribution] :
         {std::pair{"--arrivals", &request.arrivals}, std::pair{"--service", &request.service},
          std::pair{"--service-2", &request.service2}}) {
        if (!parser.given(option)) continue;
        const DistributionReading reading = read_distribution(parser.text(option), option);
        if (!reading.ok) return parser.refuse(reading.refusal);
        if (const std::string refusal =
                drawn_refusal(reading.distribution, parser.text(option), option);
            !refusal.empty())
            return parser.refuse(refusal);
        *distribution = reading.distribution;
    }
    // Needs the model, so it comes after the options are read. The option is refused rather than
    // ignored when the model has no second series.
    if (parser.given("--service-2") && !model_computation(request.model).second_series)
        return parser.refuse("--service-2 goes with --model 2 or 3 (a second series of durations)");
    // Must follow the loop above, which may have changed request.service; copied earlier, the
    // second series would miss the distribution given with --service.
    if (!parser.given("--service-2")) request.service2 = request.service;
    parse->count = static_cast<int>(count);
    parse->key = parser.text("--key");
    parse->json = parser.on("--json");
    if (parser.given("--key") && !parser.given("--count"))
        return parser.refuse("--key goes with --count");
    if (parse->count > 0 && parser.file() == STANDARD_FILE)
        return parser.refuse("--count writes numbered files: PREFIX cannot be -");
    // The three entries set here replace what json_inputs took from the options with the values in
    // use: the second rate and distribution may come from the first, and the seed may have been
    // drawn.
    if (parse->json) {
        parse->inputs = json_inputs(parser, GENERATE_OPTIONS);
        parse->inputs["service_rate_2"] = request.service_rate_2;
        parse->inputs["service_2"] = distribution_text(request.service2);
        parse->inputs["seed"] = request.seed;
    }
    return true;
}

// The file of data set k (1 to count) of a class set: PREFIX-k.toml, k as wide as count.
std::string numbered_file(const std::string& prefix, int k, int count) {
    std::string number = std::to_string(k);
    // Data set 7 of 120 becomes PREFIX-007.toml, so names sort in number order. k must not exceed
    // count, or the unsigned subtraction could wrap round.
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    return prefix + "-" + number + ".toml";
}

// The realised figures as the key and --json carry them, unrounded.
std::vector<std::pair<std::string, double>> realised_columns(const Realised& r) {
    // The order here must match the columns that class_key_header names, since the rows of the key
    // are written from this list without their names.
    std::vector<std::pair<std::string, double>> columns = {{"lambda_hat", r.lambda}};
    if (r.stations == 2)
        columns.insert(columns.end(), {{"mu_hat1", r.mu[0]},
                                       {"mu_hat2", r.mu[1]},
                                       {"rho_hat1", r.rho[0]},
                                       {"rho_hat2", r.rho[1]}});
    else
        columns.insert(columns.end(), {{"mu_hat", r.mu[0]}, {"rho_hat", r.rho[0]}});
    return columns;
}

std::string key_number(double value) {
    // 17 significant digits are enough to read back the same double. A value that is not finite,
    // such as the NaN of a server that served nobody, becomes an empty cell.
    return std::isfinite(value) ? printed("%.17g", value) : std::string();
}

// The line said on standard error for a data set written: the comment, or with --json the
// request, the seed and the realised figures as one line of JSON.
std::string said_line(const GenerateParse& parse, const std::string& file,
                      const GenerateRequest& request, const Realised& realised,
                      const std::string& comment) {
    if (!parse.json) return "waitline: " + comment + "\n";
    Json document = json_head("generate");
    document["file"] = file;
    document["inputs"] = parse.inputs;
    document["seed"] = request.seed;
    for (const auto& [name, value] : realised_columns(realised))
        document[name] = json_number(value);
    // These two come on top of the figures per server written above; the answer key has only the
    // latter.
    if (realised.shared) {  // the figures --within judges: over all the durations served
        document["mu_hat"] = json_number(realised.mu_served);
        document["rho_hat"] = json_number(realised.rho_served);
    }
    return json_text(document, true);
}

}  // namespace

std::string class_key_header(int16_t model) {
    std::string header = "file,seed,lambda_hat,";
    header += model_computation(model).second_series ? "mu_hat1,mu_hat2,rho_hat1,rho_hat2"
                                                     : "mu_hat,rho_hat";
    // An empty timetable is enough here because only the names are used. The rows take their
    // values from run_figures on a real run, so for a given model it must list the same measures
    // in the same order.
    for (const RunMeasure& m : run_figures({static_cast<Model>(model), {}})) header += "," + m.name;
    return header + "\n";
}

// Names and checks the files first, then draws, writes and reports one data set at a time, and
// writes the answer key last. The data set passes through the session's record, so each step of
// the loop must finish with it before the next draw replaces it.
CommandOutput generate_command(const CommandArgs& args, const CommandHooks& hooks) {
    FormParser parser("--generate");
    GenerateParse parse;
    if (!generate_parse(parser, args, &parse)) return parser.refusal();
    const GenerateRequest& asked = parse.request;
    const std::string& file = parser.file();
    const bool class_set = parse.count > 0;
    // Without --count the same loop runs once, on FILE itself.
    const int count = class_set ? parse.count : 1;

    // Every file is checked before any is written.
    std::vector<std::string> files;
    for (int k = 1; k <= count; k++)
        files.push_back(class_set ? numbered_file(file, k, count) : file);
    std::vector<std::string> checked = files;
    // The key is checked with the data sets, so an existing key file stops the command before the
    // first of them is written.
    if (!parse.key.empty()) checked.push_back(parse.key);
    for (const std::string& path : checked) {
        struct stat existing;
        // lstat also finds a symbolic link whose target is missing, so such a name counts as
        // existing. Standard output is left out, as there is nothing to write over.
        if (path != STANDARD_FILE && !parser.on("--force") && lstat(path.c_str(), &existing) == 0)
            return refused(path + ": exists already: give --force to write over it");
    }

    const auto start = std::chrono::steady_clock::now();
    CommandOutput output{EXIT_DONE, {}, {}};
    // A failure part-way keeps the files written and writes no key; it names its file.
    auto failed = [&](int status, const std::string& name, const std::string& message) {
        output.status = status;
        // Only `out` is cleared: `err` keeps the lines about files already written and the failure
        // is added after them.
        output.out.clear();
        output.err += class_set ? refusal_line(name + ": " + message +
                                               "; the files before it are kept, and no key "
                                               "is written")
                                : refusal_line(message);
        return output;
    };
    std::string key = class_key_header(asked.model);
    // Carried from one data set to the next: if a search starts at 5 and finds 8, the next starts
    // at 9, so a class set does not use the same seed twice in a row.
    uint64_t seed = asked.seed;
    for (int k = 0; k < count; k++) {
        GenerateRequest request = asked;
        request.seed = seed;
        const uint64_t first_seed = seed;
        if (parse.within > 0) {
            std::function<void(int)> tried;
            // Without a progress hook `tried` stays empty, and generate_within skips the call.
            if (hooks.progress)
                tried = [&](int seeds) {
                    // Each data set counts as an equal share, filled by the seeds tried. In the
                    // second of 4 (k = 1), after 5000 of 10000 seeds, done is 1.5 / 4 = 0.375;
                    // after 3 seconds the time left is estimated as 3 * 0.625 / 0.375 = 5 seconds.
                    // A search that ends early makes the value jump forward.
                    const double done = (k + double(seeds) / MOST_SEEDS_TRIED) / count;
                    const double elapsed =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count();
                    hooks.progress(done, done > 0 ? elapsed * (1 - done) / done : 0.0);
                };
            const SeedSearch search = generate_within(request, parse.within, tried);
            if (!search.found)
                return failed(EXIT_RUN_REFUSED, files[k],
                              "none of the " + std::to_string(MOST_SEEDS_TRIED) + " seeds from " +
                                  std::to_string(first_seed) + " gives a utilisation within " +
                                  parser.text("--within") + " of the nominal one " +
                                  (model_computation(request.model).servers_per_line > 1
                                       ? "over the durations the servers serve"
                                       : "at every station") +
                                  (class_set ? "" : ": no file written"));
            // The search worked on its own copy of the request, so the seed it found has to be
            // brought back here.
            request.seed = search.seed;
        }
        // After a search this draws the same data set again from the found seed. Without --within
        // it is the first draw, so both ways reach the clock test below with the record filled.
        const int fitting = generate_data_set(request);
        // Can hold only without --within, since a search accepts a seed only when the whole
        // population fits.
        if (fitting < request.population)
            return failed(
                EXIT_BAD_INPUT, files[k],
                "times would pass 32767 with a population of " +
                    std::to_string(request.population) + " (seed " + std::to_string(request.seed) +
                    "): " +
                    (fitting > 0 ? "the largest population that fits is " + std::to_string(fitting)
                                 : "no population fits (populations run from 1 to " +
                                       std::to_string(MAX_POPULATION) + ")"));
        const Realised realised = realised_utilisation();
        // Only the first data set can be said to have a drawn seed; the later ones follow on from
        // it.
        const std::string comment = generate_comment(request, parse.seed_drawn && k == 0, realised,
                                                     parse.within, first_seed);
        // A reference into the session's record, which still holds the data set drawn above.
        const RecordInputs& inputs = program_session().record.inputs;
        if (files[k] == STANDARD_FILE) {
            output.out = data_set_to_toml(inputs, comment);
        } else if (std::string error; !data_set_save(files[k], inputs, &error, comment)) {
            return failed(EXIT_BAD_INPUT, files[k], error);
        }
        // Said only after the file has been written, so a data set whose write failed gets the
        // refusal and no such line.
        output.err += said_line(parse, files[k], request, realised, comment);
        if (!parse.key.empty()) {
            key += files[k] + "," + std::to_string(request.seed);
            for (const auto& column : realised_columns(realised))
                key += "," + key_number(column.second);
            const RunResult run = run_timetable_of(program_session().record);
            // An undefined measure still adds its comma, so the later cells stay under their
            // headings.
            for (const RunMeasure& m : run_figures(run.timetable))
                key += "," + (m.defined ? key_number(m.value) : std::string());
            key += "\n";
        }
        seed = request.seed + 1;
    }
    // Written after the loop, so the key exists only when the data sets are complete. If this
    // write fails, the data sets stay and the status reports the failure.
    if (!parse.key.empty())
        if (std::string error; !write_file_atomically(parse.key, key, nullptr, &error))
            return failed(EXIT_BAD_INPUT, parse.key, error);
    return output;
}

}  // namespace waitline
