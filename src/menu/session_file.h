// The data-set file bound to an interactive session (`waitline FILE`): loaded at the start,
// written whole after every completed entry, and never written over what changed outside the
// program. The bell rings when a save fails or the file changed; row-24 notices say what the
// session can no longer do. Reads and writes the record's inputs (through dataset/) and the
// console's row 24 and bell; tells the printer which file is the data set, and hands each text
// written to the console's back end (con_saved).
#pragma once

#include <string>

namespace waitline {

// Loads FILE into the record (a FILE that does not exist is made at the first entry), removes
// the temporary files that killed runs left beside it, and binds the session to it. A FILE that
// saves can never replace (the user may not write it, its folder takes no new file, or its
// folder's sticky bit keeps it its owner's) is opened without saving: a notice says so at the
// start. Returns false with `refusal` ("FILE...: why") when FILE cannot be the session's: it
// cannot be read, is no data set, has more than one name (a save would part the hard links),
// or its folder does not exist.
bool session_file_open(const std::string& path, std::string* refusal);

// Back to no file (tests).
void session_file_close();

// Called by the entries after each completed one (a number, the model, the speed): writes the
// bound file, if any (and hands its text to con_saved), unless it changed outside the program since
// it was last read or written (then nothing is saved from there on). A failed save or a change
// rings the bell.
void data_set_entry_completed();

// The notice due on row 24 from column 2, once, or empty: from the start "* FILE is read-only:
// entries will not be saved" (or "* folder FOLDER cannot be written: ...", "* FILE may be
// replaced by its owner only: ..."), "* FILE changed outside Waitline: entries are no longer
// saved" after the entry that found it. At most 78 characters (a long name is cut at the front).
std::string session_file_take_notice();

// The status of Quit: EXIT_NOT_SAVED when the last entries are not in the file (a save failed,
// or the file changed outside), else EXIT_DONE. A read-only file counts as saved: its notice
// was given.
int session_file_quit_status();

// What to say when the program ends, however it ends: why the last entries are not in the
// file, one line without "waitline: "; empty when nothing is to be said.
std::string session_file_farewell();

}  // namespace waitline
