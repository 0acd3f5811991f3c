// Program entry of the web edition: the page becomes the console's back end. The data set is the
// one the user opened on the page (which starts the page afresh), else the one the page kept from
// the last visit, else the demonstration data. The session is bound to a file, as `waitline FILE`
// binds it, so that every completed entry writes the data set whole; the back end keeps that file
// in the page, which stores it and offers it to "Save data set". Then the main menu runs until its
// Quit item is chosen, and the program ends (the page then says so).
//
// The page also calls the batch forms (--solve, --steady, --figures, --fit, --chart) through the
// exported functions below, between the program's key waits: the program is asleep in the
// browser then, and the forms touch none of its state (the figures run the record's data set on
// a copy), so its screen and its waits go on as they were. A long run goes a slice at a time, the
// page asking for each, so that the page and the program stay responsive meanwhile.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "batch/command.h"
#include "batch/data_set_forms.h"
#include "batch/figures_forms.h"
#include "batch/network_form.h"
#include "batch/solve.h"
#include "batch/steady_form.h"
#include "console/console.h"
#include "console/web.h"
#include "dataset/data_set.h"
#include "dataset/data_set_format.h"
#include "dataset/printable.h"
#include "menu/main_menu.h"
#include "menu/session.h"
#include "menu/session_file.h"

using namespace waitline;

