// Generated exercises: a data set drawn at random from a seed, the same on every machine.
// Arrivals are a Poisson process (exponential gaps, accumulated, rounded to whole ticks);
// durations are exponential, rounded, at least 1; or gaps and durations of other distributions
// (DIST) with the same means. Writes the record's inputs.
#pragma once

#include <cstdint>
#include <string>

#include "maths/distribution.h"
#include "maths/random_draws.h"

namespace waitline {

struct GenerateRequest {
    int16_t model;          // 1 to 3
    int16_t population;     // 1 to 30
    double arrival_rate;    // arrivals per 60 time units
    double service_rate;    // services per 60 time units at station or server 1
    double service_rate_2;  // the same at station or server 2
    uint64_t seed;
    // The distributions of the gaps and of the durations at station or server 1 and 2, each
    // with the mean of its rate; exponential (the inverse transform, as always) unless given.
    Distribution arrivals{}, service{}, service2{};
};

// Puts the drawn data set into the record: the model, the population, the demonstration's
// speed, and per customer in turn its gap, its station-1 and its station-2 duration (so the
// first customers are the same whatever the population). Returns the largest population whose
// run keeps every time within 32767: the request's own when all of it fits.
int generate_data_set(const GenerateRequest& request);

// The utilisation the record's data set realises, as the reports measure it: lambda = 60 P /
// the last arrival, mu = 60 P / the sum of a list's P durations, rho = lambda / (s mu) with
// s = 2 for the two servers in parallel. Reads the record.
struct Realised {
    int stations = 1;    // 1, or 2 where a second list of durations is used
    double lambda = 0;   // per 60 time units
    double mu[2] = {};   // of station or server 1 and 2, per 60 time units
    double rho[2] = {};  // of station or server 1 and 2
};
Realised realised_utilisation();
// The utilisation that a request asks for at station or server 0 or 1.
double nominal_utilisation(const GenerateRequest& request, int station);

// The most seeds --within tries.
constexpr int MOST_SEEDS_TRIED = 10000;

struct SeedSearch {
    bool found = false;
    uint64_t seed = 0;  // the seed that fits, when found
};
// Draws data sets from the request's seed upwards (after the largest seed comes 0) until one
// keeps every time within the clock and realises a utilisation within +-within of the nominal
// at every station or server; at most MOST_SEEDS_TRIED seeds. The record holds the last drawn.
SeedSearch generate_within(GenerateRequest request, double within);

// The comment written into a generated file, and the line said on standard error: the request
// (with the seed it used, so the file can be made again) and the realised utilisation. `within`
// is 0 without --within; `first_seed` is the seed --within started from.
std::string generate_comment(const GenerateRequest& request, bool seed_drawn,
                             const Realised& realised, double within = 0, uint64_t first_seed = 0);

}  // namespace waitline
