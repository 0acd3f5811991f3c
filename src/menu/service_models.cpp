// The table of the service models.
#include "menu/service_models.h"

#include "anim/animate_parallel.h"
#include "anim/animate_single.h"
#include "menu/main_screen.h"
#include "report/report_parallel.h"
#include "report/report_series.h"
#include "report/report_single.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "sim/single_series.h"

namespace waitline {

// clang-format off
const ServiceModel SERVICE_MODELS[SERVICE_MODEL_COUNT] = {
    {1, "(1) Single server \x04 single stage", nullptr,               false,
     simulate_single,   single_times_fit,   animate_single,   report_single},
    {2, "(2) Multiple servers in series",      draw_series_station,   true,
     simulate_series,   series_times_fit,   animate_series,   report_series},
    {3, "(3) Multiple servers in parallel",    draw_parallel_station, true,
     simulate_parallel, parallel_times_fit, animate_parallel, report_parallel},
};
// clang-format on

const ServiceModel* find_service_model(int number) {
    for (const ServiceModel& model : SERVICE_MODELS)
        if (model.number == number) return &model;
    return nullptr;
}

const ServiceModel& current_service_model() {
    const ServiceModel* model = find_service_model(record.inputs.service_model);
    return model != nullptr ? *model : SERVICE_MODELS[0];
}

void draw_model_station() {
    const ServiceModel& model = current_service_model();
    if (model.draw_station != nullptr) model.draw_station();
}

void simulate_and_animate(const ServiceModel& model) {
    if (model.simulate()) model.animate();
}

}  // namespace waitline
