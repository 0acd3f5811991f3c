// Long runs: customers a second of the engine against a bare loop doing the same sums (two
// exponential draws from the long runs' generator, xoshiro256++ with the ziggurat, Lindley's
// recursion, the sums of the waits, the services and the gaps, the share who wait), on one
// thread for M/M/1 and M/M/10, and 8 long replications on 1 and 8 threads; and the servers'
// line, sorted against a heap, by the number of servers. The engine should reach half the bare
// loop for M/M/1 (the goal: all of it), a fifth of it for M/M/10, and 6 times its one-thread
// speed on 8 free cores. Networks: station visits a second of a run of ten stations on one
// thread (at least a fifth of the bare loop's customers a second), and the mean value analysis of
// 100 stations and 10,000 customers (under a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "longrun/long_run.h"
#include "longrun/network_run.h"
#include "longrun/output_analysis.h"
#include "longrun/server_line.h"
#include "maths/distribution.h"
#include "maths/random_draws.h"

using namespace waitline;

namespace {

constexpr uint64_t CUSTOMERS = 2000000;
// Customers of each replication where threads are compared: long enough (about 0.1 s each) that
// starting the threads and waiting for the last to finish are a small part of the time.
constexpr uint64_t THREADED_CUSTOMERS = 20000000;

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

// The draws alone, per draw.
void BM_ExponentialDraws(benchmark::State& state) {
    LongRunEngine engine = long_run_engine(1, 0);
    for (auto _ : state) {
        double sum = 0;
        for (uint64_t i = 0; i < CUSTOMERS; i++) sum += exponential_draw(engine, 1.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_ExponentialDraws)->Unit(benchmark::kMillisecond);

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

void run_replication(benchmark::State& state, const LongRunRequest& request) {
    for (auto _ : state) {
        Replication replication(request, 0);
        replication.advance(CUSTOMERS);
        benchmark::DoNotOptimize(replication.result());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CUSTOMERS));
}

// One replication of M/M/1 at rho 0.9 (the first of a run: its trace is kept too).
void BM_LongRun_MM1_OneThread(benchmark::State& state) {
    run_replication(state, request_of(Model::single, 0.9, 1, 2));
}
BENCHMARK(BM_LongRun_MM1_OneThread)->Unit(benchmark::kMillisecond);

// M/M/s at rho 0.9 by the number of servers.
void BM_LongRun_MMs_OneThread(benchmark::State& state) {
    const int servers = static_cast<int>(state.range(0));
    run_replication(state, request_of(Model::parallel, 0.9 * servers, servers, 2));
}
BENCHMARK(BM_LongRun_MMs_OneThread)
    ->Arg(10)
    ->Arg(64)
    ->Arg(65)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

// M/G/1 at rho 0.9 by the service's distribution (Poisson arrivals).
const char* const SERVICE_FAMILIES[] = {
    "exponential",   "deterministic",      "erlang:2",    "erlang:4",
    "erlang:3",      "erlang:8",           "gamma:0.5",   "gamma:2",
    "lognormal:0.5", "hyperexponential:2", "uniform:0.5",
};
void BM_LongRun_MG1_OneThread(benchmark::State& state) {
    const char* service = SERVICE_FAMILIES[state.range(0)];
    state.SetLabel(service);
    LongRunRequest request = request_of(Model::single, 0.9, 1, 2);
    request.service = read_distribution(service, "--service").distribution;
    run_replication(state, request);
}
BENCHMARK(BM_LongRun_MG1_OneThread)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// 8 replications of M/M/1 at rho 0.9 on 1 and on 8 threads (wall-clock time).
void BM_LongRun_8Replications(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    request.customers = THREADED_CUSTOMERS;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(long_run(request, threads));
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(THREADED_CUSTOMERS));
}
BENCHMARK(BM_LongRun_8Replications)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The output analysis. The warm-up chosen by MSER-5 should add at most one run of the first
// customers it looks at (here 1,000,000 of each replication's 2,000,000): the time of
// BM_MserWarmUp_8Replications less that of the same run with its warm-up given
// (BM_MserWarmUp_GivenWarmUp), or that of the choice alone (BM_MserWarmUp_ChoiceAlone), against
// that of the first customers alone (BM_MserWarmUp_FirstCustomers); each on 1 and on 8 threads.
// A run to a precision adds its rounds' waits for one another: compare with a run of the
// replications it reached (both said in the counters). Batch means run one long replication:
// compare with BM_LongRun_MM1_OneThread and the bare loop.
uint64_t mser_warm_up_of(const LongRunRequest& request, int threads) {
    return mser5_warm_up(mean_waits_from_start(request, threads));
}

void BM_MserWarmUp_8Replications(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LongRunRequest run = request;
        run.warm_up = mser_warm_up_of(request, threads);
        benchmark::DoNotOptimize(long_run(run, threads));
    }
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_MserWarmUp_8Replications)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The choice alone: the waits from the start and MSER-5 over them.
void BM_MserWarmUp_ChoiceAlone(benchmark::State& state) {
    const LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(mser_warm_up_of(request, threads));
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(MSER_MOST_CUSTOMERS));
}
BENCHMARK(BM_MserWarmUp_ChoiceAlone)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MserWarmUp_GivenWarmUp(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    const int threads = static_cast<int>(state.range(0));
    request.warm_up = mser_warm_up_of(request, threads);
    for (auto _ : state) benchmark::DoNotOptimize(long_run(request, threads));
    state.counters["warm_up"] = static_cast<double>(request.warm_up);
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(CUSTOMERS));
}
BENCHMARK(BM_MserWarmUp_GivenWarmUp)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MserWarmUp_FirstCustomers(benchmark::State& state) {
    LongRunRequest request = request_of(Model::single, 0.9, 1, 8);
    request.customers = MSER_MOST_CUSTOMERS;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(long_run(request, threads));
    state.SetItemsProcessed(state.iterations() * 8 * static_cast<int64_t>(MSER_MOST_CUSTOMERS));
}
BENCHMARK(BM_MserWarmUp_FirstCustomers)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
// The servers' line alone: a customer at each server in turn as an M/M/s queue at rho 0.9 feeds
// it (the departure is the smallest time plus a service), sorted and as a heap.
template <void (*replace)(double*, size_t, double)> void BM_ServerLine(benchmark::State& state) {
    const size_t servers = static_cast<size_t>(state.range(0));
    LongRunEngine engine = long_run_engine(1, 0);
    std::vector<double> times(servers, 0.0);
    double clock = 0;
    const double mean_gap = 1.0 / (0.9 * static_cast<double>(servers));
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            const double departure = std::max(clock, times[0]) + exponential_draw(engine, 1.0);
            replace(times.data(), servers, departure);
            clock += exponential_draw(engine, mean_gap);
        }
        benchmark::DoNotOptimize(times.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ServerLine<sorted_replace_smallest>)->RangeMultiplier(2)->Range(2, 256);
