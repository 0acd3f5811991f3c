// The console's own keys: the pause that holds output until the next key, print screen and
// the printer echo into the printer file, none of them reaching the program.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "console/printer.h"
#include "support/screen_rows.h"

using namespace waitline;

namespace {

// Holds the keys that reached the program. It stands at file scope because the lambdas handed to
// run_on_memory_console capture nothing, so a test that looks at it clears it first.
std::vector<int> codes;

TEST(ConsolePause, HeldOutputWaitsForAnyKeyThatIsNotPassedOn) {
    struct Case {
        const char* name;
        KeyEvent hold;
        const char* script;  // the first key resumes
    } cases[] = {
        {"Pause, resumed by Enter", {0, SCAN_PAUSE}, "\rq"},
        {"Ctrl-S, resumed by Ctrl-Q", {CH_CTRL_S, 0x1F}, "{Ctrl-Q}q"},
        {"Ctrl-S, resumed by a letter", {CH_CTRL_S, 0x1F}, "zq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        memory_console_begin(c.script);
        // Typed before the hold, this key has to survive it. The two reads then give k and q,
        // while the first script key is used up by resuming and must not show up in codes.
        console_key_typed(KeyEvent{'k', 0x25});  // typed during output: stays for the program
        console_key_typed(c.hold);
        EXPECT_TRUE(output_held());
        run_on_memory_console([] {
            // The write comes while output is held, so it is what waits for the first script key.
            // The reads start only once the text is out.
            con_puts("\033[3;1fafter the pause");
            codes.push_back(read_key());
            codes.push_back(read_key());
        });
        EXPECT_FALSE(output_held());
        EXPECT_EQ(screen_row(3), padded_row("after the pause"));
        EXPECT_EQ(codes, (std::vector<int>{'k', 'q'}));
    }
}

TEST(ConsolePause, PauseAtAKeyWaitAndStrayCtrlQAreNotPassedOn) {
    codes.clear();
    // Pause is met at a key wait and x ends it. Ctrl-Q then comes with nothing held and is dropped
    // too, so the single read returns y.
    memory_console_begin("{Pause}x{Ctrl-Q}y");
    run_on_memory_console([] { codes.push_back(read_key()); });
    EXPECT_EQ(codes, (std::vector<int>{'y'}));
}

TEST(ConsolePause, ScriptEndingWhileHeldEndsTheRun) {
    memory_console_begin("");
    // With an empty script no key can end the hold, so the write in the run below can never finish
    // and the run must end as script_ended instead of hanging.
    console_key_typed(KeyEvent{0, SCAN_PAUSE});
    EXPECT_EQ(run_on_memory_console([] { con_puts("x"); }).end, RunEnd::script_ended);
}

// Runs each printer test in a fresh temporary directory.
class ConsolePrinter : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
        char pattern[] = "/tmp/waitline-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp replaces the X's inside the array itself, so the pattern is a writable array and
        // is copied only after the call.
        dir_ = pattern;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        // unlink takes away a file or a link and rmdir a directory, so whichever a test left under
        // this name goes. The names are relative, so this must come before the return to home_,
        // and the folder must be empty before its own rmdir.
        unlink(PRINTER_FILE);
        unlink("elsewhere.txt");
        rmdir(PRINTER_FILE);
        EXPECT_EQ(chdir(home_), 0);
        rmdir(dir_.c_str());
    }
    static std::string printed() { return file_text(PRINTER_FILE); }
    // A file's contents, or "(none)" when it cannot be read.
    static std::string file_text(const char* name) {
        std::ifstream in(name, std::ios::binary);
        if (!in) return "(none)";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    char home_[PATH_MAX];
    std::string dir_;
};

// Row 25 gets six glyphs from column 70 to 75. They stop short of column 80, so drawing neither
// wraps nor scrolls.
void draw_sample_screen() {
    con_puts("\033[2J\033[7m Report \033[0m\n\x01 waits\033[25;70f\xDB\xDB end");
}

TEST_F(ConsolePrinter, PrintScreenAppendsTheRowsAndLeavesTheScreenAlone) {
    // Rows are printed without attributes and trailing blanks. The 22 line ends are the empty rows
    // 3 to 24, 69 spaces lead to column 70, and one more line end closes the page.
    std::string expected =
        " Report\n☺ waits\n" + std::string(22, '\n') +
        "                                                                     ██ end\n\n";
    for (const char* key : {"{PrtSc}", "{F12}"}) {
        SCOPED_TRACE(key);
        unlink(PRINTER_FILE);
        codes.clear();
        memory_console_begin(std::string(key) + key + "q");
        draw_sample_screen();
        std::string before = screen_rows(1, 25);
        run_on_memory_console([] { codes.push_back(read_key()); });
        EXPECT_EQ(codes, (std::vector<int>{'q'}));
        EXPECT_EQ(printed(), expected + expected);  // appended, once per key
        EXPECT_EQ(screen_rows(1, 25), before);
        EXPECT_EQ(bell_count(), 0);
        // The mask can only be read by setting it, so it is put back at once.
        mode_t mask = umask(0);
        umask(mask);
        struct stat info;
        ASSERT_EQ(stat(PRINTER_FILE, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644 & ~mask);
    }
}

TEST_F(ConsolePrinter, EchoCopiesEachLineOfTextWhileOn) {
    // Ctrl-P is handled inside the key wait. The a after it gives read_key something to return, so
    // the run ends with the echo on.
    memory_console_begin("{Ctrl-P}a");
    run_on_memory_console([] { read_key(); });
    // Title ends in column 5 and the tab goes on to column 9, so the echo holds three spaces
    // before the X. Sequences and attributes leave no trace in it.
    con_puts("\033[2J\033[7mTitle\033[0m\tX\n\x01\x02 faces\n");
    con_puts("\033[10;75f1234567890");  // the wrap after column 80 ends the line
    con_puts("\n");
    con_puts("\033[12;1f");
    for (int i = 0; i < 80; i++) con_puts("~");  // a full row: one line, not one and a blank
    con_puts("tail");
    console_key_typed(KeyEvent{CH_CTRL_P, 0x19});  // off: the partial line goes out
    con_puts("not echoed\n");
    EXPECT_EQ(printed(), "Title   X\n☺☻ faces\n123456\n7890\n" + std::string(80, '~') + "\ntail\n");
}

TEST_F(ConsolePrinter, UnwritablePrinterRingsTheBellAndChangesNothing) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers. A failed ASSERT
        // in one leaves only that lambda, not the test.
        void (*block)();
    } cases[] = {
        {"a directory in its place", [] { mkdir(PRINTER_FILE, 0755); }},
        {"a symbolic link in its place",
         [] { ASSERT_EQ(symlink("elsewhere.txt", PRINTER_FILE), 0); }},
        {"a hard link to another file in its place",
         [] {
             std::ofstream("elsewhere.txt") << "another file\n";
             ASSERT_EQ(link("elsewhere.txt", PRINTER_FILE), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        // For the directory and for the symbolic link, whose target does not exist, this is
        // "(none)". The later comparison thus also shows that no file was created through the
        // link.
        std::string elsewhere = file_text("elsewhere.txt");
        memory_console_begin("{PrtSc}{Ctrl-P}q");
        draw_sample_screen();
        std::string before = screen_rows(1, 25);
        codes.clear();
        run_on_memory_console([] { codes.push_back(read_key()); });
        con_puts("\033[20;1fone\ntwo\n");  // echo on: the first failed line rings, not each
        EXPECT_EQ(codes, (std::vector<int>{'q'}));
        // One ring is for the print screen and one for the first echoed line that fails.
        EXPECT_EQ(bell_count(), 2);
        EXPECT_EQ(file_text("elsewhere.txt"), elsewhere);
        draw_sample_screen();
        EXPECT_EQ(screen_rows(1, 25), before);
        // Empties the folder for the next case, whose block could not be set up while the name is
        // still taken.
        unlink(PRINTER_FILE);
        unlink("elsewhere.txt");
        rmdir(PRINTER_FILE);
    }
}

}  // namespace