namespace {

constexpr const char* DEFAULT_FILE_NAME = "waitline.toml";
// The session's file, in the program's own file system (it lasts as long as the page).
constexpr const char* SESSION_FILE = "waitline.toml";

// The data set the page hands over, read into the record; its name, or empty when the record
// is as it was.
std::string read_page_data_set() {
    std::string name;
    std::string text;
    std::string error;
    if (web_opened_file(&name, &text)) {
        if (data_set_from_toml(text, name, &program_session().record.inputs, &error)) {
            web_show_note("Opened the data set " + printable(name) + ".");
            return name;
        }
        web_show_note(error + " (the data set is as it was)");
    }
    if (web_kept_file(&name, &text)) {
        if (data_set_from_toml(text, name, &program_session().record.inputs, &error)) return name;
        web_show_note("The data set kept in this browser cannot be read (" + error +
                      "): the demonstration data is used.");
    }
    return {};
}

// ---- the forms the page calls ----------------------------------------------------------------
// The page's side (web/page/bridge.mjs, "the calls into web_main.cpp"): the command line of a
// call is Module.page.callArgs, its first argument the form's option, and the call hands its
// output to Module.page.callDone.

// clang-format off
EM_JS(int, page_call_arg_count, (), { return Module.page.callArgs.length; });
EM_JS(int, page_call_arg_length, (int i), { return lengthBytesUTF8(Module.page.callArgs[i]); });
EM_JS(void, page_call_arg_copy, (int i, char* out, int size), {
    stringToUTF8(Module.page.callArgs[i], out, size);
});
// An argument that holds a file's bytes, one character each (an opened file, as it is).
EM_JS(int, page_call_bytes_length, (int i), { return Module.page.callArgs[i].length; });
EM_JS(void, page_call_bytes_copy, (int i, char* out), {
    const bytes = Module.page.callArgs[i];
    for (let k = 0; k < bytes.length; k++) HEAPU8[out + k] = bytes.charCodeAt(k);
});
// The results of a long run's parts, which the page's workers run side by side (bytes: see
// results_bytes).
EM_JS(void, page_part_done, (const char* bytes, int length), {
    Module.page.partDone(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, page_parts_length, (), { return Module.page.parts.length; });
EM_JS(void, page_parts_copy, (char* out), { HEAPU8.set(Module.page.parts, out); });
EM_JS(int, page_network_text_length, (), { return lengthBytesUTF8(Module.page.networkText); });
EM_JS(void, page_network_text_copy, (char* out, int size), {
    stringToUTF8(Module.page.networkText, out, size);
});
EM_JS(void, page_call_done, (int status, const char* out, int out_length, const char* err,
                             int err_length, const char* chart, int chart_length), {
    Module.page.callDone({ status, out: UTF8ToString(out, out_length),
                           err: UTF8ToString(err, err_length),
                           chart: UTF8ToString(chart, chart_length) });
});
// clang-format on

// How many arrivals a long run simulates between two looks at the clock (customers counted, of
// a network).
constexpr uint64_t ARRIVALS_PER_LOOK = 2000;
// The file of the network panel's text, written before each call of a network form.
constexpr const char* NETWORK_FILE = "network.toml";

CommandArgs page_call_args() {
    CommandArgs args;
    const int count = page_call_arg_count();
    for (int i = 0; i < count; i++) {
        std::string arg(static_cast<size_t>(page_call_arg_length(i)) + 1, '\0');
        page_call_arg_copy(i, arg.data(), static_cast<int>(arg.size()));
        arg.resize(arg.size() - 1);
        args.push_back(arg);
    }
    return args;
}

// Whether main runs: the page's own instance of the program, whose record and console are the
// session's. The page's second instance (its worker, which never runs main) may run the forms
// that use them.
bool interactive = false;

void hand_over(const CommandOutput& output, const std::string& chart) {
    page_call_done(output.status, output.out.data(), static_cast<int>(output.out.size()),
                   output.err.data(), static_cast<int>(output.err.size()), chart.data(),
                   static_cast<int>(chart.size()));
}

// Whether `file` names the session's file, by any of its names: a chart written there would
// overwrite the data set the page keeps.
bool is_session_file(const std::string& file) {
    struct stat named, session;
    return !file.empty() && stat(file.c_str(), &named) == 0 && stat(SESSION_FILE, &session) == 0 &&
           named.st_dev == session.st_dev && named.st_ino == session.st_ino;
}

// The refusal of a chart file that is the session's file, or nothing.
std::optional<CommandOutput> svg_refusal(const std::string& file) {
    if (!is_session_file(file)) return std::nullopt;
    return CommandOutput{EXIT_BAD_INPUT, "",
                         "waitline: --svg " + file +
                             ": is the file of the session's data set: not written\n"};
}

// The results of replications as bytes, from one instance of the program to another in the
// same page (the same build): each replication's measures, the count of its trace's points and
// the points, as they lie in memory.
std::string results_bytes(const std::vector<ReplicationResult>& results) {
    std::string bytes;
    auto put = [&bytes](const void* data, size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    for (const ReplicationResult& result : results) {
        put(result.values.data(), sizeof result.values);
        const uint64_t points = result.trace.size();
        put(&points, sizeof points);
        put(result.trace.data(), points * sizeof(TracePoint));
    }
    return bytes;
}

// The results results_bytes gave the bytes of; false where the bytes are not such.
bool results_from_bytes(const std::string& bytes, std::vector<ReplicationResult>* results) {
    size_t at = 0;
    auto get = [&](void* data, size_t size) {
        if (bytes.size() - at < size) return false;
        std::memcpy(data, bytes.data() + at, size);
        at += size;
        return true;
    };
    while (at < bytes.size()) {
        ReplicationResult result;
        uint64_t points = 0;
        if (!get(result.values.data(), sizeof result.values) || !get(&points, sizeof points) ||
            points > TRACE_POINTS)
            return false;
        result.trace.resize(points);
        if (!get(result.trace.data(), points * sizeof(TracePoint))) return false;
        results->push_back(std::move(result));
    }
    return true;
}

// The long run the page has begun (of a queue or of a network), while it runs, or its refusal
// of the chart file; a part of a run hands over its results, not the run's output.
std::optional<SteadySlices> running_long_run;
bool running_part = false;
std::optional<NetworkSlices> running_network_run;
std::optional<CommandOutput> refused_long_run;

// Writes the network panel's text to NETWORK_FILE; false with the refusal handed over.
bool write_network_text() {
    std::string text(static_cast<size_t>(page_network_text_length()) + 1, '\0');
    page_network_text_copy(text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    std::string error;
    if (write_file_atomically(NETWORK_FILE, text, nullptr, &error)) return true;
    hand_over({EXIT_BAD_INPUT, "", "waitline: " + error + "\n"}, "");
    return false;
}

// --solve --network on the panel's text: the form's output and the drawing of the network.
void call_network_solve(const CommandArgs& args) {
    if (!write_network_text()) return;
    const NetworkSolveParse parse = network_solve_parse(args);
    if (parse.refusal.status == EXIT_DONE) {
        if (const auto refusal = svg_refusal(parse.svg)) {
            hand_over(*refusal, "");
            return;
        }
    }
    const CommandOutput output = network_solve_output(parse);
    hand_over(output, output.status == EXIT_DONE ? network_solve_drawing(parse) : "");
}

// --solve, parsed once: the refusal of a chart file that is the session's file, or the form's
// output and, for the page's panel, the what-if chart (empty for one row).
void call_solve(const CommandArgs& args) {
    if (network_given(args)) {
        call_network_solve(args);
        return;
    }
    const SolveParse parse = solve_table(args);
    if (parse.status == EXIT_DONE) {
        if (const auto refusal = svg_refusal(parse.table.svg_file)) {
            hand_over(*refusal, "");
            return;
        }
    }
    hand_over(solve_output(parse), parse.status == EXIT_DONE ? solve_chart(parse.table) : "");
}

// The forms the page calls at once, by their option (a long run goes in slices, below).
struct PageForm {
    const char* option;
    void (*call)(const CommandArgs& args);
};
constexpr PageForm PAGE_FORMS[] = {
    {"--solve", call_solve},
    {"--figures", [](const CommandArgs& args) { hand_over(figures_of_record(args), ""); }},
    {"--fit", [](const CommandArgs& args) { hand_over(fit_of_record(args), ""); }},
    {"--chart", [](const CommandArgs&) { hand_over(chart_of_record(), ""); }},
    // --report drives the menu on the in-memory console and loads its file into the record:
    // only the worker's instance runs it, on the data set handed over (waitline_use_data_set).
    {"--report",
     [](const CommandArgs& args) {
         if (interactive)
             hand_over({EXIT_BAD_INPUT, "", "waitline: --report runs in the page's worker\n"}, "");
         else
             hand_over(report_command(args), "");
     }},
};

}  // namespace

// Runs the form whose option is the first of the command line the page gives, and hands over
// its output (and the panel's chart, where it has one).
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_call() {
    const CommandArgs args = page_call_args();
    for (const PageForm& form : PAGE_FORMS) {
        if (!args.empty() && args[0] == form.option) {
            form.call(args);
            return;
        }
    }
    hand_over({EXIT_BAD_INPUT, "", "waitline: no such form\n"}, "");
}

// The worker's instance: the page's data set (the call's one argument, its text) becomes the file
// of the session's name, which --report reads and a chart file may not overwrite.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_use_data_set() {
    const CommandArgs args = page_call_args();
    if (interactive || args.size() != 1) return;
    if (std::FILE* file = std::fopen(SESSION_FILE, "wb")) {
        std::fwrite(args[0].data(), 1, args[0].size(), file);
        std::fclose(file);
    }
}

// Whether a file the user opens is a data set, before the page starts afresh with it: its name
// (argument 0) and bytes (argument 1); status 0, or 2 and the note the page shows. Touches no
// state of the program.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_check_data_set() {
    const CommandArgs args = page_call_args();
    if (args.size() != 2) return;
    std::string bytes(static_cast<size_t>(page_call_bytes_length(1)), '\0');
    page_call_bytes_copy(1, bytes.data());
    RecordInputs inputs;
    DataSetProblem problem;
    if (parse_data_set(bytes, &inputs, &problem)) {
        hand_over({EXIT_DONE, "", ""}, "");
        return;
    }
    hand_over(
        {EXIT_BAD_INPUT, "", located_problem(args[0], problem) + " (the data set is as it was)"},
        "");
}

// The page's "Animations" switch: 1 keeps the pace of animations, 0 runs them at once.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_set_paced(int paced) { web_set_paced(paced != 0); }

// How many parts the long run (--steady, of a queue) on the command line the page gives may be
// cut into, each a share of its replications, with the same output: on its --threads, or
// without one on the browser's `cores` (1 where it is refused).
extern "C" EMSCRIPTEN_KEEPALIVE int waitline_long_run_parts(int cores) {
    const CommandArgs args = page_call_args();
    const SteadyParse parse = steady_parse(args);
    if (network_given(args) || (parse.refusal.status == EXIT_DONE && svg_refusal(parse.svg)))
        return 1;
    const bool threads_given = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return arg == "--threads" || arg.rfind("--threads=", 0) == 0;
    });
    return SteadySlices(args, 0, 0).parts(threads_given ? parse.threads : cores);
}

