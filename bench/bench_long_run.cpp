// Long runs: customers a second of the engine against a bare loop doing the same sums (two
// exponential draws from std::mt19937_64, Lindley's recursion, the sums of Wq, Ws, the waits
// and the busy time), on one thread for M/M/1 and M/M/10, and 8 replications on 1 and 8
// threads. The engine should reach half the bare loop for M/M/1, a quarter for M/M/10, and 4
// times its one-thread speed on 8 free cores.
#include <benchmark/benchmark.h>

#include <random>

#include "longrun/long_run.h"
#include "longrun/output_analysis.h"
#include "maths/random_draws.h"

using namespace waitline;

namespace {

constexpr uint64_t CUSTOMERS = 2000000;

void BM_BareLindleyLoop(benchmark::State& state) {
    std::mt19937_64 engine(1);
    const double mean_gap = 1 / 0.9, mean_service = 1.0;
    for (auto _ : state) {
        double wait = 0, sum_wait = 0, sum_time = 0, busy = 0;
        uint64_t waited = 0;
        for (uint64_t i = 0; i < CUSTOMERS; i++) {
            const double service = exponential_draw(engine, mean_service);
            const double gap = exponential_draw(engine, mean_gap);
            sum_wait += wait;
            sum_time += wait + service;
            waited += wait > 0;
            busy += service;
            wait = std::max(0.0, wait + service - gap);
        }
        benchmark::DoNotOptimize(sum_wait + sum_time + busy + static_cast<double>(waited));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_BareLindleyLoop)->Unit(benchmark::kMillisecond);

LongRunRequest request_of(Model model, double lambda, int servers, int replications) {
    LongRunRequest request;
    request.model = model;
    request.lambda = lambda;
    request.mu = request.mu2 = 1.0;
    request.servers = servers;
    request.customers = CUSTOMERS;
    request.warm_up = 0;
    request.replications = replications;
    request.seed = 1;
    return request;
}

// One replication of M/M/1 at rho 0.9 (the first of a run: its trace is kept too).
void BM_LongRun_MM1_OneThread(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::single, 0.9, 1, 2);
    for (auto _ : state) {
        Replication replication(request, 0);
        replication.advance(CUSTOMERS);
        benchmark::DoNotOptimize(replication.result());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_LongRun_MM1_OneThread)->Unit(benchmark::kMillisecond);

void BM_LongRun_MM10_OneThread(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::parallel, 9.0, 10, 2);
    for (auto _ : state) {
        Replication replication(request, 0);
        replication.advance(CUSTOMERS);
        benchmark::DoNotOptimize(replication.result());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_LongRun_MM10_OneThread)->Unit(benchmark::kMillisecond);

// 8 replications of M/M/1 at rho 0.9 on 1 and on 8 threads (wall-clock time).
void BM_LongRun_8Replications(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(long_run(request, threads));
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_LongRun_8Replications)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The output analysis. The warm-up chosen by MSER-5 adds one run of the first customers (here
// all 2,000,000 are past its 1,000,000, so it adds half a run): compare with
// BM_LongRun_8Replications/1. A run to a precision adds its rounds' waits for one another:
// compare with a run of the replications it reached (both said in the counters). Batch means
// run one long replication: compare with BM_LongRun_MM1_OneThread and the bare loop.
void BM_MserWarmUp_8Replications(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    for (auto _ : state) {
        LongRunRequest run = request;
        run.warm_up = mser5_warm_up(mean_waits_from_start(request, 1));
        benchmark::DoNotOptimize(long_run(run, 1));
    }
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_MserWarmUp_8Replications)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ToPrecision(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 4);
    request.customers = 100000;
    request.warm_up = 10000;
    const int threads = static_cast<int>(state.range(0));
    int reached = 0;
    for (auto _ : state) {
        const PrecisionRun run = long_run_to_precision(request, 0.01, MOST_REPLICATIONS, threads);
        reached = run.replications;
        benchmark::DoNotOptimize(run);
    }
    state.counters["replications"] = reached;
}
BENCHMARK(BM_ToPrecision)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same run as BM_ToPrecision reaches, given its count at once.
void BM_ToPrecisionsCountAtOnce(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 4);
    request.customers = 100000;
    request.warm_up = 10000;
    request.replications = long_run_to_precision(request, 0.01, MOST_REPLICATIONS, 8).replications;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(long_run(request, threads));
    state.counters["replications"] = request.replications;
}
BENCHMARK(BM_ToPrecisionsCountAtOnce)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BatchMeans_MM1(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 2);
    for (auto _ : state) benchmark::DoNotOptimize(long_run_in_batches(request, 100));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_BatchMeans_MM1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
