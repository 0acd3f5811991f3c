// The forms that show a run in textbook terms: --figures (the measured figures), --fit (the
// textbook chi-square tests of exponentiality) and --chart (the customers present over time, as
// SVG). Each runs the data set of its FILE in the record, as --timetable does, and returns the
// text to print (command.h); the pieces under them serve the page with the run in the record.
#pragma once

#include <string>

#include "batch/command.h"
#include "batch/option_table.h"
#include "figures/run_figures.h"

namespace waitline {

// The option tables of the three forms.
inline constexpr OptionRow FIGURES_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data set", "", true},
    {"--csv", OptionKind::flag, "", {}, "", "writes CSV"},
    {"--json", OptionKind::flag, "", {}, "", "writes JSON"},
};
inline constexpr OptionRow FIT_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data set", "", true},
    {"--csv", OptionKind::flag, "", {}, "", "writes CSV"},
    {"--json", OptionKind::flag, "", {}, "", "writes JSON"},
};
inline constexpr OptionRow CHART_OPTIONS[] = {
    {"FILE", OptionKind::file, "", {}, "", "the data set", "", true},
};

// waitline --figures FILE [--csv] [--json]
CommandOutput figures_command(const CommandArgs& args, const CommandHooks& hooks);
// waitline --fit FILE [--csv] [--json]
CommandOutput fit_command(const CommandArgs& args, const CommandHooks& hooks);
// waitline --chart FILE
CommandOutput chart_command(const CommandArgs& args, const CommandHooks& hooks);

// The same three on the data set that the record holds (the page's current data set), with the
// command line of the form without FILE ("--figures", "--csv"): the text is what the form
// prints for a FILE holding that data set. A refused run names "the data set". They run the
// data set on a copy of the record (run_timetable_of) and leave the record and the console as
// they were, so the page calls them while the program waits for a key.
CommandOutput figures_of_record(const CommandArgs& args);
CommandOutput fit_of_record(const CommandArgs& args);
CommandOutput chart_of_record();

// The step chart of a run: the customers present at each station (models 1 and 2), or the
// customers in the line and the busy servers (model 3), with the measured Ls and Wq in its
// description. It names no file, so a run gives the same SVG wherever it is drawn.
std::string run_chart(const Timetable& timetable);

// Writes a chart to FILE as --svg FILE asks (--steady, --solve): atomically, so that FILE is
// either the whole chart or as it was. Empty when written; else the line for standard error,
// "waitline: FILE: why\n", which goes with status EXIT_BAD_INPUT.
std::string write_svg_file(const std::string& file, const std::string& svg);

// --svg - : the chart goes to standard output (and the form's table to standard error).
constexpr const char* SVG_TO_OUTPUT = "-";
// Whether --svg FILE may be written, before anything is run: an existing FILE only with
// --force (`force`), and never one that holds a data set (a Waitline data set, even one it
// cannot read), whatever `force` says. Empty when it may; else the line for standard error.
std::string svg_file_refusal(const std::string& file, bool force);
// The form's output with its chart: written to FILE, or with --svg - on standard output and the
// form's text on standard error after its other lines.
CommandOutput with_svg_chart(CommandOutput output, const std::string& file, const std::string& svg);

}  // namespace waitline
