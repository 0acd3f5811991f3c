// The session's data-set file: its state as last read or written, and the notices.
#include "menu/session_file.h"

#include "console/console.h"
#include "console/exit_status.h"
#include "console/printer.h"
#include "dataset/data_set.h"
#include "dataset/printable.h"
#include "menu/session.h"

namespace waitline {

namespace {

constexpr size_t NOTICE_WIDTH = 78;  // from column 2 of row 24 to 79: it never wraps onto row 25

struct SessionFile {
    std::string path;      // empty: no file bound
    FileState last_state;  // as last read or written
    bool read_only = false;
    bool changed_outside = false;
    std::string last_save_error;  // why the last save failed; empty when it did not
    std::string notice;           // due on row 24; empty when none
};

SessionFile session;

constexpr const char* NOT_SAVED = ": entries will not be saved";

// "* ", `lead`, the name of `path` and the rest, the name shortened from the front to fit the
// row, in the screen's characters: what is not printable ASCII shows as "?".
std::string notice_text(const std::string& path, const std::string& rest,
                        const std::string& lead = {}) {
    std::string name;
    for (char c : printable(path)) name += c >= 0x20 && c < 0x7F ? c : '?';
    const size_t room = NOTICE_WIDTH - 2 - lead.size() - rest.size();
    if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
    return "* " + lead + name + rest;
}

// Why saves of `path` cannot work, as row 24 says it from the start; empty when they can.
std::string unsaved_notice(const std::string& path, SaveCheck check) {
    const std::string folder = folder_of(path);
    switch (check) {
        case SaveCheck::possible:
        case SaveCheck::no_folder: return {};
        case SaveCheck::file_read_only:
            return notice_text(path, std::string(" is read-only") + NOT_SAVED);
        case SaveCheck::folder_read_only:
            if (folder == ".")
                return "* " + folder_words(folder) + " cannot be written" + NOT_SAVED;
            return notice_text(folder, std::string(" cannot be written") + NOT_SAVED, "folder ");
        case SaveCheck::owner_only:
            return notice_text(path, std::string(" may be replaced by its owner only") + NOT_SAVED);
    }
    return {};
}

void tell_printer() {
    printer_keep_out_of(session.last_state.exists, session.last_state.device,
                        session.last_state.inode);
}

}  // namespace

bool session_file_open(const std::string& path, std::string* refusal) {
    session = {};
    FileState state;
    Session& program = program_session();
    switch (data_set_load(path, &program.record.inputs, refusal, &state)) {
        case LoadResult::refused: return false;
        case LoadResult::missing: break;
        case LoadResult::loaded:
            program.results_ready = false;  // the results of the last run belong to other data
            break;
    }
    if (state.exists && state.links > 1) {
        *refusal = printable(path) + ": has " + std::to_string(state.links) +
                   " names (hard links), and a save would part them: give a file of its own";
        return false;
    }
    const SaveCheck check = check_save(path);
    if (check == SaveCheck::no_folder) {
        *refusal =
            printable(path) + ": cannot be made: there is no folder " + printable(folder_of(path));
        return false;
    }
    remove_stale_temporary_files(path);
    session.path = path;
    session.last_state = state;
    // A save that can never work is said once at the start, and never tried.
    session.notice = unsaved_notice(path, check);
    session.read_only = !session.notice.empty();
    tell_printer();
    return true;
}

void session_file_close() {
    session = {};
    tell_printer();
}

void data_set_entry_completed() {
    if (session.path.empty() || session.read_only || session.changed_outside) return;
    if (!same_file_state(file_state(session.path), session.last_state)) {
        session.changed_outside = true;
        session.notice =
            notice_text(session.path, " changed outside Waitline: entries are no longer saved");
        con_puts("\x07");
        return;
    }
    std::string why;
    FileState written;
    const RecordInputs& inputs = program_session().record.inputs;
    if (data_set_save(session.path, inputs, &why, {}, &written)) {
        con_saved(data_set_to_toml(inputs));  // the text just written
        session.last_state = written;
        session.last_save_error.clear();
        tell_printer();
        return;
    }
    session.last_save_error = why;
    con_puts("\x07");  // the bell, as the printer rings it when its file cannot be written
}

std::string session_file_take_notice() {
    std::string notice;
    notice.swap(session.notice);
    return notice;
}

int session_file_quit_status() {
    return session.changed_outside || !session.last_save_error.empty() ? EXIT_NOT_SAVED : EXIT_DONE;
}

std::string session_file_farewell() {
    if (session.changed_outside)
        return printable(session.path) +
               " changed outside Waitline: the last entries were not saved";
    if (!session.last_save_error.empty())
        return "the last entry was not saved: " + session.last_save_error;
    return {};
}

}  // namespace waitline
