// The generator's form: its options, the drawn seed, the check of the clock, the file.
#include "batch/generate_form.h"

#include <random>
#include <sys/stat.h>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/generate.h"
#include "dataset/data_set.h"
#include "maths/random_draws.h"
#include "menu/session.h"
#include "sim/models.h"
#include "sim/record.h"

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
};

bool generate_parse(FormParser& parser, const CommandArgs& args, GenerateParse* parse) {
    if (!parser.parse(args)) return false;
    GenerateRequest& request = parse->request;
    int64_t model = 0, population = 0;
    parse->seed_drawn = !parser.given("--seed");
    request.seed = parse->seed_drawn ? drawn_seed() : 0;
    if (!parser.whole("--model", &model) || !parser.whole("--population", &population) ||
        !parser.real("--arrival-rate", &request.arrival_rate) ||
        !parser.real("--service-rate", &request.service_rate) ||
        !parser.real("--service-rate-2", &request.service_rate_2) ||
        !parser.seed("--seed", &request.seed) || !parser.real("--within", &parse->within))
        return false;
    request.model = static_cast<int16_t>(model);
    request.population = static_cast<int16_t>(population);
    if (!parser.given("--service-rate-2")) request.service_rate_2 = request.service_rate;
    return true;
}

// The seed whose data set is within the share asked for, or the refusal (status 1).
bool find_seed(GenerateRequest* request, double within, const std::string& within_text,
               CommandOutput* refusal) {
    if (!(within > 0)) return true;
    const SeedSearch search = generate_within(*request, within);
    if (!search.found) {
        *refusal = {EXIT_RUN_REFUSED,
                    {},
                    "waitline: none of the " + std::to_string(MOST_SEEDS_TRIED) + " seeds from " +
                        std::to_string(request->seed) + " gives a utilisation within " +
                        within_text +
                        " of the nominal one at every station or server: no file written\n"};
        return false;
    }
    request->seed = search.seed;
    return true;
}

}  // namespace

CommandOutput generate_command(const CommandArgs& args) {
    FormParser parser("--generate");
    GenerateParse parse;
    if (!generate_parse(parser, args, &parse)) return parser.refusal();
    GenerateRequest& request = parse.request;
    const std::string& file = parser.file();

    const bool to_output = file == STANDARD_FILE;
    struct stat existing;
    if (!to_output && !parser.on("--force") && lstat(file.c_str(), &existing) == 0)
        return refused(file + ": exists already: give --force to write over it");

    const uint64_t first_seed = request.seed;
    if (CommandOutput refusal;
        !find_seed(&request, parse.within, parser.text("--within"), &refusal))
        return refusal;
    const int fitting = generate_data_set(request);
    if (fitting < request.population)
        return refused(
            "times would pass 32767 with a population of " + std::to_string(request.population) +
            " (seed " + std::to_string(request.seed) + "): " +
            (fitting > 0 ? "the largest population that fits is " + std::to_string(fitting)
                         : "no population fits (populations run from 1 to " +
                               std::to_string(MAX_POPULATION) + ")"));
    const std::string comment = generate_comment(request, parse.seed_drawn, realised_utilisation(),
                                                 parse.within, first_seed);
    const std::string said = "waitline: " + comment + "\n";
    const RecordInputs& inputs = program_session().record.inputs;
    if (to_output) return {EXIT_DONE, data_set_to_toml(inputs, comment), said};
    std::string error;
    if (!data_set_save(file, inputs, &error, comment)) return refused(error);
    return {EXIT_DONE, {}, said};
}

}  // namespace waitline
