// Generated exercises.
#include "batch/generate.h"

#include <cmath>
#include <cstdio>

#include "maths/number_text.h"
#include "menu/session.h"
#include "sim/models.h"
#include "sim/record.h"
#include "sim/timetable.h"

namespace waitline {

namespace {

constexpr double TIME_UNITS_PER_RATE = 60.0;  // rates are given per 60 time units

// 2^62 is below the largest int64_t, about 2^63, so a value that passes the test in ticks() can be
// rounded without overflow.
constexpr double PAST_ANY_CLOCK = 0x1p62;

// A whole number of ticks, rounded half away from zero, and at least `least`. A value that is
// not finite or past 2^62 (where llround has no answer) is past the clock.
int64_t ticks(double value, int64_t least) {
    // INT64_MAX is far above 32767, so the caller's comparison with INT16_MAX marks such a time as
    // not held, with no separate error path.
    if (!std::isfinite(value) || value > PAST_ANY_CLOCK) return INT64_MAX;
    int64_t t = std::llround(value);
    // With `least` 1, a value of 0.3 rounds to 0 and is raised to 1, while 2.5 gives 3.
    return t < least ? least : t;
}

// Whether the record's run keeps every time within the 16-bit clock.
bool run_fits(const RecordInputs& in) { return model_computation(in.service_model).times_fit(in); }

// A realised figure, to 4 decimals.
std::string fixed_text(double value) { return printed("%.4f", value); }

// The figures of two servers that share the line, from the durations the run serves.
Realised realised_served(Realised r, double last_arrival) {
    r.shared = true;
    const SimulationRecord& record = program_session().record;
    // Which server takes which customer is known only after the run, so the lists of durations
    // cannot simply be summed as they are for separate stations.
    const RunResult run = run_timetable_of(record);
    double sums[2] = {0, 0}, served[2] = {0, 0};
    if (run.ran())
        for (const Visit& v : run.timetable.visits)
            if (v.place >= 1 && v.place <= 2) {
                // Places are 1 and 2, hence the shift by one. The sum uses the time from begin to
                // end, so waiting is left out.
                sums[v.place - 1] += v.end - v.begin;
                served[v.place - 1]++;
            }
    for (int k = 0; k < 2; k++) {
        // If server 1 serves 4 customers in 20 time units, mu is 60 * 4 / 20 = 12; with the last
        // arrival at 40, rho is 20 / 40 = 0.5. A server that served nobody gets NaN, since there
        // is no duration to average.
        r.mu[k] = served[k] > 0 ? TIME_UNITS_PER_RATE * served[k] / sums[k] : NAN;
        r.rho[k] = sums[k] / last_arrival;  // lambda_k / mu_k
    }
    const double P = record.inputs.population;
    // With sums of 20 and 10 over 6 customers and the last arrival at 40, mu is 60 * 6 / 30 = 12,
    // lambda is 9 and rho is 9 / 24 = 0.375, the mean of 0.5 and 0.25.
    r.mu_served = TIME_UNITS_PER_RATE * P / (sums[0] + sums[1]);
    r.rho_served = r.lambda / (2 * r.mu_served);
    return r;
}

}  // namespace

int generate_data_set(const GenerateRequest& request) {
    // One engine feeds all three draws in a fixed order, so the seed settles the whole data set.
    // Changing the order of the draws, or adding one, would change what each seed gives.
    std::mt19937_64 engine(request.seed);
    // The draws take a mean time, the inverse of a rate: 12 arrivals per 60 time units make a mean
    // gap of 5.
    const TimeDraw gap(request.arrivals, TIME_UNITS_PER_RATE / request.arrival_rate);
    const TimeDraw duration1(request.service, TIME_UNITS_PER_RATE / request.service_rate);
    const TimeDraw duration2(request.service2, TIME_UNITS_PER_RATE / request.service_rate_2);
    SimulationRecord& record = program_session().record;
    // The whole record is replaced, so nothing of an earlier data set is left beyond the new
    // population.
    record = initial_record();
    record.inputs.service_model = request.model;
    record.inputs.population = 0;
    double clock = 0.0;
    int fitting = 0;
    for (int i = 0; i < request.population; i++) {
        // The clock stays unrounded and only its readings are rounded, so rounding errors do not
        // pile up: three gaps of 1.4 give arrivals 1, 3 and 4, where rounding each gap first would
        // give 1, 2 and 3.
        clock += gap(engine);
        // Arrival 0 reads as "not entered", so the first tick is 1; rounding keeps the order.
        const int64_t arrival = ticks(clock, 1);
        const int64_t service1 = ticks(duration1(engine), 1);
        // Drawn for a model without a second series too. The engine thus moves on by the same
        // draws for each customer, and a seed gives the same arrivals and first durations whatever
        // the model.
        const int64_t service2 = ticks(duration2(engine), 1);
        // Tested before the narrowing casts: a time above 32767 would not fit int16_t, so one
        // value out of range puts INT16_MAX in all three entries and ends the count of fitting
        // customers.
        const bool held = arrival <= INT16_MAX && service1 <= INT16_MAX && service2 <= INT16_MAX;
        record.inputs.arrival_time[i] = static_cast<int16_t>(held ? arrival : INT16_MAX);
        record.inputs.service_svr1[i] = static_cast<int16_t>(held ? service1 : INT16_MAX);
        record.inputs.service_svr2[i] = static_cast<int16_t>(held ? service2 : INT16_MAX);
        // Raised one customer at a time, and before the test below, because run_fits judges the
        // record as a data set of that size.
        record.inputs.population = static_cast<int16_t>(i + 1);
        // The count grows only while each smaller population has fitted. If the fifth customer (i
        // = 4) fails, `fitting` stays 4 and no later customer can raise it, though the rest are
        // still drawn and stored.
        if (held && fitting == i && run_fits(record.inputs)) fitting = i + 1;
    }
    return fitting;
}

Realised realised_utilisation() {
    Realised r;
    const RecordInputs& in = program_session().record.inputs;
    const double P = in.population;
    // An empty data set returns the default figures; going on would read the arrival at index -1.
    if (in.population < 1) return r;
    const ModelComputation& model = model_computation(in.service_model);
    r.stations = model.second_series ? 2 : 1;
    // The last entry serves as the length of the arrival period, which relies on arrivals being in
    // order, as generate_data_set leaves them.
    const double last_arrival = in.arrival_time[in.population - 1];
    r.lambda = TIME_UNITS_PER_RATE * P / last_arrival;
    // lambda and the number of stations are already set at this point and are carried over in the
    // copy that realised_served fills.
    if (model.servers_per_line > 1) return realised_served(r, last_arrival);
    const int16_t* durations[2] = {in.service_svr1, in.service_svr2};
    for (int station = 0; station < r.stations; station++) {
        int64_t sum = 0;
        for (int i = 0; i < in.population; i++) sum += durations[station][i];
        // P cancels out of rho, which comes to the sum of durations over the last arrival: a sum
        // of 30 with the last arrival at 40 gives 0.75.
        r.mu[station] = TIME_UNITS_PER_RATE * P / static_cast<double>(sum);
        r.rho[station] = r.lambda / r.mu[station];
    }
    return r;
}

double nominal_utilisation(const GenerateRequest& request, int station) {
    // 12 arrivals against service rates of 8 and 8 give 12 / 16 = 0.75. Each server's own rate
    // would give 1.5, so the shared line needs the sum.
    if (model_computation(request.model).servers_per_line > 1)
        return request.arrival_rate / (request.service_rate + request.service_rate_2);
    const double rate = station == 0 ? request.service_rate : request.service_rate_2;
    return request.arrival_rate / rate;
}

bool realised_within(const GenerateRequest& request, const Realised& r, double within) {
    // The bound is inclusive. Station 0 stands for both here, since nominal_utilisation ignores
    // the station when the line is shared.
    if (r.shared) return std::fabs(r.rho_served - nominal_utilisation(request, 0)) <= within;
    bool fits = true;
    for (int station = 0; station < r.stations; station++)
        fits = fits && std::fabs(r.rho[station] - nominal_utilisation(request, station)) <= within;
    return fits;
}

SeedSearch generate_within(GenerateRequest request, double within,
                           const std::function<void(int tried)>& tried) {
    // `request` is a copy, so advancing its seed does not touch the caller's. The seed is
    // unsigned, so stepping past the largest value is well defined.
    for (int count = 1; count <= MOST_SEEDS_TRIED; count++, request.seed++) {
        // The left side must run first: it writes the record that realised_utilisation then reads.
        // A data set that passes the clock stops the test there and is not measured.
        const bool fits = generate_data_set(request) == request.population &&
                          realised_within(request, realised_utilisation(), within);
        if (tried) tried(count);
        // The seed is returned without drawing again, so on success the record holds the data set
        // that fitted.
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
    // At this point request.seed is the seed that was found, so the note appears only when the
    // search moved on from where it began.
    if (within > 0 && first_seed != request.seed)
        comment += " (the first of the seeds from " + std::to_string(first_seed) + " to fit)";
    if (seed_drawn)
        comment += within > 0 ? " (the seed to start from was drawn at random)"
                              : " (the seed was drawn at random)";
    auto both = [&](const double values[2]) {
        std::string text = fixed_text(values[0]);
        // A second figure is added only for two stations, so the text reads "0.7500" or "0.7500
        // and 0.6000".
        if (realised.stations == 2) text += " and " + fixed_text(values[1]);
        return text;
    };
    // other distributions than the exponential are named, as the options that give them
    const bool second = model_computation(request.model).second_series;
    // One distribution that is not exponential brings the others into the comment as well. The
    // second list counts only where the model uses it, though the request holds a distribution for
    // it in each case.
    if (!is_exponential(request.arrivals) || !is_exponential(request.service) ||
        (second && !is_exponential(request.service2))) {
        comment += " --arrivals " + distribution_text(request.arrivals) + " --service " +
                   distribution_text(request.service);
        if (second) comment += " --service-2 " + distribution_text(request.service2);
    }
    if (realised.shared)
        comment += "; realised over the durations served: lambda " + fixed_text(realised.lambda) +
                   ", mu " + fixed_text(realised.mu_served) + ", rho " +
                   fixed_text(realised.rho_served);
    else
        comment += "; realised lambda " + fixed_text(realised.lambda) + ", mu " +
                   both(realised.mu) + ", rho " + both(realised.rho);
    return comment;
}

}  // namespace waitline