BENCHMARK(BM_ServerLine<heap_replace_smallest>)->RangeMultiplier(2)->Range(2, 256);
// Ten single-server stations in a ring at rho 0.8: each sends every customer on to the next,
// and the last sends one in ten back to the first and the others out.
Network ten_stations() {
    Network network;
    for (int i = 0; i < 10; i++) {
        NetworkStation s;
        s.name = "s" + std::to_string(i);
        s.mu = 1;
        s.arrivals = i == 0 ? 0.72 : 0;
        if (i < 9)
            s.routes = {{i + 1, 1.0}};
        else
            s.routes = {{0, 0.1}};
        network.stations.push_back(s);
    }
    return network;
}

void BM_NetworkRun_TenStations_OneThread(benchmark::State& state) {
    NetworkRunRequest request;
    request.network = ten_stations();
    request.customers = CUSTOMERS / 10;  // each makes about 11 visits
    request.warm_up = 0;
    request.replications = 2;
    request.seed = 1;
    uint64_t visits = 0;
    for (auto _ : state) {
        NetworkReplication replication(request, 0);
        replication.advance(request.customers);
        benchmark::DoNotOptimize(replication.result());
        visits += replication.visits();
    }
    state.SetItemsProcessed(static_cast<int64_t>(visits));
}
BENCHMARK(BM_NetworkRun_TenStations_OneThread)->Unit(benchmark::kMillisecond);

// 100 stations in a ring of visits, every fourth of three servers and every tenth a delay.
void BM_MeanValueAnalysis_100Stations_10000Customers(benchmark::State& state) {
    Network network;
    network.population = MOST_NETWORK_POPULATION;
    for (int i = 0; i < 100; i++) {
        NetworkStation s;
        s.name = "s" + std::to_string(i);
        s.mu = 1 + i % 7;
        s.servers = i % 4 == 0 ? 3 : 1;
        s.delay = i % 10 == 9;
        s.routes = {{(i + 1) % 100, 0.5}, {(i + 37) % 100, 0.5}};
        network.stations.push_back(s);
    }
    for (auto _ : state) benchmark::DoNotOptimize(closed_network_figures(network));
}
BENCHMARK(BM_MeanValueAnalysis_100Stations_10000Customers)->Unit(benchmark::kMillisecond);

// The heavy cases: the same ring with every station of the same many servers (the argument).
void BM_MeanValueAnalysis_100Stations_10000Customers_AllOfServers(benchmark::State& state) {
    Network network;
    network.population = MOST_NETWORK_POPULATION;
    for (int i = 0; i < 100; i++) {
        NetworkStation s;
        s.name = "s" + std::to_string(i);
        s.mu = 1 + i % 7;
        s.servers = static_cast<int>(state.range(0));
        s.routes = {{(i + 1) % 100, 0.5}, {(i + 37) % 100, 0.5}};
        network.stations.push_back(s);
    }
    for (auto _ : state) benchmark::DoNotOptimize(closed_network_figures(network));
}
BENCHMARK(BM_MeanValueAnalysis_100Stations_10000Customers_AllOfServers)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
