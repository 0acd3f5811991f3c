// The session's data-set file and why its last save failed.
#include "menu/session_file.h"

#include "console/console.h"
#include "dataset/data_set.h"

namespace waitline {

namespace {

struct SessionFile {
    std::string path;             // empty: no file bound
    std::string last_save_error;  // why the last save failed; empty when it did not
};

SessionFile session;

}  // namespace

bool session_file_open(const std::string& path, std::string* refusal) {
    session = {};
    if (data_set_load(path, refusal) == LoadResult::refused) return false;
    session.path = path;
    return true;
}

void session_file_close() { session = {}; }

void data_set_entry_completed() {
    if (session.path.empty()) return;
    std::string why;
    if (data_set_save(session.path, &why)) {
        session.last_save_error.clear();
        return;
    }
    session.last_save_error = why;
    con_puts("\x07");  // the bell, as the printer rings it when its file cannot be written
}

std::string session_file_farewell() {
    if (!session.last_save_error.empty())
        return "the last entry was not saved: " + session.last_save_error;
    return {};
}

}  // namespace waitline
