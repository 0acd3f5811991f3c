// The data-set file bound to an interactive session (`waitline FILE`): loaded at the start and
// written whole after every completed entry. The bell rings when a save fails. Reads and writes
// the record's inputs (through dataset/) and rings the console's bell.
#pragma once

#include <string>

namespace waitline {

// Loads FILE into the record (a FILE that does not exist is made at the first entry) and binds
// the session to it. Returns false with `refusal` ("FILE...: why") when FILE cannot be the
// session's: it cannot be read, or is no data set.
bool session_file_open(const std::string& path, std::string* refusal);

// Back to no file (tests).
void session_file_close();

// Called by the entries after each completed one (a number, the model, the speed): writes the
// bound file, if any. A failed save rings the bell.
void data_set_entry_completed();

// What to say when the program ends: why the last entries are not in the file, one line without
// "waitline: "; empty when nothing is to be said.
std::string session_file_farewell();

}  // namespace waitline
