// The three forms: the command line, the data set, its run, and the text of the figures, the
// fit tests or the chart.
#include "batch/figures_forms.h"

#include <cstdio>
#include <sys/stat.h>

#include "batch/command_line.h"
#include "batch/data_set_forms.h"
#include "batch/json_output.h"
#include "chart/charts.h"
#include "dataset/data_set.h"
#include "dataset/data_set_file.h"
#include "dataset/data_set_format.h"
#include "figures/exponential_fit.h"
#include "maths/number_text.h"
#include "menu/session.h"
#include "sim/timetable.h"

namespace waitline {

namespace {

// What differs between the three forms.
struct FiguresForm {
    // Used whole for the parser and, without its two dashes, as the name at the head of the JSON
    // document.
    const char* option;  // "--figures"
    // False keeps run_figures_form from asking the parser about --csv, an option that
    // CHART_OPTIONS has no row for.
    bool takes_csv;
    std::string (*text)(const Timetable& timetable, bool csv);
    // the document of --json, after its head and "file": null for a form without it
    void (*json)(const Timetable& timetable, Json& document);
};

// The unnamed flag is there only to match the `text` pointer of FiguresForm; a chart has no CSV
// variant.
std::string chart_text(const Timetable& timetable, bool) { return run_chart(timetable); }

void figures_json(const Timetable& timetable, Json& document) {
    // The rows are built from the CSV text, so --json and --csv give the same measures from a
    // single table.
    document["measures"] = json_rows_of_csv(figures_table(timetable, true));
}

// The CSV's rows, and the whole-tick caveat of each series (null where it has none).
void fit_json(const Timetable& timetable, Json& document) {
    Json series = json_rows_of_csv(fit_table(timetable, true));
    // Row i of the table is matched with series i by position alone, so fit_table and
    // fit_series_of_run must list the series in the same order. The loop below stops at the
    // shorter of the two, which keeps both indexes in range.
    const std::vector<NamedValues> values = fit_series_of_run(timetable);
    for (size_t i = 0; i < series.size() && i < values.size(); i++) {
        const std::string caveat = whole_tick_caveat(exponential_fit(values[i].values));
        // The key is set for each matched series, with null for an empty caveat, so a reader of
        // the JSON need not test whether the key is there.
        series[i]["caveat"] = caveat.empty() ? Json(nullptr) : Json(caveat);
    }
    document["series"] = series;
}

constexpr FiguresForm FIGURES_FORM = {"--figures", true, figures_table, figures_json};
constexpr FiguresForm FIT_FORM = {"--fit", true, fit_table, fit_json};
constexpr FiguresForm CHART_FORM = {"--chart", false, chart_text, nullptr};

CommandOutput refused(int status, const std::string& message) {
    return {status, "", refusal_line(message)};
}

// The form's command line, its data set (FILE's, or the record's as it stands) and its run;
// then its text.
CommandOutput run_figures_form(const FiguresForm& form, const CommandArgs& args, bool of_record) {
    // The second argument is false for the record's data set, whose command line carries no FILE,
    // and true for the commands that load one.
    FormParser parser(form.option, !of_record);
    if (!parser.parse(args)) return parser.refusal();
    const std::string& file = parser.file();
    const bool csv = form.takes_csv && parser.on("--csv");
    // The null test on `json` comes first: a form without a JSON writer neither looks up --json
    // nor reaches the call through the pointer below.
    const bool json = form.json && parser.on("--json");
    if (csv && json) {
        // The refusal is put into the parser and read back from it, so this conflict leaves by the
        // same path as a faulty command line.
        parser.refuse("--json and --csv: give one of them");
        return parser.refusal();
    }
    if (!of_record) {
        // The load writes the record's inputs, and the run below reads them, so the order matters.
        // For the record's own data set the load is skipped and the inputs stay as they are.
        if (const std::string refusal = load_batch_data_set(file); !refusal.empty())
            return refused(EXIT_BAD_INPUT, refusal);
    }
    const RunResult run = run_timetable_of(program_session().record);
    // Past this test the timetable is that of a run that took place; a refused run gets its own
    // status, EXIT_RUN_REFUSED, apart from the EXIT_BAD_INPUT of a file that could not be loaded.
    if (!run.ran())
        return refused(EXIT_RUN_REFUSED, (of_record ? "the data set" : data_set_name(file)) + ": " +
                                             run_check_text(run.verdict));
    if (json) {
        // The offset of 2 skips the dashes, so "--fit" becomes "fit". Each option in the form
        // table must therefore start with two dashes.
        Json document = json_head(form.option + 2);
        document["file"] = of_record ? Json(nullptr) : Json(file);
        form.json(run.timetable, document);
        return {EXIT_DONE, json_text(document), ""};
    }
    return {EXIT_DONE, form.text(run.timetable, csv), ""};
}

std::string six_decimals(const RunMeasure& m) {
    // An undefined measure is printed as a word, so the 0 kept in its value is not taken for a
    // measured zero.
    return m.defined ? printed("%.6f", m.value) : "undefined";
}

// The value of a measure of the run.
RunMeasure measure_named(const std::vector<RunMeasure>& measures, const std::string& name) {
    for (const RunMeasure& m : measures)
        if (m.name == name) return m;
    // A name that is not found gives a measure marked undefined, which six_decimals turns into
    // "undefined"; the chart's description is still written in full.
    return {name, false, 0, "", "", ""};
}

}  // namespace

CommandOutput figures_command(const CommandArgs& args, const CommandHooks&) {
    return run_figures_form(FIGURES_FORM, args, false);
}
CommandOutput fit_command(const CommandArgs& args, const CommandHooks&) {
    return run_figures_form(FIT_FORM, args, false);
}
CommandOutput chart_command(const CommandArgs& args, const CommandHooks&) {
    return run_figures_form(CHART_FORM, args, false);
}

CommandOutput figures_of_record(const CommandArgs& args) {
    return run_figures_form(FIGURES_FORM, args, true);
}
CommandOutput fit_of_record(const CommandArgs& args) {
    return run_figures_form(FIT_FORM, args, true);
}
CommandOutput chart_of_record() { return run_figures_form(CHART_FORM, {"--chart"}, true); }

// Each visit becomes pairs of +1 and -1 changes at its times, from which run_chart_svg draws the
// steps. The model decides what is counted: the line and the busy servers where servers share a
// line, or the customers present at each station otherwise.
std::string run_chart(const Timetable& timetable) {
    const ModelComputation& model = model_computation(timetable.model);
    const bool line_shared = model.servers_per_line > 1;
    RunChartRequest request;
    int customers = 0;
    // Visits are not customers: only a visit for which first_visit holds is counted, so a customer
    // with several visits adds one to the number in the title.
    for (const Visit& v : timetable.visits)
        if (first_visit(timetable, v)) customers++;
    if (line_shared) {
        CountSeries line{"Customers in the line", {}};
        CountSeries busy{"Busy servers", {}};
        // A visit that arrives at 5, begins at 8 and ends at 12 gives the line +1 at 5 and -1 at
        // 8, and the servers +1 at 8 and -1 at 12. The changes are listed visit by visit, so their
        // times need not be in order: an arrival at 6 in the next visit comes after the -1 at 8.
        for (const Visit& v : timetable.visits) {
            line.changes.push_back({v.arrival, +1});
            line.changes.push_back({v.begin, -1});
            busy.changes.push_back({v.begin, +1});
            busy.changes.push_back({v.end, -1});
        }
        request.series = {line, busy};
        request.y_label = "Customers waiting, servers busy (count)";
    } else {
        // Stations count from 1, as `place` does in a visit.
        for (int s = 1; s <= model.stations; s++) {
            CountSeries station{"Customers at station " + std::to_string(s), {}};
            for (const Visit& v : timetable.visits) {
                if (v.place != s) continue;
                station.changes.push_back({v.arrival, +1});
                // The count drops at the end of the visit, not at its beginning, so a station's
                // curve includes both those waiting and the one being served.
                station.changes.push_back({v.end, -1});
            }
            request.series.push_back(station);
        }
        request.y_label = "Customers present (count)";
    }
    request.end = run_length(timetable);
    request.title = "The run of " + std::to_string(customers) + " customers, model " +
                    std::to_string(model_number(timetable.model)) + ": " + model.name;
    const std::vector<RunMeasure> measures = run_figures(timetable);
    // Several stations are tested before a shared line; with one station and one server per line
    // the phrase is empty and the sentence reads "Measured: Ls = ...".
    const char* whole = model.stations > 1 ? " for the whole system"
                        : line_shared      ? " for the line"
                                           : "";
    request.desc =
        "A step chart of the customers present over the run's " + std::to_string(request.end) +
        " time units" + (line_shared ? ", waiting in the line and in service" : "") + ". Measured" +
        whole + ": Ls = " + six_decimals(measure_named(measures, "Ls")) +
        " customers, Wq = " + six_decimals(measure_named(measures, "Wq")) + " time units.";
    return run_chart_svg(request);
}

std::string svg_file_refusal(const std::string& file, bool force) {
    if (file == SVG_TO_OUTPUT) return {};
    // Only a regular file is read (a FIFO would wait for a writer); the write refuses the rest
    // in its own words (a folder, a link).
    struct stat existing;
    // lstat looks at the name itself, so a symbolic link is not a regular file here, even when it
    // points to one. A name that does not exist also returns empty, which means the chart may be
    // written.
    if (lstat(file.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return {};
    std::string text, error;
    RecordInputs inputs;
    DataSetProblem problem;
    // Either sign is enough: the first line alone protects a data set too damaged to parse, and
    // the parse protects one that lacks that line. This comes before the test of `force`, so
    // --force does not lift the refusal. A file that cannot be read within the size limit falls
    // through to the --force rule.
    if (read_any_file(file, DATA_SET_MAX_BYTES, &text, &error) == ReadResult::read &&
        (text.rfind(DATA_SET_FIRST_LINE, 0) == 0 || parse_data_set(text, &inputs, &problem)))
        return refusal_line(file + ": holds a data set, which a chart never replaces: name "
                                   "another file");
    if (!force) return refusal_line(file + ": exists already: give --force to write over it");
    return {};
}

CommandOutput with_svg_chart(CommandOutput output, const std::string& file,
                             const std::string& svg) {
    if (file == SVG_TO_OUTPUT) {
        // The table must be moved to `err` before `out` is overwritten with the chart, or it would
        // be lost. Appending keeps the lines already there in front of it.
        output.err += output.out;
        output.out = svg;
        return output;
    }
    // On a failed write the table is dropped and the status changed, but earlier lines in `err`
    // stay. On success the output goes back as it came, table included.
    if (const std::string error = write_svg_file(file, svg); !error.empty()) {
        output.status = EXIT_BAD_INPUT;
        output.out.clear();
        output.err += error;
    }
    return output;
}

std::string write_svg_file(const std::string& file, const std::string& svg) {
    std::string error;
    if (write_file_atomically(file, svg, nullptr, &error)) return {};
    return "waitline: " + error + "\n";
}

}  // namespace waitline