// Begins part `part` of `parts` of the long run on the command line the page gives (the parts
// take the replications in turn, in about equal shares): it hands over their results
// (page_part_done) at its end, not the run's output.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_long_run_part_begin(int part, int parts) {
    const CommandArgs args = page_call_args();
    const int replications = steady_parse(args).request.replications;
    const int first = static_cast<int>(int64_t{replications} * part / std::max(parts, 1));
    const int end = static_cast<int>(int64_t{replications} * (part + 1) / std::max(parts, 1));
    refused_long_run.reset();
    running_network_run.reset();
    running_long_run.emplace(args, first, end - first);
    running_part = true;
}

// The output of the long run on the command line the page gives from the results of all its
// parts (Module.page.parts, their bytes in the replications' order): the same as the whole run
// in one part.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_long_run_combine() {
    const CommandArgs args = page_call_args();
    std::string bytes(static_cast<size_t>(page_parts_length()), '\0');
    page_parts_copy(bytes.data());
    std::vector<ReplicationResult> results;
    SteadySlices run(args, 0, 0);
    if (!results_from_bytes(bytes, &results) ||
        static_cast<int>(results.size()) != steady_parse(args).request.replications) {
        hand_over({EXIT_BAD_INPUT, "", "waitline: the parts of the long run do not make a whole\n"},
                  "");
        return;
    }
    run.add_results(results);
    hand_over(run.output(), run.chart());
}

