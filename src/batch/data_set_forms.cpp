// The forms on a data set.
#include "batch/data_set_forms.h"

#include <cstdio>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "dataset/data_set.h"
#include "menu/session.h"
#include "menu/session_file.h"

namespace waitline {

namespace {

constexpr const char* STANDARD_INPUT_NAME = "standard input";

CommandOutput refused(const std::string& message) {
    return {EXIT_BAD_INPUT, {}, refusal_line(message)};
}

// Standard input whole, up to one byte more than a data set may hold.
bool read_standard_input(std::string* text, std::string* error) {
    // The buffer is one block: its size also bounds how far the text can pass the limit before the
    // test below sees it.
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) {
        text->append(block, got);
        // The test follows the append, so a text of exactly DATA_SET_MAX_BYTES is still accepted,
        // and an endless input stops within one block past the limit instead of filling memory.
        if (text->size() > static_cast<size_t>(DATA_SET_MAX_BYTES)) {
            *error = too_large_problem(STANDARD_INPUT_NAME, DATA_SET_MAX_BYTES);
            return false;
        }
    }
    // fread returns 0 both at the end of the input and on a read error. Without this test a text
    // cut short by an error would go on to the parser as if it were whole.
    if (std::ferror(stdin)) {
        *error = std::string(STANDARD_INPUT_NAME) + ": cannot be read";
        return false;
    }
    return true;
}

// Loads FILE ("-": standard input) into the record; a missing file is refused unless
// `may_be_missing`. Empty when loaded (or missing and allowed), else the refusal.
std::string load(const std::string& file, bool may_be_missing) {
    std::string error;
    RecordInputs& inputs = program_session().record.inputs;
    // This branch does not consult `may_be_missing`: standard input has no "no such file" outcome,
    // so it either loads or is refused.
    if (file == STANDARD_FILE) {
        std::string text;
        if (!read_standard_input(&text, &error)) return error;
        if (!data_set_from_toml(text, STANDARD_INPUT_NAME, &inputs, &error)) return error;
        return {};
    }
    // A missing file leaves the choice to the caller: an empty string counts as success, so with
    // `may_be_missing` the caller goes on without a file having been loaded.
    switch (data_set_read(file, &inputs, &error)) {
        case LoadResult::loaded: return {};
        case LoadResult::missing: return may_be_missing ? std::string() : file + ": no such file";
        case LoadResult::refused: return error;
    }
    // Each result named above returns within the switch, so this line serves only a value outside
    // those three.
    return error;
}

// The batch result as the command's output; a refusal names the data set.
CommandOutput batch_output(const BatchResult& result, const std::string& file) {
    // The text goes to output only with EXIT_DONE. With another status the output is left empty
    // and the refusal is prefixed by the data set's name, as in "standard input: why" for "-".
    if (result.status != EXIT_DONE)
        return {result.status, {}, refusal_line(data_set_name(file) + ": " + result.refusal)};
    return {EXIT_DONE, result.text, {}};
}

}  // namespace

std::string load_batch_data_set(const std::string& file) { return load(file, false); }

std::string data_set_name(const std::string& file) {
    return file == STANDARD_FILE ? STANDARD_INPUT_NAME : file;
}

InteractiveStart interactive_start(const CommandArgs& args) {
    InteractiveStart start;
    FormParser parser("");
    const bool parsed = parser.parse(args);
    // Taken before the parse result is looked at, so `file` is filled from the parser on a refused
    // command line too; callers must look at the refusal's status first.
    start.file = parser.file();
    if (!parsed) {
        start.refusal = parser.refusal();
    } else if (start.file == STANDARD_FILE) {
        // Tested before the session file is opened, so "-" is not looked up as a file of that
        // name.
        start.refusal = refused("\"-\" is standard input, which the full-screen program reads "
                                "keys from: name a data-set file");
    } else if (std::string refusal;
               !start.file.empty() && !session_file_open(start.file, &refusal)) {
        // Reached only when a FILE was named and could not be opened. With no FILE the condition
        // stops at empty() and the start keeps its default refusal, which lets the program go on.
        start.refusal = refused(refusal);
    }
    return start;
}

CommandOutput report_command(const CommandArgs& args) {
    FormParser parser("--report");
    if (!parser.parse(args)) return parser.refusal();
    const std::string& file = parser.file();
    const bool ascii = parser.on("--ascii");
    // Loading comes before the report because batch_report takes no data set: the record filled
    // here is what connects the two calls.
    const std::string refusal = load(file, false);
    if (!refusal.empty()) return refused(refusal);
    return batch_output(batch_report(ascii), file);
}

CommandOutput timetable_command(const CommandArgs& args) {
    FormParser parser("--timetable");
    if (!parser.parse(args)) return parser.refusal();
    const std::string& file = parser.file();
    // As in report_command, the record must be filled before batch_timetable is called, since no
    // data set is passed to it.
    const std::string refusal = load(file, false);
    if (!refusal.empty()) return refused(refusal);
    return batch_output(batch_timetable(), file);
}

}  // namespace waitline
