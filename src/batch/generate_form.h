// --generate FILE: a generated exercise written as a data-set file ("-": to standard output).
// Reads its command line; uses the record to make the data set.
#pragma once

#include <cstdint>

#include "batch/command.h"
#include "batch/option_table.h"

namespace waitline {

// The rates of an exercise, per 60 time units.
inline constexpr const char* GENERATE_RATE_UNIT = "per 60 time units, with a decimal point";
inline constexpr OptionRange ABOVE_ZERO = {"0", "", true};
inline constexpr OptionRange ANY_SEED = {"0", "18446744073709551615"};

inline constexpr OptionRow GENERATE_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data set's file", "", true},
    {"--model", OptionKind::whole, "M", {"1", "3"}, "", "the service model", "", true},
    {"--population", OptionKind::whole, "P", {"1", "30"}, "", "the customers", "", true},
    {"--arrival-rate", OptionKind::real, "A", ABOVE_ZERO, "", "the arrival rate",
     GENERATE_RATE_UNIT, true},
    {"--service-rate", OptionKind::real, "S", ABOVE_ZERO, "", "the service rate",
     GENERATE_RATE_UNIT, true, true},
    {"--service-rate-2", OptionKind::real, "S2", ABOVE_ZERO, "S",
     "the service rate of the second station or server", GENERATE_RATE_UNIT},
    {"--arrivals",
     OptionKind::text,
     "DIST",
     {},
     "exponential",
     "the distribution of the gaps between arrivals"},
    {"--service",
     OptionKind::text,
     "DIST",
     {},
     "exponential",
     "the distribution of the durations",
     "",
     false,
     true},
    {"--service-2",
     OptionKind::text,
     "DIST",
     {},
     "--service",
     "the distribution of the second station's or server's durations"},
    {"--seed", OptionKind::seed, "N", ANY_SEED, "drawn at random", "the seed of the draws"},
    {"--within", OptionKind::real, "D", {"0", "1", true, true}, "", "a share of the utilisation"},
    {"--force", OptionKind::flag, "", {}, "", "an existing FILE is replaced", "", false, true},
    {"--count", OptionKind::whole, "N", {"1", "1000"}, "", "the data sets of a class set"},
    {"--key", OptionKind::path, "FILE.csv", {}, "", "the file of the class set's answer key"},
    {"--json", OptionKind::flag, "", {}, "", "says the data set on standard error as JSON"},
};

// The header of a class set's key: "file,seed,lambda_hat,mu_hat,rho_hat," (with two stations or
// servers mu_hat1,mu_hat2,rho_hat1,rho_hat2) and --figures' measures of the model, in their
// order.
std::string class_key_header(int16_t model);

// --generate FILE, or --generate PREFIX --count N [--key FILE.csv]: PREFIX-1.toml ... (numbered
// to the width of N). `hooks.progress` hears of a long search for a seed (--within).
CommandOutput generate_command(const CommandArgs& args, const CommandHooks& hooks);

}  // namespace waitline
