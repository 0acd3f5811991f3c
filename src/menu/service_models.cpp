// The table of the service models.
#include "menu/service_models.h"

#include "anim/animate_parallel.h"
#include "anim/animate_single.h"
#include "console/console.h"
#include "menu/begin_simulation.h"
#include "menu/main_screen.h"
#include "report/report_parallel.h"
#include "report/report_series.h"
#include "report/report_single.h"
#include "sim/record.h"

namespace waitline {

// clang-format off
const ServiceModel SERVICE_MODELS[SERVICE_MODEL_COUNT] = {
    {Model::single,   "(1) Single server \x04 single stage", nullptr,
     animate_single,   report_single},
    {Model::series,   "(2) Multiple servers in series",      draw_series_station,
     animate_series,   report_series},
    {Model::parallel, "(3) Multiple servers in parallel",    draw_parallel_station,
     animate_parallel, report_parallel},
};
// clang-format on

const ServiceModel* find_service_model(int number) {
    for (const ServiceModel& row : SERVICE_MODELS)
        if (model_number(row.model) == number) return &row;
    return nullptr;
}

const ServiceModel& current_service_model() {
    const ServiceModel* row = find_service_model(record.inputs.service_model);
    return row != nullptr ? *row : SERVICE_MODELS[0];
}

void draw_model_station() {
    const ServiceModel& model = current_service_model();
    if (model.draw_station != nullptr) model.draw_station();
}

void simulate_and_animate(const ServiceModel& model) {
    if (!simulate_run(model.model)) return;
    model.animate();
    con_notice("The simulation has ended.");
}

}  // namespace waitline
