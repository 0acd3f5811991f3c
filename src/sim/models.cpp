// The table of the service models' computations.
#include "sim/models.h"

#include "sim/parallel.h"
#include "sim/single_series.h"
#include "sim/timetable.h"

namespace waitline {

// clang-format off
const ModelComputation MODEL_COMPUTATIONS[MODEL_COUNT] = {
    {Model::single,   "one server",              1, false, 1, "station", true,
     "service time of customer %d at station %d is negative (%d)",
     single_times_fit,   compute_single,   single_visits},
    {Model::series,   "two stations in series",  2, true,  1, "station", true,
     "service time of customer %d at station %d is negative (%d)",
     series_times_fit,   compute_series,   series_visits},
    {Model::parallel, "two servers in parallel", 1, true,  2, "server",  false,
     "service time #%d of server %d is negative (%d)",
     parallel_times_fit, compute_parallel, parallel_visits},
};
// clang-format on

const ModelComputation* find_model(int number) {
    // The match is on each row's own model number, not its position, so the order of the rows does
    // not matter here. The pointer returned leads into the constant table.
    for (const ModelComputation& row : MODEL_COMPUTATIONS)
        if (model_number(row.model) == number) return &row;
    return nullptr;
}

const ModelComputation& model_computation(Model model) {
    // The number is an int16_t, so this call picks the overload below; passing the Model itself
    // would call this function again without end.
    return model_computation(model_number(model));
}

const ModelComputation& model_computation(int16_t service_model) {
    const ModelComputation* row = find_model(service_model);
    // A value such as 0 or 4 gets the one-server row, so a caller that must notice an unknown
    // number needs find_model and its nullptr.
    return row != nullptr ? *row : MODEL_COMPUTATIONS[0];
}

}  // namespace waitline
