// The table of the service models.
#include "menu/service_models.h"

#include "anim/animate_parallel.h"
#include "anim/animate_single.h"
#include "console/console.h"
#include "menu/begin_simulation.h"
#include "menu/main_screen.h"
#include "menu/session.h"
#include "report/report_parallel.h"
#include "report/report_series.h"
#include "report/report_single.h"
#include "sim/parallel.h"
#include "sim/record.h"

namespace waitline {

namespace {

// The replays and reports only read the record. The working copies of the parallel model's
// durations are refilled from the entered ones after its replay and before its report (whose
// tests of the durations read them).
void replay_single(SimulationRecord& r) { animate_single(r); }
void replay_series(SimulationRecord& r) { animate_series(r); }
void replay_parallel(SimulationRecord& r) {
    animate_parallel(r);
    refill_working_durations(r);
}
void reports_single(SimulationRecord& r) { report_single(r); }
void reports_series(SimulationRecord& r) { report_series(r); }
void reports_parallel(SimulationRecord& r) {
    refill_working_durations(r);
    report_parallel(r);
}

}  // namespace

// clang-format off
const ServiceModel SERVICE_MODELS[SERVICE_MODEL_COUNT] = {
    {Model::single,   "(1) Single server \x04 single stage", nullptr,
     replay_single,   reports_single},
    {Model::series,   "(2) Multiple servers in series",      draw_series_station,
     replay_series,   reports_series},
    {Model::parallel, "(3) Multiple servers in parallel",    draw_parallel_station,
     replay_parallel, reports_parallel},
};
// clang-format on

const ServiceModel* find_service_model(int number) {
    // The match is on each row's own number, not its position, so a lookup does not depend on the
    // order of the rows.
    for (const ServiceModel& row : SERVICE_MODELS)
        if (model_number(row.model) == number) return &row;
    return nullptr;
}

const ServiceModel& current_service_model() {
    const ServiceModel* row = find_service_model(program_session().record.inputs.service_model);
    return row != nullptr ? *row : SERVICE_MODELS[0];
}

void draw_model_station() {
    const ServiceModel& model = current_service_model();
    // The single-server row holds nullptr here, and a call through it would be undefined
    // behaviour.
    if (model.draw_station != nullptr) model.draw_station();
}

void simulate_and_animate(const ServiceModel& model, SimulationRecord& r) {
    if (!simulate_run(model.model, r)) return;
    model.animate(r);
    con_notice("The simulation has ended.");
}

}  // namespace waitline
