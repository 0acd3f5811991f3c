// The long runs of priority classes (event by event), impatient customers and a finite
// population (customer by customer), customers a second against the bare M/M/1 loop (two
// exponential draws from the long runs' generator, Lindley's recursion and its sums): each
// should reach a quarter of the bare loop. Impatient customers behind lines of about 10^3, 10^4
// and 10^5 show that a customer's cost does not grow with the line; with a capacity of 10^3 the
// count of those present costs at most the log of it (a heap of those who leave out of order).
#include <benchmark/benchmark.h>

#include "longrun/long_run.h"
#include "maths/random_draws.h"

using namespace waitline;

namespace {

constexpr uint64_t CUSTOMERS = 2000000;

// The bare loop of bench_long_run: the long runs' generator and its ziggurat.
void BM_BareLindleyLoop(benchmark::State& state) {
    LongRunEngine engine = long_run_engine(1, 0);
    const double mean_gap = 1 / 0.9, mean_service = 1.0;
    for (auto _ : state) {
        double wait = 0, sum_wait = 0, sum_service = 0, sum_gaps = 0, idle = 0;
        uint64_t waited = 0;
        for (uint64_t i = 0; i < CUSTOMERS; i++) {
            const double service = exponential_draw(engine, mean_service);
            const double gap = exponential_draw(engine, mean_gap);
            sum_wait += wait;
            waited += wait > 0;
            sum_service += service;
            sum_gaps += gap;
            const double next = wait + service - gap;
            idle += std::max(0.0, -next);
            wait = std::max(0.0, next);
        }
        benchmark::DoNotOptimize(sum_wait + sum_service + sum_gaps + idle +
                                 static_cast<double>(waited));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_BareLindleyLoop)->Unit(benchmark::kMillisecond);

LongRunRequest request_of(double lambda, int servers) {
    LongRunRequest request;
    request.model = servers > 1 ? Model::parallel : Model::single;
    request.lambda = lambda;
    request.mu = 1.0;
    request.servers = servers;
    request.customers = CUSTOMERS;
    request.warm_up = 0;
    request.replications = 2;
    request.seed = 1;
    return request;
}

void run_one(benchmark::State& state, const LongRunRequest& request) {
    for (auto _ : state) {
        Replication replication(request, 0);
        replication.advance(CUSTOMERS);
        benchmark::DoNotOptimize(replication.result());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}

// Two classes at rho 0.9 on one server, and three on four servers.
void BM_Priority_MM1_TwoClasses(benchmark::State& state) {
    LongRunRequest request = request_of(0.9, 1);
    request.class_lambdas = {0.4, 0.5};
    request.class_mus = {1, 1};
    request.preemption = state.range(0) ? Preemption::resume : Preemption::none;
    run_one(state, request);
}
BENCHMARK(BM_Priority_MM1_TwoClasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Priority_MM4_ThreeClasses(benchmark::State& state) {
    LongRunRequest request = request_of(3.6, 4);
    request.class_lambdas = {1, 1.3, 1.3};
    request.class_mus = {1, 1, 1};
    request.preemption = state.range(0) ? Preemption::resume : Preemption::none;
    run_one(state, request);
}
BENCHMARK(BM_Priority_MM4_ThreeClasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Impatient customers at rho 0.9 with a mean patience of 10 services.
void BM_Impatient_MM1(benchmark::State& state) {
    LongRunRequest request = request_of(0.9, 1);
    request.abandonment = 0.1;
    run_one(state, request);
}
BENCHMARK(BM_Impatient_MM1)->Unit(benchmark::kMillisecond);

// Twice the arrivals one server takes: the line settles near (lambda - mu) / theta, here
// about 10^3, 10^4 and 10^5 waiting.
void BM_Impatient_LongLine(benchmark::State& state) {
    LongRunRequest request = request_of(2, 1);
    request.abandonment = 1.0 / static_cast<double>(state.range(0));
    request.warm_up = static_cast<uint64_t>(state.range(0)) * 10;
    Replication replication(request, 0);
    replication.advance(request.warm_up);  // the line built up before the timing
    for (auto _ : state) {
        replication.advance(CUSTOMERS / 4);
        benchmark::DoNotOptimize(replication.remaining());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS / 4));
}
BENCHMARK(BM_Impatient_LongLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// A capacity of 1000 that the impatient fill: twice the arrivals one server takes, a mean
// patience of 10^4 services.
void BM_Impatient_Capacity(benchmark::State& state) {
    LongRunRequest request = request_of(2, 1);
    request.abandonment = 1e-4;
    request.capacity = 1000;
    run_one(state, request);
}
BENCHMARK(BM_Impatient_Capacity)->Unit(benchmark::kMillisecond);

// A population of 100 and of 10,000 at a busy share near 0.9.
void BM_FiniteSource(benchmark::State& state) {
    const int population = static_cast<int>(state.range(0));
    LongRunRequest request = request_of(0.9 / population, 1);
    request.population = population;
    run_one(state, request);
}
BENCHMARK(BM_FiniteSource)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
