// The command line under libFuzzer: each input is split at its NUL bytes into the arguments
// after the program's name, and run as main runs every form without a terminal (form_of, then
// the form's call). Whatever the arguments, the status is 0, 1 or 2; a refusal (status 1 or
// 2) is one line "waitline: ..." (the usage may follow it); and no output shows inf or nan as
// a figure of the program's (the arguments echoed in a refusal are no figures). Anything else
// (and any sanitizer report) is a finding. Run it as
//   build-fuzz/fuzz_command_line -dict=tests/fuzz/command_line.dict NEW_CORPUS \
//       tests/fuzz/command_line_corpus
// It runs in a scratch folder of its own, with two data sets there (a.toml, b.toml), and
// standard input empty; an argument holding a "/" (a file outside the folder) is not run, nor
// a run too long for a fuzzer's pace.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "batch/steady_form.h"
#include "menu/session.h"
#include "support/run_command.h"

using namespace waitline;

namespace {

std::string scratch_dir;
int home_dir = -1;  // the folder the fuzzer was started in, which it names its inputs from

// Two data sets the file forms can read.
constexpr const char* DATA_SET_A = "model = 2\npopulation = 6\narrivals = [0, 3, 3, 9, 14, 20]\n"
                                   "service1 = [4, 2, 6, 1, 3, 5]\nservice2 = [2, 5, 1, 4, 2, 3]\n";
constexpr const char* DATA_SET_B =
    "model = 3\npopulation = 20\narrivals = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
    "0, 0, 0, 0]\nservice1 = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, "
    "20]\nservice2 = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]\n";

[[noreturn]] void finding(const char* what, const CommandArgs& args, const CommandOutput& o) {
    std::fprintf(stderr, "fuzz_command_line: %s\narguments:", what);
    for (const std::string& a : args) std::fprintf(stderr, " [%s]", a.c_str());
    std::fprintf(stderr, "\nstatus %d\n--- out\n%s\n--- err\n%s\n", o.status, o.out.c_str(),
                 o.err.c_str());
    std::abort();
}

// The folder holds only the two data sets: what an input wrote goes.
void reset_scratch_dir() {
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlink(entry->d_name);
        closedir(dir);
    }
    for (const auto& [name, text] : {std::pair{"a.toml", DATA_SET_A}, {"b.toml", DATA_SET_B}}) {
        FILE* out = std::fopen(name, "wb");
        if (!out) std::abort();
        std::fputs(text, out);
        std::fclose(out);
    }
}

bool is_letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the text shows the word ("inf" or "nan", any case) as a word of its own.
bool shows_word(const std::string& text, const std::string& word) {
    const std::string low = lower(text);
    for (size_t i = low.find(word); i != std::string::npos; i = low.find(word, i + 1)) {
        const size_t end = i + word.size();
        if ((i > 0 && is_letter(low[i - 1])) || (end < low.size() && is_letter(low[end]))) continue;
        return true;
    }
    return false;
}

bool shows_non_number(const std::string& text) {
    return shows_word(text, "inf") || shows_word(text, "nan");
}

// Whether an argument holds the word, in any case: a refusal may echo it.
bool typed(const CommandArgs& args, const std::string& word) {
    for (const std::string& a : args)
        if (lower(a).find(word) != std::string::npos) return true;
    return false;
}

// The text without the arguments it echoes (as typed, as a refusal escapes them, and the parts
// of a value: --name=value, a range FROM:TO:STEP), the longest first, so that an echo is taken
// whole. An echo shorter than "inf" cannot hold one.
std::string without_echoes(std::string text, const CommandArgs& args) {
    std::vector<std::string> echoes;
    for (const std::string& arg : args) {
        std::string escaped = refusal_line(arg).substr(10);
        escaped.pop_back();
        echoes.push_back(arg);
        echoes.push_back(escaped);
        for (size_t from = 0; from < arg.size();) {
            size_t end = arg.find_first_of("=:,", from);
            if (end == std::string::npos) end = arg.size();
            const std::string part = arg.substr(from, end - from);
            std::string escaped_part = refusal_line(part).substr(10);
            escaped_part.pop_back();
            echoes.push_back(part);
            echoes.push_back(escaped_part);
            from = end + 1;
        }
    }
    std::sort(echoes.begin(), echoes.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& e : echoes) {
        if (e.size() < 3) break;
        for (size_t at; (at = text.find(e)) != std::string::npos;) text.erase(at, e.size());
    }
    return text;
}

bool is_usage_line(const std::string& line) {
    return line.rfind("Usage: waitline ", 0) == 0 || line.rfind("       waitline ", 0) == 0 ||
           line.rfind("                ", 0) == 0;
}

