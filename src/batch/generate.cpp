// Generated exercises.
#include "batch/generate.h"

#include <charconv>
#include <cmath>

#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

namespace {

constexpr double TIME_UNITS_PER_RATE = 60.0;  // rates are given per 60 time units
constexpr double TWO_TO_MINUS_53 = 1.0 / 9007199254740992.0;

// A whole number of ticks, rounded half away from zero, and at least `least`.
int64_t ticks(double value, int64_t least) {
    int64_t t = std::llround(value);
    return t < least ? least : t;
}

// Whether the record's run keeps every time within the 16-bit clock.
bool run_fits() { return model_computation(record.inputs.service_model).times_fit(record.inputs); }

std::string number_text(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

double uniform_draw(std::mt19937_64& engine) {
    return static_cast<double>(engine() >> 11) * TWO_TO_MINUS_53;
}

double exponential_draw(std::mt19937_64& engine, double mean) {
    return -mean * std::log1p(-uniform_draw(engine));
}

int generate_data_set(const GenerateRequest& request) {
    std::mt19937_64 engine(request.seed);
    const double mean_gap = TIME_UNITS_PER_RATE / request.arrival_rate;
    const double mean_service1 = TIME_UNITS_PER_RATE / request.service_rate;
    const double mean_service2 = TIME_UNITS_PER_RATE / request.service_rate_2;
    restore_initial_record();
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
        if (held && fitting == i && run_fits()) fitting = i + 1;
    }
    return fitting;
}

std::string generate_comment(const GenerateRequest& request, bool seed_drawn) {
    std::string comment = "generated with --model " + std::to_string(request.model) +
                          " --population " + std::to_string(request.population) +
                          " --arrival-rate " + number_text(request.arrival_rate) +
                          " --service-rate " + number_text(request.service_rate) +
                          " --service-rate-2 " + number_text(request.service_rate_2) + " --seed " +
                          std::to_string(request.seed);
    if (seed_drawn) comment += " (the seed was drawn at random)";
    return comment;
}

}  // namespace waitline
