// Program entry: the command line and its four forms. The interactive form (with or without a
// data-set file) checks that a terminal is there, then runs the terminal back end and the main
// menu, which ends the program through its Quit item; the other three need no terminal.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "batch/batch_run.h"
#include "batch/command.h"
#include "batch/figures_forms.h"
#include "batch/generate.h"
#include "console/terminal.h"
#include "dataset/data_set.h"
#include "menu/main_menu.h"
#include "sim/record.h"

using namespace waitline;

namespace {

constexpr const char* USAGE_LINES =
    "Usage: waitline [FILE]\n"
    "       waitline --report [--ascii] FILE\n"
    "       waitline --timetable FILE\n"
    "       waitline --figures FILE [--csv]\n"
    "       waitline --fit FILE [--csv]\n"
    "       waitline --chart FILE\n"
    "       waitline --generate FILE --model M --population P --arrival-rate A\n"
    "                --service-rate S [--service-rate-2 S2] [--seed N] [--force]\n"
    "       waitline -h | --help | --version\n";

constexpr const char* HELP_TEXT =
    "\n"
    "Waitline is a teaching tool for queueing analysis: it simulates and animates a small\n"
    "queue (one server, two stations in series, or two servers in parallel), reports on the\n"
    "run with chi-square tests and steady-state statistics, and solves M/M/s problems.\n"
    "\n"
    "  waitline             runs full screen in a terminal of at least 80 x 25 characters,\n"
    "                       with the demonstration data\n"
    "  waitline FILE        the same with the data set of FILE (TOML); a FILE that does not\n"
    "                       exist is made at the first entry, and every entry is saved in it\n"
    "  --report FILE        writes everything GRAPHS & REPORTS shows for FILE's data set to\n"
    "                       standard output as plain text, a form feed between screens\n"
    "                       (--ascii: plain-ASCII glyphs)\n"
    "  --timetable FILE     writes the run's timetable as CSV: customer, arrival, station or\n"
    "                       server, begin, end, wait\n"
    "  --figures FILE       writes the run's measured figures: Wq, Ws, Lq, Ls, the share who\n"
    "                       waited and the busy shares (--csv: as CSV)\n"
    "  --fit FILE           writes the textbook chi-square tests of exponential gaps between\n"
    "                       arrivals and of exponential durations (--csv: as CSV)\n"
    "  --chart FILE         writes an SVG chart of the customers present over the run\n"
    "  --generate FILE      writes a new data set drawn at random: arrivals a Poisson process\n"
    "                       at A per 60 time units, durations exponential at S (and S2 for\n"
    "                       the second station or server); the same --seed gives the same\n"
    "                       file; an existing FILE is replaced only with --force\n"
    "\n"
    "Exit status: 0 done, 1 the run was refused (or no terminal), 2 a bad command line,\n"
    "file or value.\n"
    "\n"
    "Keys:\n"
    "  Up, Down (or H, P)   move the highlight in the main menu; Enter chooses\n"
    "  Space, Enter, F1, H, S, PgUp, Esc, Y, N\n"
    "                       as each report screen's prompt bar says\n"
    "  Esc                  during an animation or a scrolling report: finish it at once\n"
    "                       (the same last screen, without the pace)\n"
    "  Ctrl-S or Pause      hold the output; any key resumes it\n"
    "  F12                  print the screen: append it to waitline-print.txt\n"
    "  Ctrl-P               printer echo on/off: copy the text written to waitline-print.txt\n"
    "  Ctrl-C               end the program at once; Ctrl-Z suspends it\n"
    "  The Quit item of the main menu ends the program.\n";

constexpr int EXIT_NO_TERMINAL = 1;

// The forms that are calls (batch/command.h): the option that names each, and its call.
struct CommandForm {
    const char* option;
    CommandOutput (*run)(const CommandArgs& args, const CommandHooks& hooks);
};
constexpr CommandForm COMMAND_FORMS[] = {
    {"--figures", figures_command},
    {"--fit", fit_command},
    {"--chart", chart_command},
};

enum class Form { interactive, report, timetable, generate, help, version };

struct CommandLine {
    Form form = Form::interactive;
    std::string file;
    bool file_given = false;
    bool ascii = false;
    bool force = false;
    // --generate's values as typed; null when not given
    const char* model = nullptr;
    const char* population = nullptr;
    const char* arrival_rate = nullptr;
    const char* service_rate = nullptr;
    const char* service_rate_2 = nullptr;
    const char* seed = nullptr;
};

// An option that takes a value, and where CommandLine keeps it.
struct ValueOption {
    const char* name;
    const char* CommandLine::*field;
};
constexpr ValueOption VALUE_OPTIONS[] = {
    {"--model", &CommandLine::model},
    {"--population", &CommandLine::population},
    {"--arrival-rate", &CommandLine::arrival_rate},
    {"--service-rate", &CommandLine::service_rate},
    {"--service-rate-2", &CommandLine::service_rate_2},
    {"--seed", &CommandLine::seed},
};

struct FormOption {
    const char* name;
    Form form;
};
constexpr FormOption FORM_OPTIONS[] = {
    {"--report", Form::report},
    {"--timetable", Form::timetable},
    {"--generate", Form::generate},
    {"--help", Form::help},
    {"-h", Form::help},
    {"--version", Form::version},
};

[[noreturn]] void refuse_usage(const std::string& why) {
    fprintf(stderr, "waitline: %s\n%s", why.c_str(), USAGE_LINES);
    std::exit(EXIT_BAD_INPUT);
}

[[noreturn]] void refuse(const std::string& message) {
    fprintf(stderr, "waitline: %s\n", message.c_str());
    std::exit(EXIT_BAD_INPUT);
}

CommandLine parse_command_line(int argc, char** argv) {
    CommandLine line;
    bool form_given = false;
    bool options_ended = false;
    for (int i = 1; i < argc; i++) {
        std::string_view arg = argv[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            if (line.file_given)
                refuse_usage("one FILE only, not also \"" + std::string(arg) + "\"");
            line.file = std::string(arg);
            line.file_given = true;
            continue;
        }
        std::string_view name = arg.substr(0, arg.find('='));
        const char* value =
            arg.find('=') != std::string_view::npos ? argv[i] + name.size() + 1 : nullptr;
        bool known = false;
        for (const FormOption& f : FORM_OPTIONS) {
            if (name != f.name) continue;
            if (value) refuse_usage(std::string(name) + " takes no value");
            if (form_given)
                refuse_usage("one of --report, --timetable, --generate, --help and "
                             "--version only");
            line.form = f.form;
            form_given = known = true;
        }
        for (const ValueOption& v : VALUE_OPTIONS) {
            if (name != v.name) continue;
            if (!value) {
                if (i + 1 >= argc) refuse_usage(std::string(name) + " needs a value");
                value = argv[++i];
            }
            line.*v.field = value;
            known = true;
        }
        if (name == "--ascii" || name == "--force") {
            if (value) refuse_usage(std::string(name) + " takes no value");
            (name == "--ascii" ? line.ascii : line.force) = true;
            known = true;
        }
        if (!known) refuse_usage("unknown option \"" + std::string(arg) + "\"");
    }
    const bool generating = line.form == Form::generate;
    if (line.ascii && line.form != Form::report) refuse_usage("--ascii goes with --report");
    if (!generating && (line.force || line.model || line.population || line.arrival_rate ||
                        line.service_rate || line.service_rate_2 || line.seed))
        refuse_usage("--model, --population, the rates, --seed and --force go with --generate");
    const bool needs_file = line.form == Form::report || line.form == Form::timetable || generating;
    if (needs_file && !line.file_given) refuse_usage("FILE is missing");
    if (line.file_given && line.file.empty()) refuse_usage("FILE is empty: name a file");
    if ((line.form == Form::help || line.form == Form::version) && line.file_given)
        refuse_usage("unknown argument \"" + line.file + "\"");
    return line;
}

// ---- values of --generate ------------------------------------------------------------------

long whole_value(const char* text, const char* option, long min, long max) {
    long value = 0;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    if (*text == '\0' || stop != end || error != std::errc() || value < min || value > max)
        refuse(std::string(option) + " must be a whole number from " + std::to_string(min) +
               " to " + std::to_string(max) + ", not \"" + text + "\"");
    return value;
}

double rate_value(const char* text, const char* option) {
    double value = 0;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    if (*text == '\0' || stop != end || error != std::errc() || !(value > 0) ||
        !std::isfinite(value))
        refuse(std::string(option) +
               " must be a number above 0 (per 60 time units, with a "
               "decimal point), not \"" +
               text + "\"");
    return value;
}

uint64_t seed_value(const char* text) {
    uint64_t value = 0;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    if (*text == '\0' || stop != end || error != std::errc())
        refuse(std::string("--seed must be a whole number from 0 to 18446744073709551615, not \"") +
               text + "\"");
    return value;
}

int run_generate(const CommandLine& line) {
    const char* missing = !line.model          ? "--model"
                          : !line.population   ? "--population"
                          : !line.arrival_rate ? "--arrival-rate"
                          : !line.service_rate ? "--service-rate"
                                               : nullptr;
    if (missing) refuse_usage(std::string("--generate needs ") + missing);
    GenerateRequest request{};
    request.model = static_cast<int16_t>(whole_value(line.model, "--model", 1, 3));
    request.population =
        static_cast<int16_t>(whole_value(line.population, "--population", 1, MAX_POPULATION));
    request.arrival_rate = rate_value(line.arrival_rate, "--arrival-rate");
    request.service_rate = rate_value(line.service_rate, "--service-rate");
    request.service_rate_2 = line.service_rate_2
                                 ? rate_value(line.service_rate_2, "--service-rate-2")
                                 : request.service_rate;
    const bool seed_drawn = line.seed == nullptr;
    if (seed_drawn) {
        std::random_device device;
        request.seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    } else {
        request.seed = seed_value(line.seed);
    }
    struct stat existing;
    if (!line.force && lstat(line.file.c_str(), &existing) == 0)
        refuse(line.file + ": exists already: give --force to write over it");

    int fitting = generate_data_set(request);
    if (fitting < request.population) {
        refuse("times would pass 32767 with a population of " + std::to_string(request.population) +
               " (seed " + std::to_string(request.seed) +
               "): the largest population that fits is " + std::to_string(fitting));
    }
    std::string error;
    if (!data_set_save(line.file, &error, generate_comment(request, seed_drawn))) refuse(error);
    return EXIT_DONE;
}

// ---- the other forms -----------------------------------------------------------------------

// Loads FILE into the record; a missing file is an error unless `may_be_missing`.
void load_data_set(const std::string& file, bool may_be_missing) {
    std::string error;
    switch (data_set_load(file, &error)) {
        case LoadResult::loaded: return;
        case LoadResult::missing:
            if (may_be_missing) return;
            refuse(file + ": no such file");
        case LoadResult::refused: refuse(error);
    }
}

int print_batch_result(const BatchResult& result, const std::string& file) {
    if (result.status != EXIT_DONE) {
        fprintf(stderr, "waitline: %s: %s\n", file.c_str(), result.refusal.c_str());
        return result.status;
    }
    fwrite(result.text.data(), 1, result.text.size(), stdout);
    if (fflush(stdout) != 0) {
        fprintf(stderr, "waitline: standard output: %s\n", std::strerror(errno));
        return EXIT_BAD_INPUT;
    }
    return EXIT_DONE;
}

// The form among COMMAND_FORMS that the command line names, or null.
const CommandForm* command_form_of(int argc, char** argv) {
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; i++)
        for (const CommandForm& form : COMMAND_FORMS)
            if (std::string_view(argv[i]) == form.option) return &form;
    return nullptr;
}

