// Key reads on the in-memory console: the 0-then-scan-code rule, echo, discarding of pending
// input, scan-code reads, and the clean end of a run when the script runs out.
#include <gtest/gtest.h>

#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

std::vector<int> codes;

void read_six_getch() {
    for (int i = 0; i < 6; i++) codes.push_back(con_getch());
}
void read_four_keys() {
    for (int i = 0; i < 4; i++) codes.push_back(read_key());
}
void read_three_scan_keys() {
    for (int i = 0; i < 3; i++) codes.push_back(read_scan_key());
}

TEST(ConsoleKeys, ReadsGiveCharactersAndScanCodes) {
    struct Case {
        const char* name;
        void (*reads)();
        const char* script;
        std::vector<int> expected;
    } cases[] = {
        {"getch: a key without a character is 0 then its scan code",
         read_six_getch,
         "a{Up}{F1}\r",
         {'a', 0, 72, 0, 59, 13}},
        {"read_key: scan codes of keys without a character",
         read_four_keys,
         "{Down}H{Esc}{PgUp}",
         {80, 'H', 27, 73}},
        {"scan keys whatever the shift or control",
         read_three_scan_keys,
         "y{Ctrl-Y}{Alt-Y}",
         {0x15, 0x15, 0x15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        memory_console_begin(c.script);
        EXPECT_EQ(run_on_memory_console(c.reads).end, RunEnd::returned);
        EXPECT_EQ(codes, c.expected);
    }
}

TEST(ConsoleKeys, GetcheEchoesCharactersOnly) {
    codes.clear();
    memory_console_begin("2{Right}x");
    con_puts("\033[24;2fmodel ");
    run_on_memory_console([] {
        for (int i = 0; i < 4; i++) codes.push_back(con_getche());
    });
    EXPECT_EQ(codes, (std::vector<int>{'2', 0, 77, 'x'}));
    EXPECT_EQ(screen_row(24), padded_row(" model 2x"));
}

TEST(ConsoleKeys, WaitAnyKeyDiscardsWhatIsPending) {
    // A key without a character ends the wait with its scan code still owed; that and the
    // rest of the typed line are dropped, and the next read waits for a new key.
    codes.clear();
    memory_console_begin("5 6\r{F2}");
    run_on_memory_console([] {
        int16_t n = 0;
        read_number(&n);
        codes.push_back(n);
        wait_any_key();
        codes.push_back(read_key());
    });
    EXPECT_EQ(codes, (std::vector<int>{5}));  // the script ran out at the read after the wait

    codes.clear();
    memory_console_begin("{F2}x");
    run_on_memory_console([] {
        wait_any_key();
        codes.push_back(con_getch());
    });
    EXPECT_EQ(codes, (std::vector<int>{'x'}));
}

TEST(ConsoleKeys, ScanKeyTakesAnOwedScanCodeFirst) {
    codes.clear();
    memory_console_begin("{F3}q");
    run_on_memory_console([] {
        codes.push_back(con_getch());
        codes.push_back(read_scan_key());
        codes.push_back(read_scan_key());
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0x3D, 0x10}));
}

TEST(ConsoleKeys, RunEndsCleanlyWhenTheScriptRunsOutOrTheProgramExits) {
    memory_console_begin("ab");
    RunOutcome out = run_on_memory_console([] {
        for (;;) read_key();
    });
    EXPECT_EQ(out.end, RunEnd::script_ended);

    memory_console_begin("");
    out = run_on_memory_console([] { con_exit(0); });
    EXPECT_EQ(out.end, RunEnd::exited);
    EXPECT_EQ(out.status, 0);
}

TEST(ConsoleKeys, ScriptNamesEveryKey) {
    codes.clear();
    memory_console_begin("{{{Enter}{Bksp}{Tab}{Space}{Ins}{Del}{Home}{End}{PgDn}{Left}{F10}");
    run_on_memory_console([] {
        for (int i = 0; i < 11; i++) codes.push_back(read_key());
    });
    EXPECT_EQ(codes, (std::vector<int>{'{', 13, 8, 9, ' ', 82, 83, 71, 79, 81, 75}));
    EXPECT_THROW(memory_console_begin("{NoSuchKey}"), std::invalid_argument);
}

}  // namespace
