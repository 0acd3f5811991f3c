// The deadline pacer.
#include "console/pacer.h"

#include <ctime>

#include "console/backend.h"

namespace waitline {

namespace {

using Clock = std::chrono::steady_clock;

const ConsoleBackend* device = nullptr;
bool (*output_held)() = nullptr;
Clock::time_point deadline{};
Clock::time_point last_present{};
bool unshown = false;

void sleep_for(std::chrono::nanoseconds span) {
    if (span <= std::chrono::nanoseconds::zero()) return;
#ifdef __EMSCRIPTEN__
    // In the browser a sleep must hand the page back its thread, or nothing is drawn and no key
    // or resize is taken meanwhile: the back end's wait does, taking keys too. Its timer counts
    // whole milliseconds (often more); the deadline takes up what it oversleeps.
    device->pump_input(static_cast<int>((span.count() + 999999) / 1000000));
#else
    timespec request{static_cast<time_t>(span.count() / 1000000000),
                     static_cast<long>(span.count() % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &request) != 0) {
    }
#endif
}

// Waits for up to span, taking typed keys as they come (the pause key works during output).
void wait_taking_keys(std::chrono::nanoseconds span) {
    auto whole_ms = std::chrono::duration_cast<std::chrono::milliseconds>(span);
    if (whole_ms.count() >= 1 && device->pump_input(static_cast<int>(whole_ms.count()))) return;
    // Under a millisecond, or a device without input to wait on: a plain sleep.
    sleep_for(whole_ms.count() >= 1 ? std::chrono::nanoseconds(whole_ms) : span);
}

void present_if_due(Clock::time_point now) {
    if (unshown && now - last_present >= FRAME_INTERVAL) pacer_present();
}

}  // namespace

void pacer_set_backend(const ConsoleBackend* backend, bool (*held)()) {
    device = backend;
    output_held = held;
}

void pacer_reset() {
    deadline = Clock::time_point{};
    last_present = Clock::time_point{};
    unshown = false;
}

void pacer_mark_written() { unshown = true; }

void pacer_present() {
    if (!device) return;
    unshown = false;
    last_present = Clock::now();
    device->present();
}

void pacer_charge(std::chrono::nanoseconds delay) {
    if (!device || !device->paced || delay <= std::chrono::nanoseconds::zero()) return;
    Clock::time_point now = Clock::now();
    if (deadline < now - MAX_LAG) deadline = now;
    deadline += delay;
    for (;;) {
        if (output_held && output_held()) {
            pacer_wait_while(output_held);  // starts the pace afresh
            return;
        }
        present_if_due(now);
        if (now >= deadline) return;
        Clock::time_point wake = deadline;
        if (unshown && last_present + FRAME_INTERVAL < wake) wake = last_present + FRAME_INTERVAL;
        if (wake > now) wait_taking_keys(wake - now);
        now = Clock::now();
    }
}

void pacer_wait_while(bool (*held)()) {
    if (!device) return;
    while (held()) {
        pacer_present();
        if (!device->pump_input(-1)) throw ConsoleInputEnded{};
    }
    // The pace starts afresh after a pause.
    deadline = Clock::now();
}

}  // namespace waitline
