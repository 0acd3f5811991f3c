// The command line: the table of its forms (one row per form: its option, its call, its table of
// options, its paragraph of --help) and the one parser every form reads its options with (CLI11,
// with the program's own wording of every refusal, read from the form's option table). Holds no
// state; writes nothing.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/option_table.h"

namespace waitline {

using FormCall = CommandOutput (*)(const CommandArgs& args, const CommandHooks& hooks);

// One form of the command line. Adding a form is one row of `COMMAND_FORMS` (command_line.cpp),
// its table of options, and its command function in `FORM_CALLS` there.
struct CommandForm {
    const char* option;   // the option that chooses it ("--report"); "" for the interactive form
    const char* alias;    // another spelling of it ("-h"), or ""
    OptionTable options;  // its other options (and its FILE), in the order its usage shows them
    const char* usage;    // its lines of the usage if not made from its options, or null
    const char* help;     // its paragraph of --help: "{--name}" stands for the option's range,
                          // "{=--name}" for its default
    // The options of its form on a network file (--network FILE and those that go with it),
    // a usage line of their own; empty for a form without one.
    OptionTable network_options = {};
};

// Every form, the interactive one first.
std::span<const CommandForm> command_forms();

// The call that runs a form without a terminal; null for the interactive form, which main runs
// on the terminal.
FormCall form_call(const CommandForm& form);

// The form that the command line chooses: the row of the one form option in `args` (before a
// "--"), or the interactive form's row when there is none. Two form options: null, and
// `refusal` says why.
const CommandForm* form_of(const CommandArgs& args, CommandOutput* refusal);

// The usage lines, as every refusal of the command line's shape ends.
std::string usage_text();
// What --help prints.
std::string help_text();
// The form's lines of the usage, each after "waitline " and ending "\n".
std::string form_usage(const CommandForm& form);
// The form's paragraph of --help, its ranges and defaults filled in.
std::string form_help(const CommandForm& form);
// Every ranged option of every form, one line each: "--steady --servers 1 to 1000". The manual
// page states each of these ranges.
std::string option_listing();

// One line of a refusal: "waitline: MESSAGE\n", every control character of MESSAGE escaped (a
// new line in a file name or an argument too), so that the message stays one line.
std::string refusal_line(const std::string& message);

// FILE as "-": standard input for the forms that read a data set.
constexpr const char* STANDARD_FILE = "-";

// The parser of one form's options: it declares every row of the form's option table, reads
// the command line, and then reads each value and checks it against its row, the first refusal
// kept. A number not given reads as its row's default where that is a number.
//   FormParser p("--steady");
//   if (!p.parse(args)) return p.refusal();
//   int64_t replications = 0;
//   if (!p.whole("--replications", &replications)) return p.refusal();
class FormParser {
  public:
    // `with_file` false: the form takes no FILE (the page's calls, on the record's data set).
    explicit FormParser(const char* form_option, bool with_file = true);
    // The parser of the form on a network file: the form's network options.
    FormParser(const char* form_option, OptionTable table);
    FormParser(const FormParser&) = delete;
    FormParser& operator=(const FormParser&) = delete;

    // Reads the command line. False when it is refused: a name that is no option of this form,
    // an option without its value (or a flag with one), an option given more than once, a FILE
    // too many, missing or empty, a required option missing, a path option empty.
    bool parse(const CommandArgs& args);
    // Whether the option was on the command line.
    bool given(const char* name) const;
    // A flag's state, an option's text as typed, the FILE.
    bool on(const char* name) const;
    const std::string& text(const char* name) const;
    const std::string& file() const;
    // Whether the option was given its row's word in place of a number.
    bool is_word(const char* name) const;

    // The number readers: each reads the option's text (or its default) and returns false,
    // keeping the refusal, when it is not a number in the row's range. A `least` given by the
    // form replaces the row's least (with its words, as the refusal says them).
    bool whole(const char* name, int64_t* value);
    bool whole(const char* name, int64_t least, const std::string& least_words, int64_t* value);
    bool seed(const char* name, uint64_t* value);
    bool real(const char* name, double* value);
    // Checks `part` (a part of the option's text: a number of a list or of a range) against
    // the row's range.
    bool whole_part(const char* name, const std::string& part, int64_t* value);
    bool real_part(const char* name, const std::string& part, double* value);

    // Refuses with one line, or (shape) with the usage after it.
    bool refuse(const std::string& message);
    bool refuse_shape(const std::string& message);

    const CommandOutput& refusal() const { return refusal_; }

  private:
    FormParser(const char* form_option, OptionTable table, bool with_file);
    struct Declared {
        const OptionRow* row;  // null for the form's own option
        const char* name;
        CLI::Option* option;
    };
    const OptionRow& row(const char* name) const;
    const Declared& declared(const char* name) const;
    bool whole_within(const OptionRow& row, const OptionRange& range, const std::string& text,
                      int64_t* value);
    bool real_within(const OptionRow& row, const std::string& text, double* value);
    bool refuse_extra(const std::string& arg, bool after_options);
    bool refuse_mismatch(const std::string& what);

    const char* form_;
    OptionTable table_;
    CLI::App app_;
    std::vector<Declared> declared_;
    std::vector<std::string> texts_;  // one per row of the table, as typed
    std::unique_ptr<bool[]> flags_;   // one per row of the table
    std::string file_;
    bool takes_file_ = false;
    bool form_flag_ = false;
    CommandOutput refusal_;
};

}  // namespace waitline
