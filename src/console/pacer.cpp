// The deadline pacer.
#include "console/pacer.h"

#include <ctime>

#include "console/backend.h"

namespace waitline {

namespace {

using Clock = std::chrono::steady_clock;

// Bound by pacer_set_backend.
const ConsoleBackend* device = nullptr;
bool (*output_held)() = nullptr;

// What pacer_reset puts back at once.
struct PacerState {
    Clock::time_point deadline{};  // when the pace charged so far is paid
    Clock::time_point
        next_frame{};  // the pacer shows the screen and sleeps once the deadline is here
    bool unshown = false;
    bool finishing = false;  // Esc: no pace until the next key wait
    std::chrono::nanoseconds charged{0};
};

PacerState pace;

void sleep_for(std::chrono::nanoseconds span) {
    if (span <= std::chrono::nanoseconds::zero()) return;
    timespec request{static_cast<time_t>(span.count() / 1000000000),
                     static_cast<long>(span.count() % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &request) != 0) {
    }
}

// Waits for up to span, taking typed keys as they come (the pause key and Esc work during
// output). The wait is rounded up to whole milliseconds, so that one wait covers it: the
// deadline keeps the pace exact.
void wait_taking_keys(std::chrono::nanoseconds span) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(span);
    if (device->pump_input(static_cast<int>(ms.count()))) return;
    sleep_for(span);  // a device without input to wait on: a plain sleep
}

// Sleeps until the deadline, taking keys; returns early when Esc finishes the output, and
// starts the pace afresh after held output.
void sleep_until_deadline() {
    for (;;) {
        if (output_held && output_held()) {
            pacer_wait_while(output_held);
            return;
        }
        if (pace.finishing) return;
        Clock::time_point now = Clock::now();
        if (now >= pace.deadline) return;
        wait_taking_keys(pace.deadline - now);
    }
}

}  // namespace

void pacer_set_backend(const ConsoleBackend* backend, bool (*held)()) {
    device = backend;
    output_held = held;
}

void pacer_reset() { pace = {}; }

void pacer_mark_written() { pace.unshown = true; }

void pacer_present() {
    if (!device) return;
    pace.unshown = false;
    device->present();
}

void pacer_charge(std::chrono::nanoseconds delay) {
    if (!device || delay <= std::chrono::nanoseconds::zero()) return;
    pace.charged += delay;
    if (pace.finishing) return;
    if (!device->paced) {
        device->pump_input(0);  // the keys typed by now
        return;
    }
    Clock::time_point now = Clock::now();
    if (pace.deadline < now - MAX_LAG) pace.deadline = now;
    pace.deadline += delay;
    // Until the pace owed reaches the next frame, the writes go on at once.
    if (pace.deadline < pace.next_frame && now < pace.next_frame) return;
    if (pace.unshown) pacer_present();
    sleep_until_deadline();
    now = Clock::now();
    pace.next_frame = (now > pace.deadline ? now : pace.deadline) + FRAME_INTERVAL;
}

void pacer_wait_while(bool (*held)()) {
    if (!device) return;
    while (held()) {
        pacer_present();
        if (!device->pump_input(-1)) throw ConsoleInputEnded{};
    }
    // The pace starts afresh after a pause.
    pace.deadline = Clock::now();
}

void pacer_finish_output() { pace.finishing = true; }

void pacer_before_key_wait() {
    if (!pace.finishing && device && device->paced) sleep_until_deadline();
    if (pace.finishing) {  // the pace skipped is not owed
        pace.finishing = false;
        pace.deadline = Clock::now();
        pace.next_frame = pace.deadline;
    }
}

std::chrono::nanoseconds pacer_charged() { return pace.charged; }

}  // namespace waitline
