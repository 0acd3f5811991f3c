// The command line's forms and its parser.
#include "batch/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/data_set_forms.h"
#include "batch/figures_forms.h"
#include "batch/generate_form.h"
#include "batch/solve.h"
#include "batch/steady_form.h"
#include "dataset/printable.h"
#include "maths/number_text.h"

namespace waitline {

namespace {

CommandOutput help_command(const CommandArgs& args, const CommandHooks&);
CommandOutput version_command(const CommandArgs& args, const CommandHooks&);

// The lines of --help are written unbroken here: help_text() wraps them within 79 columns, a
// line that goes on indented as far as its description begins.
constexpr CommandForm COMMAND_FORMS[] = {
    {"", "", nullptr, "", "[FILE]\n",
     "  waitline             runs full screen in a terminal of at least 80 x 25 characters, "
     "with the demonstration data\n"
     "  waitline FILE        the same with the data set of FILE (TOML); a FILE that does not "
     "exist is made at the first entry, and every entry is saved in it\n"},
    {"--report", "", [](const CommandArgs& a, const CommandHooks&) { return report_command(a); },
     "--ascii", "--report [--ascii] FILE\n",
     "  --report FILE        writes everything GRAPHS & REPORTS shows for FILE's data set to "
     "standard output as plain text, a form feed between screens (--ascii: plain-ASCII "
     "glyphs)\n"},
    {"--timetable", "",
     [](const CommandArgs& a, const CommandHooks&) { return timetable_command(a); }, "",
     "--timetable FILE\n",
     "  --timetable FILE     writes the run's timetable as CSV with CRLF line ends: customer, "
     "arrival, station or server, begin, end, wait\n"},
    {"--figures", "", figures_command, "--csv", "--figures FILE [--csv]\n",
     "  --figures FILE       writes the run's measured figures: Wq, Ws, Lq, Ls, the share who "
     "waited and the busy shares (--csv: as CSV)\n"},
    {"--fit", "", fit_command, "--csv", "--fit FILE [--csv]\n",
     "  --fit FILE           writes the textbook chi-square tests of exponential gaps between "
     "arrivals and of exponential durations (--csv: as CSV)\n"},
    {"--chart", "", chart_command, "", "--chart FILE\n",
     "  --chart FILE         writes an SVG chart of the customers present over the run\n"},
    {"--generate", "",
     [](const CommandArgs& a, const CommandHooks&) { return generate_command(a); },
     "--model --population --arrival-rate --service-rate --service-rate-2 --seed --within "
     "--force",
     "--generate FILE --model M --population P --arrival-rate A\n"
     "                --service-rate S [--service-rate-2 S2] [--seed N] [--within D]\n"
     "                [--force]\n",
     "  --generate FILE      writes a new data set drawn at random: arrivals a Poisson process "
     "at A per 60 time units, durations exponential at S (and S2 for the second station or "
     "server); the same --seed gives the same file; --within D draws seeds from it upwards "
     "until the data set's utilisation is within D of the nominal one; an existing FILE is "
     "replaced only with --force; a FILE of - writes the data set to standard output\n"},
    {"--solve", "", [](const CommandArgs& a, const CommandHooks&) { return solve_command(a); },
     "--lambda --mu --rho --Lq --Ls --Wq --Ws --servers --capacity --wait-over --server-cost "
     "--waiting-cost --csv --svg",
     "--solve [--lambda A] [--mu S] [--rho R] [--Lq X] [--Ls X]\n"
     "                [--Wq X] [--Ws X] [--servers N] [--capacity K] [--wait-over T]\n"
     "                [--server-cost CS --waiting-cost CW] [--csv] [--svg FILE]\n",
     "  --solve              writes the textbook figures of an M/M/s queue (M/M/s/K with "
     "--capacity) from two known figures, such as --lambda and --mu; FROM:TO:STEP on --lambda, "
     "--mu or --servers makes a what-if table, and the two costs add each row's total cost "
     "and mark the cheapest (1 to 20 servers without a range of servers); --csv: as CSV; "
     "--svg FILE: also writes to FILE an SVG chart of Lq and Wq against the swept value, or "
     "with the costs of the total cost against the servers\n"},
    {"--steady", "", steady_command,
     "--model --lambda --mu --mu-2 --servers --capacity --customers --replications --warm-up "
     "--seed --threads --csv --svg",
     "--steady --model M --lambda A --mu S [--mu-2 S2]\n"
     "                [--servers N] [--capacity K] [--customers C] [--replications R]\n"
     "                [--warm-up W] [--seed X] [--threads T] [--csv] [--svg FILE]\n",
     "  --steady             a long run of a queue, arrivals Poisson at A and services "
     "exponential at S per unit of time (rates from 0.000001 to 1000000): model 1 one server, "
     "2 two stations in series (the second at S2, by default S), 3 N servers in parallel (1 to "
     "1000, by default 2); K (models 1 and 3) limits those present; R replications (2 to "
     "10000, by default 10) of C customers (1 to 100000000000, by default 1000000), each after "
     "a warm-up of W (C/10), at most 1000000000000 customers in all; each measure's mean with "
     "its 95 % interval beside the textbook steady state (--csv: as CSV); the same --seed "
     "gives the same figures on any T threads (1 to 256, every core by default); a seed drawn "
     "is said on standard error before the run; --svg FILE: also writes to FILE an SVG chart "
     "of the running mean of Wq in up to 10 replications, with the textbook Wq and the "
     "warm-up\n"},
    {"--help", "-h", help_command, "", "-h | --help | --version\n", ""},
    {"--version", "", version_command, "", "", ""},
};

constexpr const char* HELP_INTRODUCTION =
    "\n"
    "Waitline is a teaching tool for queueing analysis: it simulates and animates a small queue "
    "(one server, two stations in series, or two servers in parallel), reports on the run with "
    "chi-square tests and steady-state statistics, and solves M/M/s problems.\n"
    "\n";

constexpr const char* HELP_END =
    "\n"
    "A FILE of - is standard input for the forms that read a data set (standard output for "
    "--generate); the full-screen program refuses it. The CSV of --steady, --solve, --figures "
    "and --fit ends its lines in LF, that of --timetable in CRLF.\n"
    "\n"
    "Exit status: 0 done, 1 the run was refused (or no terminal), 2 a bad command line, file "
    "or value, or output that could not be written.\n"
    "\n"
    "Keys:\n"
    "  Up, Down (or H, P)   move the highlight in the main menu; Enter chooses\n"
    "  Space, Enter, F1, H, S, PgUp, Esc, Y, N\n"
    "                       as each report screen's prompt bar says\n"
    "  Esc                  in an animation or a scrolling report: finish it at once\n"
    "                       (the same last screen, without the pace)\n"
    "  Ctrl-S or Pause      hold the output; any key resumes it\n"
    "  F12                  print the screen: append it to waitline-print.txt\n"
    "  Ctrl-P               printer echo on/off: copy the text written to "
    "waitline-print.txt\n"
    "  Ctrl-C               end the program at once; Ctrl-Z suspends it\n"
    "  The Quit item of the main menu ends the program.\n";

// The widest line of --help.
constexpr size_t HELP_WIDTH = 79;
// Where the description of an option begins.
constexpr size_t HELP_DESCRIPTION_COLUMN = 23;

constexpr const char* OPTIONS_END = "--";

CommandOutput help_command(const CommandArgs& args, const CommandHooks&) {
    FormParser parser("--help");
    if (!parser.parse(args)) return parser.refusal();
    return {EXIT_DONE, usage_text() + help_text(), {}};
}

CommandOutput version_command(const CommandArgs& args, const CommandHooks&) {
    FormParser parser("--version");
    if (!parser.parse(args)) return parser.refusal();
    return {EXIT_DONE, std::string("waitline ") + WAITLINE_VERSION + "\nMIT licence\n", {}};
}

// The option's name: the argument up to an "=".
std::string_view name_of(std::string_view arg) { return arg.substr(0, arg.find('=')); }

bool is_option(std::string_view arg) { return arg.size() >= 2 && arg[0] == '-'; }

bool is_form_option(const CommandForm& form, std::string_view name) {
    return *form.option && (name == form.option || name == form.alias);
}

// Whether `name` is one of the words of `list`.
bool lists(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const size_t end = list.find(' ');
        if (list.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

const CommandForm& form_named(const char* option) {
    for (const CommandForm& form : COMMAND_FORMS)
        if (std::string_view(form.option) == option) return form;
    return COMMAND_FORMS[0];
}

// "--report, --timetable, --generate, --help and --version"
std::string form_options_text() {
    std::string text;
    const size_t count = std::size(COMMAND_FORMS);
    for (size_t i = 1; i < count; i++) {
        if (i > 1) text += i + 1 == count ? " and " : ", ";
        text += COMMAND_FORMS[i].option;
    }
    return text;
}

}  // namespace

std::span<const CommandForm> command_forms() { return COMMAND_FORMS; }

std::string usage_text() {
    std::string text;
    for (const CommandForm& form : COMMAND_FORMS) {
        std::string_view usage = form.usage;
        while (!usage.empty()) {
            const size_t end = usage.find('\n') + 1;
            const std::string_view line = usage.substr(0, end);
            // A line that goes on from the one before starts with blanks.
            if (line[0] != ' ') text += text.empty() ? "Usage: waitline " : "       waitline ";
            text += line;
            usage.remove_prefix(end);
        }
    }
    return text;
}

// Each line of `text` wrapped at spaces within HELP_WIDTH; a line that goes on is indented to
// where the description begins (on an option's line), or as far as the line itself is.
std::string wrapped(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view rest = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const bool option_line = rest.size() > HELP_DESCRIPTION_COLUMN && rest[0] == ' ' &&
                                 rest.substr(HELP_DESCRIPTION_COLUMN - 2, 2) == "  ";
        const size_t indent = option_line ? HELP_DESCRIPTION_COLUMN
                                          : std::min(rest.find_first_not_of(' '), rest.size());
        std::string margin;  // none on the first line, the indent on the lines that go on
        for (;;) {
            const size_t room = HELP_WIDTH - margin.size();
            if (rest.size() <= room) {
                out += margin + std::string(rest) + "\n";
                break;
            }
            size_t cut = rest.rfind(' ', room);
            if (cut == std::string_view::npos || cut <= (margin.empty() ? indent : 0)) cut = room;
            out += margin + std::string(rest.substr(0, cut)) + "\n";
            rest.remove_prefix(cut);
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            margin.assign(indent, ' ');
        }
    }
    return out;
}

std::string help_text() {
    std::string text = HELP_INTRODUCTION;
    for (const CommandForm& form : COMMAND_FORMS) text += form.help;
    return wrapped(text + HELP_END);
}

const CommandForm* form_of(const CommandArgs& args, CommandOutput* refusal) {
    const CommandForm* chosen = nullptr;
    for (const std::string& arg : args) {
        if (arg == OPTIONS_END) break;
        if (!is_option(arg)) continue;
        for (const CommandForm& form : COMMAND_FORMS) {
            if (!is_form_option(form, name_of(arg)) || chosen == &form) continue;
            if (chosen) {
                *refusal = {EXIT_BAD_INPUT,
                            {},
                            "waitline: one of " + form_options_text() + " only\n" + usage_text()};
                return nullptr;
            }
            chosen = &form;
        }
    }
    return chosen ? chosen : &COMMAND_FORMS[0];
}

CommandOutput run_command(const CommandArgs& args, const CommandHooks& hooks) {
    CommandOutput refusal;
    const CommandForm* form = form_of(args, &refusal);
    if (!form) return refusal;
    if (!form->call)
        return {EXIT_BAD_INPUT, {}, "waitline: the full-screen program needs a terminal\n"};
    return form->call(args, hooks);
}

// ---- the parser of a form ------------------------------------------------------------------

FormParser::FormParser(const char* form_option) : form_(form_option) {
    app_.allow_extras(true);
    app_.set_help_flag();
    const CommandForm& form = form_named(form_option);
    if (*form.option) {
        const std::string names =
            *form.alias ? std::string(form.alias) + "," + form.option : std::string(form.option);
        CLI::Option* option = app_.add_flag(names, form_flag_)
                                  ->disable_flag_override()
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        declared_.push_back({form.option, option, true});
    }
}

void FormParser::flag(const char* name, bool* on) {
    CLI::Option* option = app_.add_flag(name, *on)->disable_flag_override()->multi_option_policy(
        CLI::MultiOptionPolicy::TakeLast);
    declared_.push_back({name, option, true});
}

void FormParser::value(const char* name, std::string* text) {
    CLI::Option* option =
        app_.add_option(name, *text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    declared_.push_back({name, option, false});
}

void FormParser::file(std::string* path, bool required) {
    file_ = path;
    file_required_ = required;
    app_.add_option("FILE", *path);
}

bool FormParser::given(const char* name) const {
    for (const Declared& d : declared_)
        if (std::string_view(d.name) == name) return d.option->count() > 0;
    return false;
}

bool FormParser::parse(const CommandArgs& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app_.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return refuse_mismatch(error.what());
    }
    bool after_options = false;
    for (const std::string& arg : app_.remaining()) {
        if (arg == OPTIONS_END && !after_options) {
            after_options = true;
            continue;
        }
        return refuse_extra(arg, after_options);
    }
    for (const Declared& d : declared_)
        if (d.option->count() > 1)
            return refuse(std::string(d.name) + " is given more than once: give it once");
    if (file_) {
        const bool given = app_.get_option("FILE")->count() > 0;
        if (!given && file_required_) return refuse_shape("FILE is missing");
        if (given && file_->empty()) return refuse_shape("FILE is empty: name a file");
    }
    return true;
}

bool FormParser::refuse_extra(const std::string& arg, bool after_options) {
    if (after_options || !is_option(arg)) {
        if (file_) return refuse_shape("one FILE only, not also \"" + arg + "\"");
        return refuse_shape("unknown argument \"" + arg + "\"");
    }
    const std::string_view name = name_of(arg);
    std::vector<const CommandForm*> forms;
    for (const CommandForm& form : COMMAND_FORMS)
        if (form.option != form_ && lists(form.options, name)) forms.push_back(&form);
    if (forms.size() == 1 && forms[0]->options == name)
        return refuse_shape(std::string(name) + " goes with " + forms[0]->option);
    if (!forms.empty()) {
        std::string message = std::string(name) + " is one of the options that go with ";
        for (size_t i = 0; i < forms.size(); i++)
            message += std::string(i == 0                  ? ""
                                   : i + 1 == forms.size() ? " or "
                                                           : ", ") +
                       forms[i]->option;
        return refuse_shape(message);
    }
    return refuse_shape("unknown option \"" + arg + "\"");
}

// CLI11's own refusals: an option without its value, or a flag with one. Its message starts
// with the option's name (of a flag, without the dashes).
bool FormParser::refuse_mismatch(const std::string& what) {
    for (const Declared& d : declared_) {
        const std::string_view name = d.name;
        const std::string_view bare = name.substr(name.find_first_not_of('-'));
        const std::string_view said = std::string_view(what).substr(0, what.find_first_of(": "));
        if (said != name && said != bare) continue;
        return refuse_shape(std::string(name) + (d.is_flag ? " takes no value" : " needs a value"));
    }
    return refuse_shape(what);
}

std::string refusal_line(const std::string& message) {
    return "waitline: " + printable(message) + "\n";
}

bool FormParser::refuse(const std::string& message) {
    if (refusal_.status == EXIT_DONE) refusal_ = {EXIT_BAD_INPUT, {}, refusal_line(message)};
    return false;
}

bool FormParser::refuse_shape(const std::string& message) {
    if (refusal_.status == EXIT_DONE)
        refusal_ = {EXIT_BAD_INPUT, {}, refusal_line(message) + usage_text()};
    return false;
}

// ---- numbers -------------------------------------------------------------------------------

bool FormParser::whole(const char* name, const std::string& text, int64_t min, int64_t max,
                       int64_t* value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, *value);
    if (text.empty() || stop != end || error != std::errc() || *value < min || *value > max)
        return refuse(std::string(name) + " must be a whole number from " + std::to_string(min) +
                      " to " + std::to_string(max) + ", not \"" + text + "\"");
    return true;
}

bool FormParser::seed(const char* name, const std::string& text, uint64_t* value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, *value);
    if (text.empty() || stop != end || error != std::errc())
        return refuse(std::string(name) + " must be a whole number from 0 to " +
                      std::to_string(UINT64_MAX) + ", not \"" + text + "\"");
    return true;
}

bool FormParser::positive(const char* name, const std::string& text, const char* unit,
                          double* value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = number_from_chars(text.data(), end, *value);
    if (text.empty() || stop != end || error != std::errc() || !(*value > 0) ||
        !std::isfinite(*value))
        return refuse(std::string(name) + " must be a number above 0" + unit + ", not \"" + text +
                      "\"");
    return true;
}

}  // namespace waitline
