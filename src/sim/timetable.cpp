// The timetable of a run.
#include "sim/timetable.h"

#include "sim/parallel.h"

namespace waitline {

namespace {

// One visit per customer at station 1, and (`stations` 2) one more at station 2.
void add_station_visits(const SimulationRecord& r, std::vector<Visit>& visits, int stations) {
    for (int i = 0; i < customers_taking_part(r); i++) {
        visits.push_back(
            {i + 1, 1, r.inputs.arrival_time[i], r.station1.svr1_begin[i], r.station1.svr1_end[i]});
        if (stations == 2)
            visits.push_back({i + 1, 2, r.station2.svr2_arrival[i], r.station2.svr2_begin[i],
                              r.station2.svr2_end[i]});
    }
}

}  // namespace

void single_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    add_station_visits(r, visits, 1);
}

void series_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    add_station_visits(r, visits, 2);
}

// Each server takes its customers in their order, so a customer's service is its server's next.
void parallel_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    int16_t server_of[MAX_POPULATION] = {};
    parallel_servers_of_customers(server_of, r.inputs);
    int next[PARALLEL_SERVER_COUNT] = {0, 0};  // the next service of servers 1 and 2
    for (int i = 0; i < customers_taking_part(r); i++) {
        const int s = server_of[i] == 2 ? 1 : 0;
        const ParallelServerTimes server = parallel_server(r, s);
        const int k = next[s]++;
        visits.push_back({i + 1, s + 1, r.parallel.arrival_mom[i], server.begin[k], server.end[k]});
    }
}

RunResult run_timetable_of(const SimulationRecord& r) {
    const ModelComputation& model = model_computation(r.inputs.service_model);
    RunResult run{check_run(model.model, r.inputs), {model.model, {}}};
    if (!run.ran()) return run;
    SimulationRecord copy = r;
    compute_timetables(model.model, copy);
    model.visits(copy, run.timetable.visits);
    return run;
}

}  // namespace waitline
