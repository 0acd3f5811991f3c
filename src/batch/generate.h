// Generated exercises: a data set drawn at random from a seed, the same on every machine.
// Arrivals are a Poisson process (exponential gaps, accumulated, rounded to whole ticks);
// durations are exponential, rounded, at least 1; or gaps and durations of other distributions
// (DIST) with the same means. Writes the record's inputs.
#pragma once

#include <cstdint>
#include <functional>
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
// the last arrival, mu = 60 P / the sum of a list's P durations, rho = lambda / mu. Where two
// servers share one line (model 3), each serves only some of the customers, and only the
// durations the run deals out to them: there the run is simulated, mu = 60 P / the sum of the
// durations served and rho = lambda / (2 mu), and each server's figures are those of its own
// customers, mu_k = 60 n_k / the sum of its durations served and rho_k = lambda_k / mu_k with
// lambda_k = 60 n_k / the last arrival (rho is the mean of the two). Reads the record.
struct Realised {
    int stations = 1;     // 1, or 2 where a second list of durations is used
    double lambda = 0;    // per 60 time units
    double mu[2] = {};    // of station or server 1 and 2, per 60 time units (NaN: none served)
    double rho[2] = {};   // of station or server 1 and 2
    bool shared = false;  // two servers share the line: the figures below are the ones judged
    double mu_served = 0, rho_served = 0;  // over all the durations served
};
Realised realised_utilisation();
// The utilisation that a request asks for at station or server 0 or 1; where the servers share
// the line, lambda / (mu1 + mu2) at either.
double nominal_utilisation(const GenerateRequest& request, int station);
// Whether a data set realises a utilisation within +-within of the nominal one: at every
// station, or over the durations served where the servers share the line.
bool realised_within(const GenerateRequest& request, const Realised& realised, double within);

// The most seeds --within tries.
constexpr int MOST_SEEDS_TRIED = 10000;

struct SeedSearch {
    bool found = false;
    uint64_t seed = 0;  // the seed that fits, when found
};
// Draws data sets from the request's seed upwards (after the largest seed comes 0) until one
// keeps every time within the clock and realises a utilisation within +-within of the nominal
// (realised_within); at most MOST_SEEDS_TRIED seeds. The record holds the last drawn.
// `tried`, when set, is called after each seed with the seeds tried so far.
SeedSearch generate_within(GenerateRequest request, double within,
                           const std::function<void(int tried)>& tried = {});

// The comment written into a generated file, and the line said on standard error: the request
// (with the seed it used, so the file can be made again) and the realised utilisation. `within`
// is 0 without --within; `first_seed` is the seed --within started from.
std::string generate_comment(const GenerateRequest& request, bool seed_drawn,
                             const Realised& realised, double within = 0, uint64_t first_seed = 0);

}  // namespace waitline
