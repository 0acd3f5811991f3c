// The command line's forms and its parser.
#include "batch/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "batch/batch_run.h"
#include "batch/data_set_forms.h"
#include "batch/figures_forms.h"
#include "batch/generate_form.h"
#include "batch/network_form.h"
#include "batch/solve.h"
#include "batch/steady_form.h"
#include "dataset/printable.h"
#include "maths/number_text.h"

namespace waitline {

namespace {

// Finds which form a command line asks for, parses that form's options and builds the usage and
// help texts, all from one table of forms, so that parser and help cannot name different options.
// form_of picks the form; a FormParser for it then declares the options to CLI11, and after parse
// has succeeded the form reads its values through typed getters that check ranges. Failures are
// not thrown to the caller: they end in a stored refusal with a status and a message, of which the
// first one stays.
CommandOutput help_command(const CommandArgs& args, const CommandHooks&);
CommandOutput version_command(const CommandArgs& args, const CommandHooks&);

// The lines of --help are written unbroken here: help_text() wraps them within 79 columns, a
// line that goes on indented as far as its description begins.
constexpr CommandForm COMMAND_FORMS[] = {
    {"", "", INTERACTIVE_OPTIONS, nullptr,
     "  waitline             runs full screen in a terminal of at least 80 x 25 characters, "
     "with the demonstration data\n"
     "  waitline FILE        the same with the data set of FILE (TOML); a FILE that does not "
     "exist is made at the first entry, and every entry is saved in it\n"},
    {"--report", "", REPORT_OPTIONS, nullptr,
     "  --report FILE        writes everything GRAPHS & REPORTS shows for FILE's data set to "
     "standard output as plain text, a form feed between screens (--ascii: plain-ASCII "
     "glyphs)\n"},
    {"--timetable", "", TIMETABLE_OPTIONS, nullptr,
     "  --timetable FILE     writes the run's timetable as CSV with CRLF line ends: customer, "
     "arrival, station or server, begin, end, wait\n"},
    {"--figures", "", FIGURES_OPTIONS, nullptr,
     "  --figures FILE       writes the run's measured figures: Wq, Ws, Lq, Ls, the share who "
     "waited and the busy shares (--csv: as CSV; --json: as JSON)\n"},
    {"--fit", "", FIT_OPTIONS, nullptr,
     "  --fit FILE           writes the textbook chi-square tests of exponential gaps between "
     "arrivals and of exponential durations, with a caveat under a series whose mean is "
     "below 10 ticks (--csv: as CSV; --json: as JSON)\n"},
    {"--chart", "", CHART_OPTIONS, nullptr,
     "  --chart FILE         writes an SVG chart of the customers present over the run\n"},
    {"--generate", "", GENERATE_OPTIONS, nullptr,
     "  --generate FILE      writes a new data set drawn at random for model M ({--model}) and "
     "P customers ({--population}): arrivals a Poisson process at A per 60 time units, "
     "durations exponential at S (and S2 for the second station or server, by default "
     "{=--service-rate-2}; rates {--arrival-rate}), or with --arrivals DIST, --service DIST and "
     "--service-2 DIST (by default {=--service-2}) of another distribution of that mean, as "
     "--steady names them, the times in whole ticks; the same --seed N ({--seed}) gives the "
     "same file; --within D ({--within}) draws seeds from it upwards until the data set's "
     "utilisation is within D of the nominal one; an existing FILE is replaced only with "
     "--force; a FILE of - writes the data set to standard output; each data set's request, "
     "seed and realised figures are said on standard error (--json: as one line of JSON); "
     "--count N ({--count}) makes a class set of N data sets, PREFIX-1.toml ... numbered to "
     "the width of N, each from the next seed after the one before (the next that fits, with "
     "--within), every FILE checked before any is written; --key FILE.csv writes their answer "
     "key: file, seed, the realised figures and --figures of each\n"},
    {"--solve", "", SOLVE_OPTIONS, nullptr,
     "  --solve              writes the textbook figures of an M/M/s queue (M/M/s/K with "
     "--capacity K, from {--capacity}) from two known figures, such as --lambda and --mu "
     "(rates from {--lambda}, --rho {--rho}, the others {--Lq}), with N servers ({--servers}, by default "
     "{=--servers}); FROM:TO:STEP on --lambda, --mu or --servers makes a what-if table, and "
     "the two costs (each {--server-cost}) add each row's total cost and mark the cheapest (1 to "
     "20 servers without a range of servers); --wait-over T ({--wait-over}) adds the chance "
     "of a wait longer than T; --lambda A1,A2,... with --priority P (nonpreemptive or "
     "preemptive), --abandonment THETA ({--abandonment}) and --population N "
     "({--population}) as --steady, from --lambda and --mu; --csv: as CSV; --json: as JSON; "
     "--svg FILE: also writes to FILE an SVG chart of "
     "Lq and Wq against the swept value, or with the costs of the total cost against the "
     "servers\n"
     "  --solve --network FILE\n"
     "                       writes the textbook figures of the network of queues in FILE "
     "(TOML, [[station]] tables): an open one by the traffic equations with each station an "
     "M/M/s queue (Jackson), a closed one (with a population) by exact mean value analysis "
     "(MVA); --csv: as CSV; --svg FILE: also writes to FILE an SVG drawing of the network\n",
     NETWORK_SOLVE_OPTIONS},
    {"--steady", "", STEADY_OPTIONS, nullptr,
     "  --steady             a long run of a queue, arrivals Poisson at A and services "
     "exponential at S per unit of time (rates from {--lambda}), or with --arrivals DIST, "
     "--service DIST and --service-2 DIST (by default {=--service-2}) of another distribution "
     "of that mean: exponential, deterministic, erlang:K (K from 1 to 1000), gamma:CV, "
     "lognormal:CV (CV above 0), hyperexponential:CV (CV of 1 or more), uniform:CV (CV above "
     "0 and at most 1/sqrt(3)); model M ({--model}): 1 one "
     "server, 2 two stations in series (the second at S2, by default {=--mu-2}), 3 N servers "
     "in parallel ({--servers}, by default {=--servers}); K (from {--capacity}, models 1 and "
     "3) limits those present; R replications ({--replications}, by default "
     "{=--replications}) of C customers ({--customers}, by default {=--customers}), each "
     "after a warm-up of W ({--warm-up}, by default {=--warm-up}; auto: chosen by MSER-5 and "
     "said on standard error), at most 1000000000000 customers in all, warm-ups included; "
     "each measure's mean with its 95 % interval beside the steady state and the formula that "
     "gives it (M/M/s, M/M/s/K, tandem, Pollaczek-Khinchine for one server with Poisson "
     "arrivals, the Allen-Cunneen approximation for other times without a capacity, none for "
     "a capacity or a tandem with other times; --csv: as CSV; --json: as JSON); --lambda A1,A2,... (2 to 10 classes, class 1 first) with "
     "--priority P, nonpreemptive or preemptive (resume), makes priority classes, --mu one "
     "rate or one per class; --abandonment THETA ({--abandonment}): each waiting customer "
     "leaves at THETA (Erlang A); --population N ({--population}): N customers in all, each "
     "returning at A; the same --seed X ({--seed}) gives the same figures on any T threads "
     "({--threads}, {=--threads} by default); a seed drawn is said on standard error before "
     "the run; a run too short for its queue to settle is said; --precision P "
     "({--precision}) adds replications in rounds until every half width is at most P times "
     "its mean, up to 10000 replications or N customers in all, warm-ups included "
     "(--max-customers N, {--max-customers}, by default {=--max-customers}), status 1 where "
     "it is not reached; --batches B ({--batches}) makes one long replication of C customers "
     "cut into B batches in place of the replications; --svg FILE: also writes to FILE an SVG "
     "chart of the running mean of Wq in up to 10 replications, with the textbook Wq and the "
     "warm-up; --welch FILE: an SVG of Welch's plot, the mean wait of each customer from the "
     "start over the replications, smoothed, with the warm-up used\n"
     "  --steady --network FILE\n"
     "                       a long run of the network of queues in FILE, as the long runs "
     "of one queue (C counts the customers leaving an open network, or the completions at the "
     "first station of a closed one), each figure beside the solved one; --svg FILE: also "
     "writes to FILE an SVG drawing of the network\n",
     NETWORK_STEADY_OPTIONS},
    {"--help", "-h", {}, "-h | --help | --version\n", ""},
    {"--version", "", {}, "", ""},
};

// The call of each form but the interactive one (which main runs on the terminal). They are kept
// apart from COMMAND_FORMS, which the parser of every form reads, so that a program that only
// parses some forms and calls them itself (the web page) holds none of the others.
struct NamedCall {
    // Must have the same text as the option in COMMAND_FORMS, as form_call matches the two by it.
    const char* option;
    // Takes the arguments and the hooks; a form that has no use for hooks is wrapped in a lambda
    // that drops them.
    FormCall call;
};
// A form added to COMMAND_FORMS needs its row here as well, otherwise form_call gives null for it.
constexpr NamedCall FORM_CALLS[] = {
    {"--report", [](const CommandArgs& a, const CommandHooks&) { return report_command(a); }},
    {"--timetable", [](const CommandArgs& a, const CommandHooks&) { return timetable_command(a); }},
    {"--figures", figures_command},
    {"--fit", fit_command},
    {"--chart", chart_command},
    {"--generate", generate_command},
    {"--solve", [](const CommandArgs& a, const CommandHooks&) { return solve_command(a); }},
    {"--steady", steady_command},
    {"--help", help_command},
    {"--version", version_command},
};

// Starts with an empty line to stand apart from the usage text that help_command puts before it.
// The long paragraph is left unbroken because help_text wraps it.
constexpr const char* HELP_INTRODUCTION =
    "\n"
    "Waitline is a teaching tool for queueing analysis: it simulates and animates a small queue "
    "(one server, two stations in series, or two servers in parallel), reports on the run with "
    "chi-square tests and steady-state statistics, and solves M/M/s problems.\n"
    "\n";

// Goes through the same wrapping as the paragraphs of the forms. The descriptions of the keys
// begin at column 23, so a line too long there would go on under its description.
constexpr const char* HELP_END =
    "\n"
    "A FILE of - is standard input for the forms that read a data set (standard output for "
    "--generate); the full-screen program refuses it. The chart of --svg FILE replaces an "
    "existing FILE only with --force, and never a data set; --svg - writes the chart to "
    "standard output and the table to standard error. The CSV of --steady, --solve, --figures "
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

// Ends the options: what follows is an operand even when it starts with a dash, so form_of stops
// looking there and the parser no longer takes a leftover for an option.
constexpr const char* OPTIONS_END = "--";

// Parses its own arguments although it has no options, so that a stray word, as in "--help x", is
// refused instead of being passed over in silence.
CommandOutput help_command(const CommandArgs& args, const CommandHooks&) {
    FormParser parser("--help");
    if (!parser.parse(args)) return parser.refusal();
    return {EXIT_DONE, usage_text() + help_text(), {}};
}

// Refuses stray arguments in the same way as help_command before it prints anything.
CommandOutput version_command(const CommandArgs& args, const CommandHooks&) {
    FormParser parser("--version");
    if (!parser.parse(args)) return parser.refusal();
    return {EXIT_DONE, std::string("waitline ") + WAITLINE_VERSION + "\nMIT licence\n", {}};
}

// The option's name: the argument up to an "=".
std::string_view name_of(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// A lone "-" is too short to count, since it is a FILE (standard input or output). "--" does
// count, so callers deal with OPTIONS_END first.
bool is_option(std::string_view arg) { return arg.size() >= 2 && arg[0] == '-'; }

// The test for an empty option keeps the interactive form, which has none, from ever matching. The
// alias lets "-h" stand for "--help".
bool is_form_option(const CommandForm& form, std::string_view name) {
    return *form.option && (name == form.option || name == form.alias);
}

// Compares text, not pointers. An option found in no row gives the first row, the interactive
// form, whose empty option tells the FormParser constructor to declare no form flag.
const CommandForm& form_named(const char* option) {
    for (const CommandForm& form : COMMAND_FORMS)
        if (std::string_view(form.option) == option) return form;
    return COMMAND_FORMS[0];
}

// "--report, --timetable, --generate, --help and --version"
std::string form_options_text() {
    std::string text;
    const size_t count = std::size(COMMAND_FORMS);
    // Starts at 1 to leave out the interactive form, which has no option to name.
    for (size_t i = 1; i < count; i++) {
        // The last name is joined with " and ", the earlier ones with commas: three names read "a,
        // b and c".
        if (i > 1) text += i + 1 == count ? " and " : ", ";
        text += COMMAND_FORMS[i].option;
    }
    return text;
}

}  // namespace

// The span looks into a constant table that lives as long as the program, so callers may keep it
// and the references to its rows.
std::span<const CommandForm> command_forms() { return COMMAND_FORMS; }

// Null for the interactive form, which has no row in FORM_CALLS; the caller has to test for it
// before calling.
FormCall form_call(const CommandForm& form) {
    for (const NamedCall& named : FORM_CALLS)
        if (std::string_view(named.option) == form.option) return named.call;
    return nullptr;
}

std::string form_usage(const CommandForm& form) {
    // Null and empty differ here: null means that the lines are made from the option table, while
    // the empty text of --version adds none, because the line of --help already names it.
    std::string usage = form.usage ? form.usage : usage_lines(form.option, form.options);
    if (!form.network_options.empty()) usage += usage_lines(form.option, form.network_options);
    return usage;
}

// Puts the program's name before each usage line: "Usage: waitline " on the very first and blanks
// of the same width on the others, so that the forms stand in one column.
std::string usage_text() {
    std::string text;
    for (const CommandForm& form : COMMAND_FORMS) {
        const std::string lines = form_usage(form);
        std::string_view usage = lines;
        while (!usage.empty()) {
            // Every usage line has to end in a line feed. Without one, find gives npos, the sum
            // wraps to 0 and the loop would never move on.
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

// Copies the form's paragraph and fills its placeholders from the option table: {--seed} becomes
// the words for the range of --seed, and {=--servers} becomes the default of --servers. A changed
// limit thus reaches the help by itself.
std::string form_help(const CommandForm& form) {
    std::string text;
    std::string_view help = form.help;
    while (!help.empty()) {
        const size_t open = help.find('{');
        // Without another brace `open` is npos, and this copies all that is left.
        text += help.substr(0, open);
        if (open == std::string_view::npos) break;
        const size_t close = help.find('}', open);
        std::string_view name = help.substr(open + 1, close - open - 1);
        const bool fallback = name.substr(0, 1) == "=";
        if (fallback) name.remove_prefix(1);
        // Looks in the form's main table only, so a placeholder cannot name an option that stands
        // just in network_options.
        const OptionRow* row = option_row(form.options, name);
        if (!row) std::abort();  // a paragraph names an option its form lacks
        text += fallback ? std::string(row->fallback) : range_words(*row);
        help.remove_prefix(close + 1);
    }
    return text;
}

// Gives one line for each option that has words for its range: form, option, words. Options
// without such words are left out, and an option that stands in both tables of a form gets a line
// from each.
std::string option_listing() {
    std::string text;
    for (const CommandForm& form : COMMAND_FORMS)
        for (OptionTable table : {form.options, form.network_options})
            for (const OptionRow& row : table)
                if (const std::string words = range_words(row); !words.empty())
                    text += std::string(form.option) + " " + row.name + " " + words + "\n";
    return text;
}

// Each line of `text` wrapped at spaces within HELP_WIDTH; a line that goes on is indented to
// where the description begins (on an option's line), or as far as the line itself is.
std::string wrapped(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        // The last line may lack its line feed; the two min calls keep the cut and the removal
        // inside the text.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view rest = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // An option's line starts with a blank and has two blanks just before column 23. The
        // length test comes first, so that the substr cannot start beyond the end of a short line.
        const bool option_line = rest.size() > HELP_DESCRIPTION_COLUMN && rest[0] == ' ' &&
                                 rest.substr(HELP_DESCRIPTION_COLUMN - 2, 2) == "  ";
        // Any other line goes on at its own indent. A line of blanks only has no first character
        // to find, hence the cap at its size.
        const size_t indent = option_line ? HELP_DESCRIPTION_COLUMN
                                          : std::min(rest.find_first_not_of(' '), rest.size());
        std::string margin;  // none on the first line, the indent on the lines that go on
        for (;;) {
            // The margin counts towards the width: under an option's description 79 - 23 = 56
            // characters are left.
            const size_t room = HELP_WIDTH - margin.size();
            if (rest.size() <= room) {
                out += margin + std::string(rest) + "\n";
                break;
            }
            // The search starts at `room` itself, not one before it, because a blank right after
            // the last character that fits is still a good place to break.
            size_t cut = rest.rfind(' ', room);
            // On the first piece a blank inside the indent is no place to break, as it would leave
            // a line without words. A word longer than the room is then cut at the width, which
            // also makes sure that the loop moves on.
            if (cut == std::string_view::npos || cut <= (margin.empty() ? indent : 0)) cut = room;
            out += margin + std::string(rest.substr(0, cut)) + "\n";
            rest.remove_prefix(cut);
            // Drops the blanks at the break, so that the next piece starts exactly at the margin.
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            margin.assign(indent, ' ');
        }
    }
    return out;
}

// Joins introduction, form paragraphs in table order and ending, then wraps them all at once.
// Placeholders have to be filled before the wrapping, since their words change the length of the
// lines.
std::string help_text() {
    std::string text = HELP_INTRODUCTION;
    for (const CommandForm& form : COMMAND_FORMS) text += form_help(form);
    return wrapped(text + HELP_END);
}

// Returns the one form whose option stands among the arguments, or the interactive form when none
// does. Two different forms give null with `refusal` filled; otherwise `refusal` is left
// untouched. Nothing else is checked here, as unknown options are the parser's matter.
const CommandForm* form_of(const CommandArgs& args, CommandOutput* refusal) {
    const CommandForm* chosen = nullptr;
    for (const std::string& arg : args) {
        if (arg == OPTIONS_END) break;
        if (!is_option(arg)) continue;
        for (const CommandForm& form : COMMAND_FORMS) {
            // The same form named twice passes here; the parser counts its flag later and refuses
            // the repetition. Only the part before "=" is compared, so "--report=x" still finds
            // its form and is refused there with a fitting message.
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

// ---- the parser of a form ------------------------------------------------------------------

FormParser::FormParser(const char* form_option, OptionTable table)
    : FormParser(form_option, table, true) {}

// Takes the table that COMMAND_FORMS holds for this option; the other constructors are handed one,
// such as the table of a network variant.
FormParser::FormParser(const char* form_option, bool with_file)
    : FormParser(form_option, form_named(form_option).options, with_file) {}

// Declares the form's own flag and every row of the table to CLI11. Values are bound to texts_ and
// flags_ at the index of their row, which is how the getters find them again. CLI11 is set up to
// let extra and repeated arguments through, so that parse can word those refusals itself.
FormParser::FormParser(const char* form_option, OptionTable table, bool with_file)
    : form_(form_option), table_(table) {
    app_.allow_extras(true);
    // Takes away CLI11's built-in help flag, which would otherwise claim -h and --help before the
    // program's own form.
    app_.set_help_flag();
    // Sized once, before any option is bound: CLI11 keeps references to the elements, and a later
    // growth would leave them dangling.
    texts_.resize(table_.size());
    // An array of bool, because the elements of a vector<bool> cannot be bound as bool references.
    // All start as false.
    flags_ = std::make_unique<bool[]>(table_.size());
    const CommandForm& form = form_named(form_option);
    if (*form.option) {
        const std::string names =
            *form.alias ? std::string(form.alias) + "," + form.option : std::string(form.option);
        // A value, as in "--report=x", is an error here. TakeLast accepts a repeated flag for the
        // moment, and parse then refuses it by its count.
        CLI::Option* option = app_.add_flag(names, form_flag_)
                                  ->disable_flag_override()
                                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // A null row marks the form's own flag, which no option table lists; refuse_mismatch
        // relies on that.
        declared_.push_back({nullptr, form.option, option});
    }
    for (size_t i = 0; i < table_.size(); i++) {
        const OptionRow& row = table_[i];
        switch (row.kind) {
            case OptionKind::file:
                // Left undeclared, a FILE typed all the same ends among the leftovers and is
                // refused as an unknown argument.
                if (!with_file) break;
                takes_file_ = true;
                app_.add_option("FILE", file_);
                break;
            case OptionKind::flag:
                declared_.push_back({&row, row.name,
                                     app_.add_flag(row.name, flags_[i])
                                         ->disable_flag_override()
                                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)});
                break;
            // Every other kind is kept as the text typed. Numbers are converted only when the form
            // asks for them, so that a refusal can quote the text and the range.
            default:
                declared_.push_back({&row, row.name,
                                     app_.add_option(row.name, texts_[i])
                                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)});
        }
    }
}

// The name comes from the program's code, not from the user, so an unknown one is a programming
// error and ends the program.
const OptionRow& FormParser::row(const char* name) const {
    const OptionRow* found = option_row(table_, name);
    if (!found) std::abort();  // a form reads an option its table lacks
    return *found;
}

// Knows the form's own flag, which row() does not, but not FILE, which the constructor never adds
// to declared_.
const FormParser::Declared& FormParser::declared(const char* name) const {
    for (const Declared& d : declared_)
        if (std::string_view(d.name) == name) return d;
    std::abort();  // a form reads an option its table lacks
}

// Tells an option typed with its default value from one left out, which the value alone could not.
// Asking for "FILE" aborts, as it is not among the declared options.
bool FormParser::given(const char* name) const { return declared(name).option->count() > 0; }

bool FormParser::on(const char* name) const {
    // The distance of the row from the start of the table is its index, and flags_ runs parallel
    // to the table.
    return flags_[static_cast<size_t>(&row(name) - table_.data())];
}

// The raw text, empty when the option was not given: the row's default is not filled in here but
// by the number getters.
const std::string& FormParser::text(const char* name) const {
    return texts_[static_cast<size_t>(&row(name) - table_.data())];
}

// After a successful parse an empty name means that no FILE was typed, since parse refuses one
// typed as empty.
const std::string& FormParser::file() const { return file_; }

// True when the option was typed as the one word its row allows in place of a number. The number
// getters then succeed without writing a value, so a form with such an option has to ask here as
// well.
bool FormParser::is_word(const char* name) const {
    const OptionRow& r = row(name);
    return *r.word && given(name) && text(name) == r.word;
}

// Checks the shape of the command line from the outside in: what CLI11 cannot match, leftovers,
// repetitions, FILE, needed options, empty paths. Ranges of numbers are not looked at; they are
// checked when a form reads the value. On false, refusal() holds the message.
bool FormParser::parse(const CommandArgs& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app_.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return refuse_mismatch(error.what());
    }
    bool after_options = false;
    for (const std::string& arg : app_.remaining()) {
        // Only the first "--" is the separator; a second one is an argument like any other and is
        // refused.
        if (arg == OPTIONS_END && !after_options) {
            after_options = true;
            continue;
        }
        return refuse_extra(arg, after_options);
    }
    // Reached only because TakeLast let repetitions through; without this check the last value
    // would win unnoticed.
    for (const Declared& d : declared_)
        if (d.option->count() > 1)
            return refuse(std::string(d.name) + " is given more than once: give it once");
    if (takes_file_) {
        // Asks CLI11 directly, because given() does not know FILE.
        const bool given = app_.get_option("FILE")->count() > 0;
        if (!given && row("FILE").required) return refuse_shape("FILE is missing");
        if (given && file_.empty()) return refuse_shape("FILE is empty: name a file");
    }
    // FILE is left out since it was checked above, and given() would abort on its name.
    for (const OptionRow& r : table_)
        if (r.required && r.kind != OptionKind::file && !given(r.name))
            return refuse_shape(std::string(form_) + " needs " + r.name);
    for (const OptionRow& r : table_)
        if (r.kind == OptionKind::path && given(r.name) && text(r.name).empty())
            return refuse(std::string(r.name) + " needs a FILE name");
    return true;
}

// Words the refusal of one leftover argument. An operand is either a second FILE or has no place
// in this form. An option is looked up in the other forms, so that the user learns where it
// belongs, and is called unknown only when no other form has it.
bool FormParser::refuse_extra(const std::string& arg, bool after_options) {
    if (after_options || !is_option(arg)) {
        if (takes_file_) return refuse_shape("one FILE only, not also \"" + arg + "\"");
        return refuse_shape("unknown argument \"" + arg + "\"");
    }
    const std::string_view name = name_of(arg);
    std::vector<const CommandForm*> forms;
    size_t options_of_one = 0;  // the options of the one form that takes it
    for (const CommandForm& form : COMMAND_FORMS) {
        const OptionRow* row = option_row(form.options, name);
        if (!row) row = option_row(form.network_options, name);
        if (form.option == form_ || !row || row->kind == OptionKind::file) continue;
        forms.push_back(&form);
        // Overwritten for each form that has the option, but used only when exactly one has, so
        // the value is then that form's own.
        options_of_one = static_cast<size_t>(
            std::count_if(form.options.begin(), form.options.end(),
                          [](const OptionRow& r) { return r.kind != OptionKind::file; }));
    }
    // With a single option the form can be named as the place for it; otherwise the message says
    // that the option is one of several.
    if (forms.size() == 1 && options_of_one == 1)
        return refuse_shape(std::string(name) + " goes with " + forms[0]->option);
    if (!forms.empty()) {
        std::string message = std::string(name) + " is one of the options that go with ";
        // Three forms read "a, b or c": nothing before the first, " or " before the last, a comma
        // before those between.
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
        // The message up to its first colon or blank: "--seed: ..." gives "--seed". A flag appears
        // there as "force", hence the comparison with the bare name too.
        const std::string_view said = std::string_view(what).substr(0, what.find_first_of(": "));
        if (said != name && said != bare) continue;
        const bool is_flag = !d.row || d.row->kind == OptionKind::flag;
        return refuse_shape(std::string(name) + (is_flag ? " takes no value" : " needs a value"));
    }
    // A message that names no declared option is passed on in CLI11's own words.
    return refuse_shape(what);
}

// Adds the program's name and the line feed, so callers pass the bare message. It goes through
// printable because it may quote what the user typed.
std::string refusal_line(const std::string& message) {
    return "waitline: " + printable(message) + "\n";
}

// Keeps the first refusal and ignores later ones. Always returns false, so that a check can end
// with "return refuse(...)".
bool FormParser::refuse(const std::string& message) {
    if (refusal_.status == EXIT_DONE) refusal_ = {EXIT_BAD_INPUT, {}, refusal_line(message)};
    return false;
}

// As refuse, but with the whole usage text below the message: meant for a command line of the
// wrong form, where a wrong value needs only its own line.
bool FormParser::refuse_shape(const std::string& message) {
    if (refusal_.status == EXIT_DONE)
        refusal_ = {EXIT_BAD_INPUT, {}, refusal_line(message) + usage_text()};
    return false;
}

// ---- numbers -------------------------------------------------------------------------------

namespace {

// The whole number that is all of `text`.
template <typename Whole> std::optional<Whole> whole_of(std::string_view text) {
    Whole value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be used up: "12x" stops at the x and gives nothing, as do an empty
    // text and a number too large for the type. from_chars takes no leading blank or plus sign,
    // and no minus for an unsigned type.
    if (text.empty() || stop != end || error != std::errc()) return std::nullopt;
    return value;
}

// The finite decimal number that is all of `text`.
std::optional<double> real_of(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = number_from_chars(text.data(), end, value);
    // The conversion may yield infinity or a NaN, which no range check should have to deal with,
    // so they count as no number.
    if (text.empty() || stop != end || error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A bound of a row: a number, or none ("").
template <typename Number, typename Read> std::optional<Number> bound(const char* text, Read read) {
    // An empty bound leaves that side of the range open.
    if (!*text) return std::nullopt;
    const std::optional<Number> value = read(text);
    if (!value) std::abort();  // a bound of words the form did not replace
    return value;
}

}  // namespace

// Checks one whole number against a range and writes it only when it fits; otherwise *value stays
// as it was and the refusal quotes the text. An empty bound is not tested.
bool FormParser::whole_within(const OptionRow& r, const OptionRange& range, const std::string& text,
                              int64_t* value) {
    const auto read = [](const char* t) { return whole_of<int64_t>(t); };
    const std::optional<int64_t> typed = whole_of<int64_t>(text);
    const std::optional<int64_t> least = bound<int64_t>(range.least, read);
    const std::optional<int64_t> most = bound<int64_t>(range.most, read);
    // `above` and `below` make the bound itself forbidden: with a least of 0 and `above` set, 0 is
    // refused and 1 is the smallest accepted.
    if (!typed || (least && (range.above ? *typed <= *least : *typed < *least)) ||
        (most && (range.below ? *typed >= *most : *typed > *most)))
        return refuse(option_refusal(r, range, text));
    *value = *typed;
    return true;
}

// The same check for decimal numbers. The text is passed in instead of being read from the option,
// so that real_part can hand over a piece of a list.
bool FormParser::real_within(const OptionRow& r, const std::string& text, double* value) {
    const OptionRange& range = r.range;
    const auto read = [](const char* t) { return real_of(t); };
    const std::optional<double> typed = real_of(text);
    const std::optional<double> least = bound<double>(range.least, read);
    const std::optional<double> most = bound<double>(range.most, read);
    if (!typed || (least && !(range.above ? *typed > *least : *typed >= *least)) ||
        (most && !(range.below ? *typed < *most : *typed <= *most)))
        return refuse(option_refusal(r, range, text));
    *value = *typed;
    return true;
}

// Reads an option as a whole number. Left out, it takes the row's default if that is a number; if
// not, *value keeps what the caller put there. False only when a typed value was refused.
bool FormParser::whole(const char* name, int64_t* value) {
    const OptionRow& r = row(name);
    if (!given(name)) {
        if (const std::optional<int64_t> fallback = whole_of<int64_t>(r.fallback))
            *value = *fallback;
        return true;
    }
    if (is_word(name)) return true;
    return whole_within(r, r.range, text(name), value);
}

// For a lower bound that is known only while the form runs, for instance from another option.
// `least` is the number tested and `least_words` is what the refusal says in its place.
bool FormParser::whole(const char* name, int64_t least, const std::string& least_words,
                       int64_t* value) {
    const OptionRow& r = row(name);
    // The other overload settles the default and the word; neither is held against `least`.
    if (!given(name) || is_word(name)) return whole(name, value);
    const std::string& typed_text = text(name);
    const std::optional<int64_t> typed = whole_of<int64_t>(typed_text);
    // The upper bound still comes from the row, and a value equal to either bound is accepted
    // here.
    const std::optional<int64_t> most =
        bound<int64_t>(r.range.most, [](const char* t) { return whole_of<int64_t>(t); });
    if (!typed || *typed < least || (most && *typed > *most)) {
        // A copy, because the row itself is constant. It points into least_words, which outlives
        // the call that words the refusal.
        OptionRange said = r.range;
        said.least = least_words.c_str();
        return refuse(option_refusal(r, said, typed_text));
    }
    *value = *typed;
    return true;
}

// Checks one piece of a value that the form has split itself, such as the FROM in FROM:TO:STEP, by
// the same range as a single value. Neither the default nor the word applies.
bool FormParser::whole_part(const char* name, const std::string& part, int64_t* value) {
    const OptionRow& r = row(name);
    return whole_within(r, r.range, part, value);
}

// Reads an unsigned 64-bit number, as a seed may exceed what int64_t holds. Left out, *value is
// untouched and the call succeeds, so the caller has to ask given() whether a seed was typed.
bool FormParser::seed(const char* name, uint64_t* value) {
    const OptionRow& r = row(name);
    if (!given(name)) return true;
    const std::optional<uint64_t> typed = whole_of<uint64_t>(text(name));
    // The type's own limits are the only test; the row's range serves just for the words of the
    // refusal.
    if (!typed) return refuse(option_refusal(r, r.range, text(name)));
    *value = *typed;
    return true;
}

// Follows the same rules as whole(): default, word, then range, with *value unchanged when there
// is no numeric default or the word was typed.
bool FormParser::real(const char* name, double* value) {
    const OptionRow& r = row(name);
    if (!given(name)) {
        if (const std::optional<double> fallback = real_of(r.fallback)) *value = *fallback;
        return true;
    }
    if (is_word(name)) return true;
    return real_within(r, text(name), value);
}

// For one piece of a list, such as a single rate of "--lambda A1,A2"; a refusal quotes that piece,
// not the whole list.
bool FormParser::real_part(const char* name, const std::string& part, double* value) {
    return real_within(row(name), part, value);
}

}  // namespace waitline
