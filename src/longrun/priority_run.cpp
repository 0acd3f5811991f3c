// The priority run, event by event: the next event is the earlier of the next arrival and the
// servers' next departure (a departure first where they fall together).
#include "longrun/priority_run.h"

#include <bit>
#include <cmath>
#include <limits>

namespace waitline {

namespace {
// Infinity stands for no departure due, so the comparison of a departure with the next arrival
// picks the arrival without a separate test for idle servers.
constexpr double NEVER = std::numeric_limits<double>::infinity();
}

// Sets up an empty system with its first arrival already drawn, so a run can start by comparing
// that arrival with the next departure. The servers and class rates fixed here also decide which
// of the three loops run uses, and each loop keeps its state in different members.
PriorityRun::PriorityRun(const LongRunRequest& request, uint64_t index)
    : engine_(long_run_engine(request.seed, index)),
      preemptive_(request.preemption == Preemption::resume),
      servers_count_(std::max(request.servers, 1)),
      class_count_(static_cast<int>(request.class_lambdas.size())),
      servers_(static_cast<size_t>(servers_count_)), ends_(servers_count_) {
    // The classes' Poisson arrivals are drawn as one stream at the total rate, and draw_class then
    // gives each arrival its class. With rates 1 and 3 the mean gap is 0.25, the cumulative shares
    // are 0.25 and 1, and the first bound is 2^62.
    double total = 0;
    for (double lambda : request.class_lambdas) total += lambda;
    mean_gap_ = 1 / total;
    double share = 0;
    for (int k = 0; k < class_count_; k++) {
        Class c;
        c.mean_service = 1 / request.class_mus[static_cast<size_t>(k)];
        classes_.push_back(std::move(c));
        share += request.class_lambdas[static_cast<size_t>(k)] / total;
        // 2^64 times the share, short of 2^64 (the last bound is never used)
        const double bound = std::ldexp(std::min(share, 1.0), 64);
        // A share of 1 gives 2^64, which does not fit in 64 bits, and converting it would be
        // undefined; hence the cap.
        bounds_[static_cast<size_t>(k)] =
            bound >= 0x1p64 ? UINT64_MAX : static_cast<uint64_t>(bound);
    }
    // Pushed in descending order, so that server 0 is at the back and is taken first.
    for (int s = servers_count_ - 1; s >= 0; s--) free_.push_back(s);
    next_arrival_ = exponential_draw(engine_, mean_gap_);
    const auto& mus = request.class_mus;
    // With one service rate for all classes, the time left of a service does not depend on its
    // class or on how long it has lasted. The departures of all the servers can then be drawn as
    // one, and any customer in service is equally likely to be the one leaving.
    memoryless_ = servers_count_ > 1 &&
                  std::all_of(mus.begin(), mus.end(), [&mus](double mu) { return mu == mus[0]; });
    next_departure_ = NEVER;
    if (memoryless_) {
        in_service_.resize(static_cast<size_t>(servers_count_));
        // Indexed by the number of busy servers; entry 0 stays infinite.
        mean_departure_.assign(static_cast<size_t>(servers_count_) + 1, NEVER);
        shrink_.assign(static_cast<size_t>(servers_count_) + 1, 0.0);
        for (int busy = 1; busy <= servers_count_; busy++) {
            mean_departure_[static_cast<size_t>(busy)] = 1 / (busy * mus[0]);
            // Multiplying the time left to the next departure by busy / (busy + 1) turns an
            // exponential time at rate busy * mu into one at (busy + 1) * mu. With 1 busy the
            // factor is 1/2, and the mean falls from 1 / mu to 1 / (2 mu).
            shrink_[static_cast<size_t>(busy)] = busy / (busy + 1.0);
        }
    }
}

// Simulates exactly this many further arrivals and stops right after the last, so clock_ is then
// that arrival's time. Departures due later stay pending for the next call, which carries on from
// the stored state.
void PriorityRun::run(uint64_t arrivals) {
    if (servers_count_ == 1)
        run_one_server(arrivals);
    else if (memoryless_)
        run_memoryless(arrivals);
    else
        run_servers(arrivals);
}

// The bounds never decrease, so the number of them at or below the draw is the class. With a first
// bound of 2^62, a draw of 2^62 - 1 gives class 0 and 2^62 gives class 1. A draw is used up even
// when there is a single class.
inline int PriorityRun::draw_class(LongRunEngine& engine) const {
    const uint64_t draw = engine();
    int k = 0;
    for (int j = 0; j + 1 < class_count_; j++) k += draw >= bounds_[static_cast<size_t>(j)];
    return k;
}

// Tallies a customer leaving at t. Its wait is its sojourn less its service, so time spent waiting
// again after an interruption is included: arriving at 2, needing 1 and leaving at 5, it waited 2.
inline void PriorityRun::settle(Class& c, const Server& s, double t) {
    // Strictly later: start_count sets count_start_ to the time of the last arrival, and that
    // customer belongs to those already present.
    if (s.job.arrival > count_start_) {
        const double sojourn = t - s.job.arrival;
        c.sojourn += sojourn;
        c.wait += sojourn - s.job.service;
        c.settled++;
    } else {
        // Someone present when the count began adds only the time since then, and is left out of
        // the averages per customer. With the count from 10, a service begun at 8 and ending at 12
        // adds 2 to both sums.
        c.early_present += t - count_start_;
        c.early_busy += t - std::max(s.started, count_start_);
    }
}

// Banks the stretch of service that ends at t, because started is overwritten when the customer
// resumes. With the count from 10, a stretch from 8 to 12 adds 2 here; resumed at 15 and finished
// at 16, it gets 1 more from settle.
inline void PriorityRun::interrupt(const Server& s, double t) {
    // a customer counted has its whole service tallied when it leaves
    if (s.job.arrival <= count_start_)
        classes_[static_cast<size_t>(s.klass)].early_busy += t - std::max(s.started, count_start_);
}

// One server: its customer and the end of its service in registers (infinite while idle);
// nobody is present while it is idle.
// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void PriorityRun::run_one_server(uint64_t arrivals) {
    // The loop works on local copies of the state, and the members are out of date until they are
    // stored back at the end. Without storing the engine, the next call would repeat the same
    // draws.
    LongRunEngine engine = engine_;
    Class* const classes = classes_.data();  // not read again after each store
    Server s = servers_[0];
    double end = s.busy ? ends_.end(0) : NEVER;
    double next = next_arrival_, clock = clock_;
    uint32_t waiting = waiting_;
    uint64_t arrived = arrived_, waited = waited_;
    for (uint64_t done = 0; done < arrivals;) {
        if (end <= next) {
            clock = end;
            settle(classes[s.klass], s, clock);
            if (waiting != 0) {
                // Class 0 goes first, so the lowest set bit is the class to serve: with waiting at
                // binary 110, class 1.
                const int k = std::countr_zero(waiting);
                Ring<Job>& line = classes[k].line;
                s.job = line.pop_front();
                // The class's bit is cleared only when its line has just become empty, which keeps
                // a set bit meaning a line that can be popped.
                waiting &= ~(static_cast<uint32_t>(line.empty()) << k);  // without a branch
                s.klass = k;
                s.started = clock;
                // What remains, not the whole service: an interrupted customer resumes where it
                // stopped.
                end = clock + s.job.remaining;
            } else {
                s.busy = false;
                end = NEVER;
                empty_since_ = clock;
            }
            // Departures do not count towards the arrivals asked for.
            continue;
        }
        clock = next;
        done++;
        arrived++;
        // The gap, the class and the service are drawn in this order, as in arrive; changing the
        // order changes what a seed gives.
        next = clock + exponential_draw(engine, mean_gap_);
        const int k = draw_class(engine);
        const double service = exponential_draw(engine, classes[k].mean_service);
        const Job job{clock, service, service};
        if (!s.busy) {
            // The idle time now ending, without any part from before the count.
            empty_ += clock - std::max(empty_since_, count_start_);
            s = Server{job, k, true, 0, clock};
            end = clock + service;
            continue;
        }
        waited++;
        // Only a strictly higher class interrupts; a customer of the same class joins the line.
        if (preemptive_ && k < s.klass) {
            interrupt(s, clock);
            Job interrupted = s.job;
            // A service of 5 begun at 10 and interrupted at 12 has its end at 15, so 3 remain. It
            // goes to the front of its line, ahead of those of its class who have not begun.
            interrupted.remaining = end - clock;
            classes[s.klass].line.push_front(interrupted);
            waiting |= 1u << s.klass;
            s = Server{job, k, true, 0, clock};
            end = clock + service;
            continue;
        }
        classes[k].line.push_back(job);
        waiting |= 1u << k;
    }
    // ends_ was not updated in the loop, so it is brought into line with the server here, for the
    // next call to read the end from.
    servers_[0] = s;
    if (s.busy)
        ends_.set(0, end);
    else if (ends_.end(0) < NEVER)
        ends_.idle(0);
    present_ = s.busy ? 1 : 0;  // only whether anyone is (measure asks no more)
    next_arrival_ = next;
    clock_ = clock;
    waiting_ = waiting;
    arrived_ = arrived;
    waited_ = waited;
    engine_ = engine;
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void PriorityRun::run_memoryless(uint64_t arrivals) {
    // One departure time serves for all the servers, and no service length is drawn: a customer's
    // service is whatever it has received by the time it is picked to leave. Each entry in service
    // therefore carries what it had before its present stretch.
    LongRunEngine engine = engine_;
    Class* const classes = classes_.data();            // not read again after each store
    InService* const in_service = in_service_.data();  // the first `busy`
    double next = next_arrival_, departure = next_departure_, clock = clock_;
    int busy = busy_;
    uint32_t waiting = waiting_;
    uint64_t arrived = arrived_, waited = waited_;
    for (uint64_t done = 0; done < arrivals;) {
        if (departure <= next) {
            clock = departure;
            // the one leaving: any of those in service, each as likely
            __extension__ using wide = unsigned __int128;
            // The high 64 bits of draw times busy give an index from 0 to busy - 1: with 3 busy, a
            // draw of 2^63 gives 1.5, so 1. There is somebody to pick, as the departure is finite
            // only while busy is above 0.
            const size_t pick = static_cast<size_t>((static_cast<wide>(engine()) * busy) >> 64);
            // A copy, since its place may be overwritten below.
            const InService leaving = in_service[pick];
            const int k = leaving.klass;
            Class& c = classes[k];
            if (leaving.arrival > count_start_) {
                const double sojourn = clock - leaving.arrival;
                c.sojourn += sojourn;
                // The service is what it had before plus the last stretch. Arriving at 5, with 2
                // had, resumed at 10 and leaving at 13, it stayed 8, was served 5 and waited 3.
                c.wait += sojourn - (leaving.had + clock - leaving.started);
                c.settled++;
            } else {
                c.early_present += clock - count_start_;
                c.early_busy += clock - std::max(leaving.started, count_start_);
            }
            if (waiting != 0) {  // the next takes the place of the one leaving
                const int next_class = std::countr_zero(waiting);
                Class& n = classes[next_class];
                const Job job = n.line.pop_front();
                waiting &= ~(static_cast<uint32_t>(n.line.empty()) << next_class);
                // In this loop a waiting job's service field holds the service already received, 0
                // for a newcomer, and it becomes had here.
                in_service[pick] = {job.arrival, job.service, clock, next_class};
            } else {
                // The last one fills the gap, so that those in service stay the first busy
                // entries.
                in_service[pick] = in_service[--busy];
                if (busy == 0) empty_since_ = clock;
            }
            // A fresh draw at the rate of those now in service; what happened before does not
            // matter for exponential services.
            departure =
                busy > 0
                    ? clock + exponential_draw(engine, mean_departure_[static_cast<size_t>(busy)])
                    : NEVER;
            continue;
        }
        clock = next;
        done++;
        arrived++;
        next = clock + exponential_draw(engine, mean_gap_);
        const int k = draw_class(engine);
        const InService begun{clock, 0.0, clock, k};
        if (busy < servers_count_) {
            if (busy == 0) {
                empty_ += clock - std::max(empty_since_, count_start_);
                departure = clock + exponential_draw(engine, mean_departure_[1]);
            } else {
                // One more server shortens the time left instead of drawing it again: going from 1
                // busy to 2, a departure 4 away becomes 2 away. The factor is looked up by the
                // number busy before the newcomer.
                departure = clock + (departure - clock) * shrink_[static_cast<size_t>(busy)];
            }
            in_service[busy++] = begun;
            continue;
        }
        waited++;
        // With preemption: the lowest class in service, and the last of it along the array,
        // found without a branch; it is interrupted if it is below k (none is below the last).
        int low = -1;
        // For classes 2, 0, 2, 1 in service, the scan ends with class 2 at index 2.
        size_t i = 0;
        if (preemptive_ && k + 1 < class_count_) {
            for (size_t j = 0; j < static_cast<size_t>(busy); j++) {
                const int klass = in_service[j].klass;
                const bool lower = klass >= low;
                i = lower ? j : i;
                low = lower ? klass : low;
            }
        }
        // low is still -1 when no scan was made, so this also covers runs without preemption.
        if (low > k) {
            const InService interrupted = in_service[i];
            Class& lower = classes[low];
            if (interrupted.arrival <= count_start_)
                lower.early_busy += clock - std::max(interrupted.started, count_start_);
            lower.line.push_front(
                Job{interrupted.arrival, interrupted.had + clock - interrupted.started, 0.0});
            waiting |= 1u << low;
            // The departure time stands: the number in service and their common rate are
            // unchanged.
            in_service[i] = begun;
            continue;
        }
        classes[k].line.push_back(Job{clock, 0.0, 0.0});
        waiting |= 1u << k;
    }
    next_arrival_ = next;
    next_departure_ = departure;
    clock_ = clock;
    busy_ = busy;
    waiting_ = waiting;
    arrived_ = arrived;
    waited_ = waited;
    engine_ = engine;
}

// Flattened: the draws and the steps are inlined, so that the generator stays in registers.
[[gnu::flatten]] void PriorityRun::run_servers(uint64_t arrivals) {
    // The general case, with an end time for each server in ends_. The steps work on the members
    // directly; only arrive draws, so only it takes the engine, and depart needs none.
    LongRunEngine engine = engine_;  // kept in registers through the loop
    for (uint64_t done = 0; done < arrivals;) {
        const int server = ends_.first();
        const double end = ends_.end(server);
        if (end <= next_arrival_) {
            depart(server, end);
            continue;
        }
        // The arrivals before that departure, which leave it first unless one of them begins
        // or interrupts a service.
        bool changed = false;
        // The earliest end stays valid while arrivals merely join lines. Once one begins a
        // service, the new end may be earlier, or the interrupted server may be the one that was
        // due, so the earliest must be looked up again.
        do {
            changed = arrive(engine, next_arrival_);
            done++;
        } while (!changed && next_arrival_ < end && done < arrivals);
    }
    engine_ = engine;
}

// Puts a job on a server that is in no class's serving list; callers take it out first. The end
// time is left to the caller, which must set it in ends_ afterwards. slot remembers the server's
// place in the list, so that depart can remove it without a search.
void PriorityRun::begin(int server, int k, const Job& job, double t) {
    Server& s = servers_[static_cast<size_t>(server)];
    s.started = t;
    s.job = job;
    s.klass = k;
    s.busy = true;
    if (!preemptive_) return;  // only an interruption looks for the servers of a class
    Class& c = classes_[static_cast<size_t>(k)];
    s.slot = c.serving.size();
    c.serving.push_back(server);
    serving_ |= 1u << k;
}

// Handles the arrival at t and draws the one after it. Returns true if a service began, which
// means the end times have changed, and false if the customer joined a line.
bool PriorityRun::arrive(LongRunEngine& engine, double t) {
    clock_ = t;
    // Tested before present_ is raised, while it still tells whether the system was empty.
    if (present_ == 0) empty_ += t - std::max(empty_since_, count_start_);
    next_arrival_ = t + exponential_draw(engine, mean_gap_);
    const int k = draw_class(engine);
    Class& c = classes_[static_cast<size_t>(k)];
    const double service = exponential_draw(engine, c.mean_service);
    const Job job{t, service, service};
    present_++;
    arrived_++;
    if (!free_.empty()) {
        const int server = free_.back();
        free_.pop_back();
        begin(server, k, job, t);
        ends_.set(server, t + service);
        return true;
    }
    waited_++;
    // The mask clears bits 0 to k: for k = 1, (2 << 1) - 1 is 3, so classes 2 and up remain.
    // Without preemption begin sets no bit in serving_, so nobody is interrupted.
    const uint32_t below = serving_ & ~((2u << k) - 1);  // classes below k in service
    if (below != 0) {
        // The highest set bit is the lowest class: for binary 1100, class 3.
        const int low = 31 - std::countl_zero(below);
        Class& lower = classes_[static_cast<size_t>(low)];
        // Taken from the back, which leaves the slots of the others in the list valid.
        const int server = lower.serving.back();
        lower.serving.pop_back();
        if (lower.serving.empty()) serving_ &= ~(1u << low);
        const Server& s = servers_[static_cast<size_t>(server)];
        interrupt(s, t);
        // The job is copied and its remaining time read from ends_ before begin and set overwrite
        // both with the newcomer's.
        Job interrupted = s.job;
        interrupted.remaining = ends_.end(server) - t;
        lower.line.push_front(interrupted);
        waiting_ |= 1u << low;
        begin(server, k, job, t);
        ends_.set(server, t + service);
        return true;
    }
    c.line.push_back(job);
    waiting_ |= 1u << k;
    return false;
}

// Ends the service on this server, then gives it the first customer of the highest class waiting,
// or frees it. The tally and the removal from the serving list come first, because begin
// overwrites the server's job, class and slot.
void PriorityRun::depart(int server, double t) {
    clock_ = t;
    Server& s = servers_[static_cast<size_t>(server)];
    settle(classes_[static_cast<size_t>(s.klass)], s, t);
    if (--present_ == 0) empty_since_ = t;
    if (preemptive_) {  // out of its class's serving: the last takes its place
        Class& c = classes_[static_cast<size_t>(s.klass)];
        // The last server in the list moves into the leaver's slot and has its own slot updated.
        // If the leaver is itself the last, this changes nothing before the pop.
        const int moved = c.serving.back();
        c.serving[s.slot] = moved;
        servers_[static_cast<size_t>(moved)].slot = s.slot;
        c.serving.pop_back();
        if (c.serving.empty()) serving_ &= ~(1u << s.klass);
    }
    if (waiting_ != 0) {
        const int k = std::countr_zero(waiting_);
        Class& next = classes_[static_cast<size_t>(k)];
        const Job job = next.line.pop_front();
        if (next.line.empty()) waiting_ &= ~(1u << k);
        begin(server, k, job, t);
        ends_.set(server, t + job.remaining);
        return;
    }
    ends_.idle(server);
    s.busy = false;
    free_.push_back(server);
}

// Begins the count at the present time without disturbing the queue: customers in line or in
// service stay, and count from now on as those present early. It can be called again to begin a
// new count, as for successive batches.
void PriorityRun::start_count() {
    count_start_ = clock_;
    empty_ = 0;
    arrived_ = waited_ = 0;
    for (Class& c : classes_) {
        c.wait = c.sojourn = c.early_present = c.early_busy = 0;
        c.settled = 0;
    }
}

// Averages over the customers who both arrived and left within the count; 0 if there are none yet.
double PriorityRun::mean_wait() const {
    double wait = 0;
    uint64_t settled = 0;
    for (const Class& c : classes_) {
        wait += c.wait;
        settled += c.settled;
    }
    return settled > 0 ? wait / static_cast<double>(settled) : 0.0;
}

void PriorityRun::measure(std::array<double, MEASURE_COUNT>& values) const {
    // The time integrals: of those who left, and of those still present to now. A customer
    // counted has been in service for its service less what remains of it.
    std::vector<double> present(classes_.size()), busy(classes_.size());
    CustomerTally tally;
    for (size_t k = 0; k < classes_.size(); k++) {
        const Class& c = classes_[k];
        // Sojourns summed over customers equal the number present integrated over time, so the two
        // sums add up to one area.
        present[k] = c.sojourn + c.early_present;
        busy[k] = c.sojourn - c.wait + c.early_busy;
        for (size_t i = 0; i < c.line.size(); i++) {
            const Job& job = c.line[i];
            // Those still in line. For someone present before the count, interrupt has already
            // added any service since then to early_busy, so only the counted add theirs here. In
            // the memoryless loop remaining is 0 and service is what was received, so the same
            // difference holds.
            const bool counted = job.arrival > count_start_;
            present[k] += clock_ - (counted ? job.arrival : count_start_);
            if (counted) busy[k] += job.service - job.remaining;
        }
        tally.wait += c.wait;
        tally.sojourn += c.sojourn;
        tally.settled += c.settled;
    }
    // The memoryless loop keeps its customers in service here and leaves servers_ alone, so nobody
    // is added twice by the next loop.
    for (int j = 0; j < (memoryless_ ? busy_ : 0); j++) {
        const InService& x = in_service_[static_cast<size_t>(j)];
        const size_t k = static_cast<size_t>(x.klass);
        const bool counted = x.arrival > count_start_;
        present[k] += clock_ - (counted ? x.arrival : count_start_);
        busy[k] += (counted ? x.had : 0.0) + clock_ - std::max(x.started, count_start_);
    }
    for (const Server& s : servers_) {
        if (!s.busy) continue;
        const size_t k = static_cast<size_t>(s.klass);
        const bool counted = s.job.arrival > count_start_;
        present[k] += clock_ - (counted ? s.job.arrival : count_start_);
        // remaining is what was left when the present stretch began. With a service of 5, 3
        // remaining, started at 20 and the clock at 21, it has had 2 + 1 = 3.
        busy[k] += (counted ? s.job.service - s.job.remaining : 0.0) + clock_ -
                   std::max(s.started, count_start_);
    }
    // Nobody is turned away, so all who arrive are admitted.
    tally.arrived = tally.admitted = arrived_;
    tally.waited = waited_;
    TimeIntegrals areas;
    for (size_t k = 0; k < classes_.size(); k++) {
        areas.present += present[k];
        areas.busy += busy[k];
    }
    areas.waiting = areas.present - areas.busy;
    // Each loop keeps up a different record of whether anyone is present.
    const bool anyone = servers_count_ == 1 ? servers_[0].busy
                        : memoryless_       ? busy_ > 0
                                            : present_ > 0;
    areas.empty = empty_ + (anyone ? 0.0 : clock_ - std::max(empty_since_, count_start_));
    const double window = clock_ - count_start_;
    set_common_measures(values, areas, window, tally, servers_count_);
    // An empty window divides by 1, so its figures come out as numbers rather than 0 / 0.
    const double time = window > 0 ? window : 1.0;
    for (size_t k = 0; k < classes_.size(); k++) {
        const Class& c = classes_[k];
        // Waits are averaged over the customers settled, numbers present over time. A class with
        // nobody settled gets waits of 0.
        const double settled = static_cast<double>(std::max<uint64_t>(c.settled, 1));
        auto set = [&values, k](ClassMeasure kind, double value) {
            // The classes are numbered from 1 in the measures and from 0 here.
            values[static_cast<int>(class_measure(kind, static_cast<int>(k) + 1))] = value;
        };
        set(ClassMeasure::Wq, c.wait / settled);
        set(ClassMeasure::Ws, c.sojourn / settled);
        set(ClassMeasure::Lq, (present[k] - busy[k]) / time);
        set(ClassMeasure::Ls, present[k] / time);
    }
}

}  // namespace waitline
