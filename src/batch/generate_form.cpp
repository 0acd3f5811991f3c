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

constexpr const char* RATE_UNIT = " (per 60 time units, with a decimal point)";

struct GenerateLine {
    std::string file, model, population, arrival_rate, service_rate, service_rate_2, seed, within;
    bool force = false;
};

CommandOutput refused(const std::string& message) {
    return {EXIT_BAD_INPUT, {}, refusal_line(message)};
}

}  // namespace

CommandOutput generate_command(const CommandArgs& args) {
    FormParser parser("--generate");
    GenerateLine line;
    parser.file(&line.file);
    parser.value("--model", &line.model);
    parser.value("--population", &line.population);
    parser.value("--arrival-rate", &line.arrival_rate);
    parser.value("--service-rate", &line.service_rate);
    parser.value("--service-rate-2", &line.service_rate_2);
    parser.value("--seed", &line.seed);
    parser.value("--within", &line.within);
    parser.flag("--force", &line.force);
    if (!parser.parse(args)) return parser.refusal();
    for (const char* needed : {"--model", "--population", "--arrival-rate", "--service-rate"})
        if (!parser.given(needed)) {
            parser.refuse_shape(std::string("--generate needs ") + needed);
            return parser.refusal();
        }

    GenerateRequest request{};
    int64_t model = 0, population = 0;
    const bool seed_drawn = !parser.given("--seed");
    request.seed = seed_drawn ? drawn_seed() : 0;
    if (!parser.whole("--model", line.model, model_number(FIRST_MODEL), model_number(LAST_MODEL),
                      &model) ||
        !parser.whole("--population", line.population, 1, MAX_POPULATION, &population) ||
        !parser.positive("--arrival-rate", line.arrival_rate, RATE_UNIT, &request.arrival_rate) ||
        !parser.positive("--service-rate", line.service_rate, RATE_UNIT, &request.service_rate) ||
        (parser.given("--service-rate-2") &&
         !parser.positive("--service-rate-2", line.service_rate_2, RATE_UNIT,
                          &request.service_rate_2)) ||
        (!seed_drawn && !parser.seed("--seed", line.seed, &request.seed)))
        return parser.refusal();
    double within = 0;
    if (parser.given("--within")) {
        const std::string range = " and below 1 (a share of the utilisation)";
        if (!parser.positive("--within", line.within, range.c_str(), &within))
            return parser.refusal();
        if (within >= 1) {
            parser.refuse("--within must be a number above 0" + range + ", not \"" + line.within +
                          "\"");
            return parser.refusal();
        }
    }
    request.model = static_cast<int16_t>(model);
    request.population = static_cast<int16_t>(population);
    if (!parser.given("--service-rate-2")) request.service_rate_2 = request.service_rate;

    const bool to_output = line.file == STANDARD_FILE;
    struct stat existing;
    if (!to_output && !line.force && lstat(line.file.c_str(), &existing) == 0)
        return refused(line.file + ": exists already: give --force to write over it");

    const uint64_t first_seed = request.seed;
    if (within > 0) {
        const SeedSearch search = generate_within(request, within);
        if (!search.found)
            return {EXIT_RUN_REFUSED,
                    {},
                    "waitline: none of the " + std::to_string(MOST_SEEDS_TRIED) + " seeds from " +
                        std::to_string(first_seed) + " gives a utilisation within " + line.within +
                        " of the nominal one at every station or server: no file "
                        "written\n"};
        request.seed = search.seed;
    }
    const int fitting = generate_data_set(request);
    if (fitting < request.population)
        return refused(
            "times would pass 32767 with a population of " + std::to_string(request.population) +
            " (seed " + std::to_string(request.seed) + "): " +
            (fitting > 0 ? "the largest population that fits is " + std::to_string(fitting)
                         : "no population fits (populations run from 1 to " +
                               std::to_string(MAX_POPULATION) + ")"));
    const std::string comment =
        generate_comment(request, seed_drawn, realised_utilisation(), within, first_seed);
    const std::string said = "waitline: " + comment + "\n";
    const RecordInputs& inputs = program_session().record.inputs;
    if (to_output) return {EXIT_DONE, data_set_to_toml(inputs, comment), said};
    std::string error;
    if (!data_set_save(line.file, inputs, &error, comment)) return refused(error);
    return {EXIT_DONE, {}, said};
}

}  // namespace waitline