// Runs a form that is a call and writes its text, checking the writes.
int run_command_form(const CommandForm& form, int argc, char** argv) {
    const CommandOutput output = form.run(CommandArgs(argv + 1, argv + argc), CommandHooks{});
    fputs(output.err.c_str(), stderr);
    fwrite(output.out.data(), 1, output.out.size(), stdout);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "waitline: standard output: %s\n", std::strerror(errno));
        return EXIT_BAD_INPUT;
    }
    return output.status;
}

// Tells, once the terminal is restored, that the last entries are not in the file.
void report_unsaved_entries() {
    const std::string& why = data_set_last_save_error();
    if (!why.empty()) fprintf(stderr, "waitline: the last entry was not saved: %s\n", why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (const CommandForm* form = command_form_of(argc, argv))
        return run_command_form(*form, argc, argv);
    CommandLine line = parse_command_line(argc, argv);
    switch (line.form) {
        case Form::help:
            fputs(USAGE_LINES, stdout);
            fputs(HELP_TEXT, stdout);
            return EXIT_DONE;
        case Form::version: printf("waitline %s\n", WAITLINE_VERSION); return EXIT_DONE;
        case Form::generate: return run_generate(line);
        case Form::report:
            load_data_set(line.file, false);
            return print_batch_result(batch_report(line.ascii), line.file);
        case Form::timetable:
            load_data_set(line.file, false);
            return print_batch_result(batch_timetable(), line.file);
        case Form::interactive: break;
    }
    if (line.file_given) load_data_set(line.file, true);
    if (!terminal_available()) {
        fputs("waitline: standard input and output must be a terminal (run it in a terminal window "
              "of 80 x 25)\n",
              stderr);
        return EXIT_NO_TERMINAL;
    }
    if (line.file_given) {
        data_set_bind(line.file);
        atexit(report_unsaved_entries);  // runs after the terminal is put back
    }
    terminal_begin();
    main_menu();
}
