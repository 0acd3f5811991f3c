// The pace on a paced back end: the screen is shown before the pace waits, typed keys are
// taken while it waits, and the pause key holds the pace until the next key. The assertions
// are on the order of calls to the back end, never on durations.
#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "console/scancodes.h"

using namespace waitline;

namespace {

std::vector<std::string> calls;
std::deque<KeyEvent> device_keys;

void fake_present() { calls.push_back("present"); }
bool fake_pump(int timeout_ms) {
    calls.push_back(timeout_ms < 0 ? "wait for a key" : "take keys");
    if (!device_keys.empty()) {
        console_key_typed(device_keys.front());
        device_keys.pop_front();
        return true;
    }
    if (timeout_ms < 0) return false;
    timespec nap{0, timeout_ms * 1000000L};
    nanosleep(&nap, nullptr);
    return true;
}
void fake_discard() {}
void fake_bell() {}
[[noreturn]] void fake_exit(int) { throw 0; }
constexpr ConsoleBackend PACED = {fake_present, fake_pump, fake_discard, fake_bell, fake_exit, true,
                                  nullptr,      nullptr,   nullptr,      nullptr,   nullptr};

TEST(ConsolePacer, PauseDuringPacedOutputHoldsItUntilTheNextKey) {
    memory_console_begin("");
    console_set_backend(&PACED);
    calls.clear();
    device_keys = {KeyEvent{0, SCAN_PAUSE}, KeyEvent{'q', 0x10}, KeyEvent{'k', 0x25}};
    con_puts("\033[1;1fA");
    con_repeat(20, "\033[2;1fB");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"present", "take keys", "present", "wait for a key"}));
    EXPECT_FALSE(output_held());
    EXPECT_EQ(read_key(), 'k');  // the resuming key was not passed on
    EXPECT_EQ(delay_units_charged(), 20);
    memory_console_begin("");  // back on the in-memory back end
}

TEST(ConsolePacer, SleepsOnlyWhenAFrameIsDueAndShowsTheScreenFirst) {
    memory_console_begin("");
    console_set_backend(&PACED);
    calls.clear();
    device_keys.clear();
    // 200 writes of one delay unit each: 200 ms of pace, at most 60 frames a second.
    for (int i = 0; i < 200; i++) con_repeat(1, "\033[2;1f%d", i);
    ASSERT_FALSE(calls.empty());
    int sleeps = 0;
    for (size_t i = 0; i < calls.size(); i++) {
        if (calls[i] != "take keys") continue;
        sleeps++;
        // Each sleep follows the present of what was written before it.
        EXPECT_TRUE(i > 0 && (calls[i - 1] == "present" || calls[i - 1] == "take keys"));
    }
    EXPECT_GE(sleeps, 1);
    EXPECT_LE(sleeps, 200 / 16 + 2);
    memory_console_begin("");
}

TEST(ConsolePacer, EscDuringPacedOutputFinishesItWithoutPaceUntilTheNextKeyWait) {
    memory_console_begin("");
    console_set_backend(&PACED);
    calls.clear();
    device_keys = {KeyEvent{27, SCAN_ESC}, KeyEvent{'k', 0x25}};
    con_repeat(20, "\033[2;1fA");
    EXPECT_EQ(calls, (std::vector<std::string>{"present", "take keys"}));
    // Finished: no more pace, and nothing shown until the key wait.
    for (int i = 0; i < 50; i++) con_repeat(1000, "\033[2;1f%d", i);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(read_key(), 'k');  // the Esc was used up
    EXPECT_EQ(calls,
              (std::vector<std::string>{"present", "take keys", "present", "wait for a key"}));
    // After the key wait the pace holds again.
    con_repeat(20, "\033[2;1fB");
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[5], "take keys");
    EXPECT_EQ(delay_units_charged(), 20 + 50 * 1000 + 20);
    memory_console_begin("");
}

TEST(ConsolePacer, CountsOfZeroOrLessNeverWait) {
    memory_console_begin("");
    console_set_backend(&PACED);
    calls.clear();
    device_keys.clear();
    con_repeat(0, "\033[2;1fB");
    con_repeat(-5, "\033[2;1fB");
    EXPECT_EQ(calls, std::vector<std::string>{});
    memory_console_begin("");
}

// Whether the device is asked to show the cursor while it waits for each key.
std::vector<bool> cursor_at_waits;
bool cursor_pump(int) {
    cursor_at_waits.push_back(console_cursor_wanted());
    if (device_keys.empty()) return false;
    console_key_typed(device_keys.front());
    device_keys.pop_front();
    return true;
}
constexpr ConsoleBackend CURSOR_WATCH = {fake_present, cursor_pump, fake_discard, fake_bell,
                                         fake_exit,    false,       nullptr,      nullptr,
                                         nullptr,      nullptr,     nullptr};

TEST(ConsoleCursor, ShowsOnlyWhileATypedNumberOrAnEchoedKeyIsAwaited) {
    memory_console_begin("");
    console_set_backend(&CURSOR_WATCH);
    cursor_at_waits.clear();
    device_keys = {KeyEvent{'a', 0x1E}, KeyEvent{'1', 0x02}, KeyEvent{13, 0x1C},
                   KeyEvent{'2', 0x03}, KeyEvent{'x', 0x2D}};
    read_key();
    int16_t number = 0;
    read_number(&number);
    con_getche();
    con_getch();
    EXPECT_EQ(cursor_at_waits, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(number, 1);
    memory_console_begin("");
}

}  // namespace
