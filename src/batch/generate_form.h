// --generate FILE: a generated exercise written as a data-set file ("-": to standard output).
// Reads its command line; uses the record to make the data set.
#pragma once

#include "batch/command.h"

namespace waitline {

CommandOutput generate_command(const CommandArgs& args);

}  // namespace waitline
