// Runs the form a command line chooses, as main does without a terminal, for the tests of the
// batch forms: the interactive form is refused with status 2, as there is no terminal here.
#pragma once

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

}  // namespace waitline
