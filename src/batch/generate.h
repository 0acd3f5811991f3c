// Generated exercises: a data set drawn at random from a seed, the same on every machine.
// Arrivals are a Poisson process (exponential gaps, accumulated, rounded to whole ticks);
// durations are exponential, rounded, at least 1. Writes the record's inputs.
#pragma once

#include <cstdint>
#include <string>

#include "maths/random_draws.h"

namespace waitline {

struct GenerateRequest {
    int16_t model;          // 1 to 3
    int16_t population;     // 1 to 30
    double arrival_rate;    // arrivals per 60 time units
    double service_rate;    // services per 60 time units at station or server 1
    double service_rate_2;  // the same at station or server 2
    uint64_t seed;
};

// Puts the drawn data set into the record: the model, the population, the demonstration's
// speed, and per customer in turn its gap, its station-1 and its station-2 duration (so the
// first customers are the same whatever the population). Returns the largest population whose
// run keeps every time within 32767: the request's own when all of it fits.
int generate_data_set(const GenerateRequest& request);

// The comment written into a generated file: the request, so the file can be made again.
std::string generate_comment(const GenerateRequest& request, bool seed_drawn);

}  // namespace waitline
