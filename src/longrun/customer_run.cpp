// The choice of a run by its request, and the measures they share.
#include "longrun/customer_run.h"

#include <algorithm>

#include "longrun/finite_source_run.h"
#include "longrun/impatient_run.h"
#include "longrun/priority_run.h"

namespace waitline {

// The caller owns the run it gets. A plain request leaves the switch and gets null, so the pointer
// must be tested before use.
std::unique_ptr<CustomerRun> customer_run(const LongRunRequest& request, uint64_t index) {
    switch (run_kind(request)) {
        case RunKind::priority: return std::make_unique<PriorityRun>(request, index);
        case RunKind::impatient: return std::make_unique<ImpatientRun>(request, index);
        case RunKind::finite_source: return std::make_unique<FiniteSourceRun>(request, index);
        case RunKind::plain: break;
    }
    return nullptr;
}

// Writes ten entries of `values`, each at its Measure's index, and leaves any others as they were.
void set_common_measures(std::array<double, MEASURE_COUNT>& values, const TimeIntegrals& areas,
                         double window, const CustomerTally& tally, int servers) {
    auto set = [&values](Measure m, double value) { values[static_cast<int>(m)] = value; };
    auto per = [](double part, uint64_t whole) {
        // A count of 0 divides as 1, so a tally still at zero gives 0 / 1 = 0 and not NaN.
        return part / static_cast<double>(std::max<uint64_t>(whole, 1));
    };
    const double time = window > 0 ? window : 1.0;
    set(Measure::Ls, areas.present / time);
    set(Measure::Lq, areas.waiting / time);
    set(Measure::rho, std::clamp(areas.busy / (servers * time), 0.0, 1.0));
    set(Measure::P0, std::clamp(areas.empty / time, 0.0, 1.0));
    set(Measure::Ws, per(tally.sojourn, tally.settled));
    set(Measure::Wq, per(tally.wait, tally.settled));
    set(Measure::Pw, per(static_cast<double>(tally.waited), tally.admitted));
    set(Measure::Pa, per(static_cast<double>(tally.abandoned), tally.admitted));
    set(Measure::Pb, per(static_cast<double>(tally.lost), tally.arrived));
    set(Measure::lambda_eff, static_cast<double>(tally.admitted) / time);
}

// `areas` is a copy, so the corrections to busy and present below never reach the caller's running
// integrals.
void set_recursion_measures(std::array<double, MEASURE_COUNT>& values, TimeIntegrals areas,
                            const std::vector<double>& free_at, double clock, double count_start,
                            const CustomerTally& tally) {
    // Floating-point sums depend on their order; sorting a copy makes the result the same however
    // the servers are arranged.
    std::vector<double> sorted = free_at;  // summed in order, whichever form the line has
    std::sort(sorted.begin(), sorted.end());
    // Takes out work beyond the clock: at clock 100, servers free at 98 and 103 take off 0 and 3.
    for (double free : sorted) areas.busy -= std::max(0.0, free - clock);
    areas.present = areas.waiting + tally.sojourn - tally.wait;  // the waits and the services
    // The server count is the size of `free_at`, which must therefore hold one entry per server,
    // idle ones included.
    set_common_measures(values, areas, clock - count_start, tally,
                        static_cast<int>(free_at.size()));
}

// The same quotient as Measure::Wq, but from the tally alone, without a window or time integrals.
double mean_wait_of(const CustomerTally& tally) {
    return tally.settled > 0 ? tally.wait / static_cast<double>(tally.settled) : 0.0;
}

}  // namespace waitline
