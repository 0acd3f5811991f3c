// Runs the form a command line chooses, as main does without a terminal, for the tests of the
// batch forms: the interactive form is refused with status 2, as there is no terminal here.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/command_line.h"
#include "console/exit_status.h"

namespace waitline {

inline CommandOutput run_command(const CommandArgs& args, const CommandHooks& hooks) {
    CommandOutput refusal;
    const CommandForm* form = form_of(args, &refusal);
    if (!form) return refusal;
    const FormCall call = form_call(*form);
    if (!call) return {EXIT_BAD_INPUT, {}, "waitline: the full-screen program needs a terminal\n"};
    return call(args, hooks);
}

// The words of a command line parted at blanks ("--steady --model 1" is two words and a number).
inline CommandArgs words(const std::string& line) {
    CommandArgs args;
    std::istringstream in(line);
    for (std::string word; in >> word;) args.push_back(word);
    return args;
}

// The command line run as run_command runs it, with no hooks.
inline CommandOutput run_line(const std::string& line) { return run_command(words(line), {}); }

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows of a CSV text, each its fields (an empty one where two commas meet or one ends the
// line); every line must end in LF alone.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(csv)) {
        EXPECT_TRUE(line.empty() || line.back() != '\r') << "a CSV line ends in LF alone";
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace waitline