// Begins a long run (--steady) on the command line the page gives.
extern "C" EMSCRIPTEN_KEEPALIVE void waitline_long_run_begin() {
    const CommandArgs args = page_call_args();
    refused_long_run.reset();
    running_long_run.reset();
    running_network_run.reset();
    running_part = false;
    if (network_given(args)) {
        if (!write_network_text()) return;
        const NetworkSteadyParse parse = network_steady_parse(args);
        if (parse.refusal.status == EXIT_DONE) refused_long_run = svg_refusal(parse.svg);
        if (!refused_long_run) running_network_run.emplace(args);
        return;
    }
    const SteadyParse parse = steady_parse(args);
    if (parse.refusal.status == EXIT_DONE) refused_long_run = svg_refusal(parse.svg);
    if (!refused_long_run) running_long_run.emplace(args);
}

// Runs the long run for about `ms` milliseconds and returns the share done; once it is done,
// hands over its output and its chart first (and returns 1).
extern "C" EMSCRIPTEN_KEEPALIVE double waitline_long_run_advance(double ms) {
    if (refused_long_run) {
        hand_over(*refused_long_run, "");
        refused_long_run.reset();
        return 1;
    }
    const double until = emscripten_get_now() + ms;
    if (running_network_run) {
        double done = 0;
        do done = running_network_run->advance(ARRIVALS_PER_LOOK);
        while (!running_network_run->done() && emscripten_get_now() < until);
        if (!running_network_run->done()) return done;
        hand_over(running_network_run->output(), running_network_run->chart());
        running_network_run.reset();
        return 1;
    }
    if (!running_long_run) return 1;
    double done = 0;
    do done = running_long_run->advance(ARRIVALS_PER_LOOK);
    while (!running_long_run->done() && emscripten_get_now() < until);
    if (!running_long_run->done()) return done;
    if (running_part) {
        const std::string bytes = results_bytes(running_long_run->results());
        page_part_done(bytes.data(), static_cast<int>(bytes.size()));
    } else {
        hand_over(running_long_run->output(), running_long_run->chart());
    }
    running_long_run.reset();
    return 1;
}

int main() {
    interactive = true;
    web_begin();
    std::string name = read_page_data_set();
    if (name.empty()) name = DEFAULT_FILE_NAME;
    std::string error;
    if (!data_set_save(SESSION_FILE, program_session().record.inputs, &error) ||
        !session_file_open(SESSION_FILE, &error))
        web_show_note(error);
    web_keep_file(name, data_set_to_toml(program_session().record.inputs));
    con_exit(main_menu());
}
