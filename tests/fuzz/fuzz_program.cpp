// The whole program under libFuzzer: each input is the keys a user types from program entry,
// one byte per key (key_bytes.h), on the in-memory console with no pace. A run ends when the
// keys run out or at Quit; anything else (a return from the menu, another exit status, a
// sanitizer report, a figure the program wrote shown as nan or inf on the last screen) is a
// finding.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
#include "menu/session.h"
#include "sim/record.h"
#include "support/non_numbers.h"

using namespace waitline;

namespace {

int home_dir = -1;        // the directory the fuzzer was started in
std::string scratch_dir;  // this process's own, where the printer's file goes

bool has_flag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

// Removes the scratch directory once this process has ended, however it ends (a finding aborts,
// a sanitizer report or a deadly signal exits at once, a timeout is killed): a child process
// waits for the end of a pipe whose only writer is this process, then removes the directory.
void remove_scratch_dir_at_end() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::perror("waitline fuzz scratch directory");
        std::abort();
    }
    pid_t child = fork();
    if (child < 0) {
        std::perror("waitline fuzz scratch directory");
        std::abort();
    }
    if (child == 0) {
        // Ctrl-C or a kill of the whole process group must not stop the clean-up.
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(signal_number, SIG_IGN);
        close(ends[1]);
        char byte;
        ssize_t got;
        do got = read(ends[0], &byte, 1);
        while (got < 0 && errno == EINTR);
        unlink((scratch_dir + "/" + PRINTER_FILE).c_str());
        rmdir(scratch_dir.c_str());
        _exit(0);
    }
    close(ends[0]);  // the write end stays open, unseen by the processes this one starts
}

}  // namespace

// Print screen and printer echo write into the current directory, so each input runs in a
// scratch directory of this process's own. Crash and timeout files, which libFuzzer may write
// while an input runs, are sent to the starting directory by an absolute artifact prefix.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string dir = "/tmp/waitline-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
    char* cwd = getcwd(nullptr, 0);
    home_dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mkdtemp(dir.data()) == nullptr || cwd == nullptr || home_dir < 0) {
        std::perror("waitline fuzz scratch directory");
        std::abort();
    }
    scratch_dir = dir;
    remove_scratch_dir_at_end();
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
    reset_session();
    memory_console_begin("");
    std::vector<KeyEvent> keys = keys_of_bytes(data, size);
    memory_console_feed_keys(keys.data(), keys.size());
    if (chdir(scratch_dir.c_str()) != 0) std::abort();
    unlink(PRINTER_FILE);  // the printer's file must not grow from input to input
    int status = -1;
    RunOutcome outcome = run_on_memory_console([&] { status = main_menu(); });
    if (fchdir(home_dir) != 0) std::abort();
    if (outcome.end == RunEnd::exited) {
        std::fprintf(stderr, "the program was ended below its entry (status %d)\n", outcome.status);
        std::abort();
    }
    // Every screen is the last one of some input, so the screen the run ends on is checked.
    std::string non_numbers = rows_showing_non_numbers();
    if (!non_numbers.empty()) {
        std::fprintf(stderr, "a figure shows as nan or inf:\n%s\n%s\n", non_numbers.c_str(),
                     screen_rows(1, 25).c_str());
        std::abort();
    }
    if (outcome.end == RunEnd::returned && status != 0) {
        std::fprintf(stderr, "the main menu ended with status %d\n", status);
        std::abort();
    }
    return 0;
}
