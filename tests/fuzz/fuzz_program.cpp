// The whole program under libFuzzer: each input is the keys a user types from program entry,
// one byte per key (key_bytes.h), on the in-memory console with no pace. A run ends when the
// keys run out or at Quit; anything else (a return from the menu, another exit status, a
// sanitizer report, a figure shown as nan or inf on the last screen) is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "console/printer.h"
#include "fuzz/key_bytes.h"
#include "menu/main_menu.h"
#include "sim/record.h"

using namespace waitline;

namespace {

int home_dir = -1;        // the directory the fuzzer was started in
std::string scratch_dir;  // this process's own, where the printer's file goes

bool has_flag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A figure printed from an infinite or undefined value: "nan" or "inf" standing as a word.
bool shows_non_number(const std::string& row) {
    for (const char* word : {"nan", "inf", "NAN", "INF"}) {
        for (size_t at = row.find(word); at != std::string::npos; at = row.find(word, at + 1)) {
            bool starts = at == 0 || !is_letter(row[at - 1]);
            bool ends = at + 3 >= row.size() || !is_letter(row[at + 3]);
            if (starts && ends) return true;
        }
    }
    return false;
}

}  // namespace

// Print screen and printer echo write into the current directory, so each input runs in a
// scratch directory of this process's own. Crash and timeout files, which libFuzzer may write
// while an input runs, are sent to the starting directory by an absolute artifact prefix.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char dir[] = "/tmp/waitline-fuzz-XXXXXX";
    char* cwd = getcwd(nullptr, 0);
    home_dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mkdtemp(dir) == nullptr || cwd == nullptr || home_dir < 0) {
        std::perror("waitline fuzz scratch directory");
        std::abort();
    }
    scratch_dir = dir;
    std::atexit([] {
        unlink((scratch_dir + "/" + PRINTER_FILE).c_str());
        rmdir(scratch_dir.c_str());
    });
    if (!has_flag(*argc, *argv, "-artifact_prefix=") &&
        !has_flag(*argc, *argv, "-exact_artifact_path=")) {
        static std::vector<char*> args;
        static std::string prefix = std::string("-artifact_prefix=") + cwd + "/";
        args.assign(*argv, *argv + *argc);
        args.push_back(prefix.data());
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
    }
    std::free(cwd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    restore_initial_record();
    memory_console_begin("");
    std::vector<KeyEvent> keys = keys_of_bytes(data, size);
    memory_console_feed_keys(keys.data(), keys.size());
    if (chdir(scratch_dir.c_str()) != 0) std::abort();
    unlink(PRINTER_FILE);  // the printer's file must not grow from input to input
    RunOutcome outcome = run_on_memory_console(main_menu);
    if (fchdir(home_dir) != 0) std::abort();
    if (outcome.end == RunEnd::returned) {
        std::fprintf(stderr, "main_menu returned\n");
        std::abort();
    }
    // Every screen is the last one of some input, so the screen the run ends on is checked.
    for (int row = 1; row <= 25; row++) {
        if (shows_non_number(screen_row(row))) {
            std::fprintf(stderr, "a figure shows as nan or inf:\n%s\n", screen_rows(1, 25).c_str());
            std::abort();
        }
    }
    if (outcome.end == RunEnd::exited && outcome.status != 0) {
        std::fprintf(stderr, "the program exited with status %d\n", outcome.status);
        std::abort();
    }
    return 0;
}
