// Long runs: customers a second of the engine against a bare loop doing the same sums (two
// exponential draws from std::mt19937_64, Lindley's recursion, the sums of Wq, Ws, the waits
// and the busy time), on one thread for M/M/1 and M/M/10, and 8 replications on 1 and 8
// threads. The engine should reach half the bare loop for M/M/1, a quarter for M/M/10, and 4
// times its one-thread speed on 8 free cores. Networks: station visits a second of a run of ten
// stations on one thread (at least a fifth of the bare loop's customers a second), and the
// mean value analysis of 100 stations and 10,000 customers (under a second).
#include <benchmark/benchmark.h>

#include <random>

#include "longrun/long_run.h"
#include "longrun/network_run.h"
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

}  // namespace

BENCHMARK_MAIN();
