// The choice of a run by its request, and the measures they share.
#include "longrun/customer_run.h"

#include <algorithm>

#include "longrun/finite_source_run.h"
#include "longrun/impatient_run.h"
#include "longrun/priority_run.h"

namespace waitline {

std::unique_ptr<CustomerRun> customer_run(const LongRunRequest& request, uint64_t index) {
    switch (run_kind(request)) {
        case RunKind::priority: return std::make_unique<PriorityRun>(request, index);
        case RunKind::impatient: return std::make_unique<ImpatientRun>(request, index);
        case RunKind::finite_source: return std::make_unique<FiniteSourceRun>(request, index);
        case RunKind::plain: break;
    }
    return nullptr;
}

void TimeHeap::place(size_t i, int id) {
    heap_[i] = id;
    at_[static_cast<size_t>(id)] = i;
}

void TimeHeap::up(size_t i) {
    const int id = heap_[i];
    const double t = time_[static_cast<size_t>(id)];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!(t < time_[static_cast<size_t>(heap_[parent])])) break;
        place(i, heap_[parent]);
        i = parent;
    }
    place(i, id);
}

void TimeHeap::down(size_t i) {
    const int id = heap_[i];
    const double t = time_[static_cast<size_t>(id)];
    const size_t size = heap_.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= size) break;
        if (child + 1 < size &&
            time_[static_cast<size_t>(heap_[child + 1])] < time_[static_cast<size_t>(heap_[child])])
            child++;
        if (!(time_[static_cast<size_t>(heap_[child])] < t)) break;
        place(i, heap_[child]);
        i = child;
    }
    place(i, id);
}

void TimeHeap::push(int id, double time) {
    const size_t slot = static_cast<size_t>(id);
    if (slot >= time_.size()) {
        time_.resize(slot + 1);
        at_.resize(slot + 1);
    }
    time_[slot] = time;
    heap_.push_back(id);
    up(heap_.size() - 1);
}

void TimeHeap::change(int id, double time) {
    time_[static_cast<size_t>(id)] = time;
    const size_t i = at_[static_cast<size_t>(id)];
    up(i);
    down(at_[static_cast<size_t>(id)]);
}

void TimeHeap::remove(int id) {
    const size_t i = at_[static_cast<size_t>(id)];
    const int last = heap_.back();
    heap_.pop_back();
    if (last == id) return;
    place(i, last);
    up(i);
    down(at_[static_cast<size_t>(last)]);
}

void set_common_measures(std::array<double, MEASURE_COUNT>& values, const TimeIntegrals& areas,
                         double window, const CustomerTally& tally, int servers) {
    auto set = [&values](Measure m, double value) { values[static_cast<int>(m)] = value; };
    auto per = [](double part, uint64_t whole) {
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

}  // namespace waitline
