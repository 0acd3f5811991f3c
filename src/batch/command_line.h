// The command line: the table of its forms (one row per form: its option, its call, its lines of
// the usage and of --help) and the one parser every form reads its options with (CLI11, with the
// program's own wording of every refusal). Holds no state; writes nothing.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/command.h"

namespace waitline {

using FormCall = CommandOutput (*)(const CommandArgs& args, const CommandHooks& hooks);

// One form of the command line. Adding a form is one row of `COMMAND_FORMS` (command_line.cpp)
// and its command function.
struct CommandForm {
    const char* option;   // the option that chooses it ("--report"); "" for the interactive form
    const char* alias;    // another spelling of it ("-h"), or ""
    FormCall call;        // null for the interactive form, which main runs on the terminal
    const char* options;  // its other options, separated by spaces (named in "goes with" refusals)
    const char* usage;    // its lines of the usage, each after "waitline " and ending "\n"
    const char* help;     // its lines of --help
};

// Every form, the interactive one first.
std::span<const CommandForm> command_forms();

// The form that the command line chooses: the row of the one form option in `args` (before a
// "--"), or the interactive form's row when there is none. Two form options: null, and
// `refusal` says why.
const CommandForm* form_of(const CommandArgs& args, CommandOutput* refusal);

// Runs the form that the command line chooses (not the interactive one: its row's call is null,
// and this returns a refusal with status 2 for it).
CommandOutput run_command(const CommandArgs& args, const CommandHooks& hooks);

// The usage lines, as every refusal of the command line's shape ends.
std::string usage_text();
// What --help prints.
std::string help_text();

// One line of a refusal: "waitline: MESSAGE\n", every control character of MESSAGE escaped (a
// new line in a file name or an argument too), so that the message stays one line.
std::string refusal_line(const std::string& message);

// FILE as "-": standard input for the forms that read a data set.
constexpr const char* STANDARD_FILE = "-";

// The parser of one form's options. Declare the options, call parse(), then read the values
// (as typed) and convert them with the number readers below; the first refusal is kept.
//   FormParser p("--steady");
//   std::string model;
//   p.value("--model", &model);
//   if (!p.parse(args)) return p.refusal();
class FormParser {
  public:
    explicit FormParser(const char* form_option);

    void flag(const char* name, bool* on);
    void value(const char* name, std::string* text);
    // The form takes one FILE (`required`: it must be given).
    void file(std::string* path, bool required = true);

    // Reads the command line. False when it is refused: a name that is no option of this form,
    // an option without its value (or a flag with one), an option given more than once, a FILE
    // too many, missing or empty.
    bool parse(const CommandArgs& args);
    // Whether the option was on the command line.
    bool given(const char* name) const;

    // The number readers. Each checks the text of an option that was given and returns false,
    // keeping the refusal, when it is not a number in the range; the refusal names the option
    // and the range. `range` words the range of a real number ("above 0").
    bool whole(const char* name, const std::string& text, int64_t min, int64_t max, int64_t* value);
    bool seed(const char* name, const std::string& text, uint64_t* value);
    bool positive(const char* name, const std::string& text, const char* unit, double* value);

    // Refuses with one line, or (shape) with the usage after it.
    bool refuse(const std::string& message);
    bool refuse_shape(const std::string& message);

    const CommandOutput& refusal() const { return refusal_; }

  private:
    struct Declared {
        const char* name;
        CLI::Option* option;
        bool is_flag;
    };
    bool refuse_extra(const std::string& arg, bool after_options);
    bool refuse_mismatch(const std::string& what);

    const char* form_;
    CLI::App app_;
    std::vector<Declared> declared_;
    std::string* file_ = nullptr;
    bool file_required_ = false;
    bool form_flag_ = false;
    CommandOutput refusal_;
};

}  // namespace waitline