// Whether the command line asks for more work than a fuzzer's pace allows (a long run of many
// customers, a what-if table of many rows of large capacities, a search of seeds).
bool too_long(const CommandArgs& args) {
    bool steady = false, solve = false, capacity = false, range = false;
    for (const std::string& a : args) {
        // --within tries up to 10000 seeds, each a run: seconds for one input
        if (a.rfind("--within", 0) == 0) return true;
        steady = steady || a == "--steady";
        solve = solve || a == "--solve";
        capacity = capacity || a.rfind("--capacity", 0) == 0;
        range = range || a.find(':') != std::string::npos;
    }
    if (solve && capacity && range) return true;
    if (!steady) return false;
    const SteadyParse parse = steady_parse(args);
    if (parse.refusal.status != EXIT_DONE) return false;
    const LongRunRequest& r = parse.request;
    // a run to a precision may go on to the most replications
    const double replications = parse.precision > 0 ? MOST_REPLICATIONS : r.replications;
    return replications * static_cast<double>(r.customers + r.warm_up) > 200000.0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string dir = "/tmp/waitline-fuzz-command-line-" + std::to_string(getpid()) + "-XXXXXX";
    char* cwd = getcwd(nullptr, 0);
    home_dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mkdtemp(dir.data()) == nullptr || cwd == nullptr || home_dir < 0) std::abort();
    scratch_dir = dir;
    std::atexit([] {
        if (chdir(scratch_dir.c_str()) != 0) return;
        reset_scratch_dir();
        unlink("a.toml");
        unlink("b.toml");
        if (chdir("/") == 0) rmdir(scratch_dir.c_str());
    });
    // Crash files go to the starting folder.
    static std::vector<char*> args;
    static std::string prefix = std::string("-artifact_prefix=") + cwd + "/";
    bool prefixed = false;
    for (int i = 1; i < *argc; i++)
        prefixed = prefixed || std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
                   std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0;
    if (!prefixed) {
        args.assign(*argv, *argv + *argc);
        args.push_back(prefix.data());
        args.push_back(nullptr);
        *argc = static_cast<int>(args.size()) - 1;
        *argv = args.data();
    }
    std::free(cwd);
    // Standard input is empty: a FILE of - reads nothing, and never waits.
    const int empty = open("/dev/null", O_RDONLY);
    if (empty < 0 || dup2(empty, STDIN_FILENO) < 0) std::abort();
    close(empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CommandArgs args(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (args.size() > 40) return -1;
    for (const std::string& a : args)
        if (a.find('/') != std::string::npos || a.size() > 300) return -1;
    if (too_long(args)) return -1;

    if (chdir(scratch_dir.c_str()) != 0) std::abort();
    reset_scratch_dir();
    reset_session();
    // As main runs a form without a terminal; the full-screen form is not run.
    CommandOutput o;
    if (const CommandForm* form = form_of(args, &o)) {
        const FormCall call = form_call(*form);
        if (!call) {
            if (fchdir(home_dir) != 0) std::abort();
            return -1;
        }
        o = call(args, {});
    }
    if (fchdir(home_dir) != 0) std::abort();

    if (o.status != EXIT_DONE && o.status != EXIT_RUN_REFUSED && o.status != EXIT_BAD_INPUT)
        finding("a status that is not 0, 1 or 2", args, o);
    if (o.status != EXIT_DONE) {
        if (o.err.rfind("waitline: ", 0) != 0) finding("a refusal without \"waitline: \"", args, o);
        size_t from = o.err.find('\n');
        if (from == std::string::npos) finding("a refusal that is not a line", args, o);
        while (++from < o.err.size()) {
            const size_t end = o.err.find('\n', from);
            const std::string line = o.err.substr(from, end - from);
            if (line.rfind("waitline: ", 0) != 0 && !is_usage_line(line))
                finding("a refusal's line that is neither a message nor the usage", args, o);
            if (end == std::string::npos) break;
            from = end;
        }
    }
    // The output of a run done shows its figures, and echoes no argument but whole (a data
    // set's comment, a file's name). A refusal echoes what it refuses, as CLI11 took it apart
    // too: there an inf or a nan counts where no argument holds one.
    bool non_number = false;
    if (o.status == EXIT_DONE)
        non_number = shows_non_number(without_echoes(o.out, args)) ||
                     shows_non_number(without_echoes(o.err, args));
    else
        for (const std::string word : {"inf", "nan"})
            non_number = non_number || (!typed(args, word) && shows_word(o.out + o.err, word));
    if (non_number) finding("an output that shows inf or nan", args, o);
    return 0;
}
