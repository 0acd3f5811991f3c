// Generated exercises.
#include "batch/generate.h"

#include <cmath>
#include <cstdio>

#include "maths/number_text.h"
#include "menu/session.h"
#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

namespace {

constexpr double TIME_UNITS_PER_RATE = 60.0;  // rates are given per 60 time units

constexpr double PAST_ANY_CLOCK = 0x1p62;

// A whole number of ticks, rounded half away from zero, and at least `least`. A value that is
// not finite or past 2^62 (where llround has no answer) is past the clock.
int64_t ticks(double value, int64_t least) {
    if (!std::isfinite(value) || value > PAST_ANY_CLOCK) return INT64_MAX;
    int64_t t = std::llround(value);
    return t < least ? least : t;
}

// Whether the record's run keeps every time within the 16-bit clock.
bool run_fits(const RecordInputs& in) { return model_computation(in.service_model).times_fit(in); }

// A realised figure, to 4 decimals.
std::string fixed_text(double value) { return printed("%.4f", value); }

}  // namespace

int generate_data_set(const GenerateRequest& request) {
    std::mt19937_64 engine(request.seed);
    const double mean_gap = TIME_UNITS_PER_RATE / request.arrival_rate;
    const double mean_service1 = TIME_UNITS_PER_RATE / request.service_rate;
    const double mean_service2 = TIME_UNITS_PER_RATE / request.service_rate_2;
    SimulationRecord& record = program_session().record;
    record = initial_record();
    record.inputs.service_model = request.model;
    record.inputs.population = 0;
    double clock = 0.0;
    int fitting = 0;
    for (int i = 0; i < request.population; i++) {
        clock += exponential_draw(engine, mean_gap);
        // Arrival 0 reads as "not entered", so the first tick is 1; rounding keeps the order.
        const int64_t arrival = ticks(clock, 1);
        const int64_t service1 = ticks(exponential_draw(engine, mean_service1), 1);
        const int64_t service2 = ticks(exponential_draw(engine, mean_service2), 1);
        const bool held = arrival <= INT16_MAX && service1 <= INT16_MAX && service2 <= INT16_MAX;
        record.inputs.arrival_time[i] = static_cast<int16_t>(held ? arrival : INT16_MAX);
        record.inputs.service_svr1[i] = static_cast<int16_t>(held ? service1 : INT16_MAX);
        record.inputs.service_svr2[i] = static_cast<int16_t>(held ? service2 : INT16_MAX);
        record.inputs.population = static_cast<int16_t>(i + 1);
        if (held && fitting == i && run_fits(record.inputs)) fitting = i + 1;
    }
    return fitting;
}

Realised realised_utilisation() {
    Realised r;
    const RecordInputs& in = program_session().record.inputs;
    const double P = in.population;
    if (in.population < 1) return r;
    const ModelComputation& model = model_computation(in.service_model);
    r.stations = model.second_series ? 2 : 1;
    // The two servers in parallel share the arrivals; stations in series each serve them all.
    const int servers = model.servers_per_line;
    r.lambda = TIME_UNITS_PER_RATE * P / in.arrival_time[in.population - 1];
    const int16_t* durations[2] = {in.service_svr1, in.service_svr2};
    for (int station = 0; station < r.stations; station++) {
        int64_t sum = 0;
        for (int i = 0; i < in.population; i++) sum += durations[station][i];
        r.mu[station] = TIME_UNITS_PER_RATE * P / static_cast<double>(sum);
        r.rho[station] = r.lambda / (servers * r.mu[station]);
    }
    return r;
}

double nominal_utilisation(const GenerateRequest& request, int station) {
    const int servers = model_computation(request.model).servers_per_line;
    const double rate = station == 0 ? request.service_rate : request.service_rate_2;
    return request.arrival_rate / (servers * rate);
}

SeedSearch generate_within(GenerateRequest request, double within) {
    for (int tried = 0; tried < MOST_SEEDS_TRIED; tried++, request.seed++) {
        if (generate_data_set(request) < request.population) continue;
        const Realised r = realised_utilisation();
        bool fits = true;
        for (int station = 0; station < r.stations; station++)
            fits =
                fits && std::fabs(r.rho[station] - nominal_utilisation(request, station)) <= within;
        if (fits) return {true, request.seed};
    }
    return {};
}

std::string generate_comment(const GenerateRequest& request, bool seed_drawn,
                             const Realised& realised, double within, uint64_t first_seed) {
    std::string comment = "generated with --model " + std::to_string(request.model) +
                          " --population " + std::to_string(request.population) +
                          " --arrival-rate " + number_text(request.arrival_rate) +
                          " --service-rate " + number_text(request.service_rate) +
                          " --service-rate-2 " + number_text(request.service_rate_2) + " --seed " +
                          std::to_string(request.seed);
    if (within > 0) comment += " --within " + number_text(within);
    if (within > 0 && first_seed != request.seed)
        comment += " (the first of the seeds from " + std::to_string(first_seed) + " to fit)";
    if (seed_drawn)
        comment += within > 0 ? " (the seed to start from was drawn at random)"
                              : " (the seed was drawn at random)";
    auto both = [&](const double values[2]) {
        std::string text = fixed_text(values[0]);
        if (realised.stations == 2) text += " and " + fixed_text(values[1]);
        return text;
    };
    comment += "; realised lambda " + fixed_text(realised.lambda) + ", mu " + both(realised.mu) +
               ", rho " + both(realised.rho);
    return comment;
}

}  // namespace waitline
