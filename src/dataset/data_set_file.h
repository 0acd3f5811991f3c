// File input and output of data sets: a regular file read whole, a file written atomically
// through a temporary file in its folder, and what identifies the state of a file on the disk.
// Knows nothing of the format; reads and writes nothing of the shared state.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

namespace waitline {

// A file as it stands: which file it is (device and inode) and its contents' size and time of
// change, to the nanosecond. `exists` false: there is no such file (the rest is zero).
struct FileState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    nlink_t links = 0;
};
// Whether two states are one: both missing, or the same device, inode, size and time of change.
bool same_file_state(const FileState& a, const FileState& b);
// The state of the file at `path` itself (a symbolic link is not followed).
FileState file_state(const std::string& path);

enum class ReadResult {
    read,     // the file's text is in `text`
    missing,  // there is no such file
    refused,  // it cannot be read, or is not a regular file, or is larger than `most_bytes`
};
// Reads a regular file whole (a symbolic link, FIFO, device or folder is refused). `state`
// (when not null) gets the state of the file read. On refusal `error` reads "FILE: why", FILE
// escaped.
ReadResult read_regular_file(const std::string& path, long most_bytes, std::string* text,
                             FileState* state, std::string* error);

// Writes `text` to `path` atomically: a temporary file of a short name in the same folder
// (".waitline-PID-XXXXXX", made by mkstemp), written, flushed to the disk, given the original's
// owner and group where that is permitted and its permissions without set-user-ID and
// set-group-ID, then renamed over `path`. A new file gets 0666 less the umask (its owner always
// reads and writes it). Refused, with `path` as it was: a `path` that exists and is not a
// regular file, has more than one link, or may not be written by the user. `written` (when not
// null) gets the state of the file written. On failure `error` reads "FILE: why".
bool write_file_atomically(const std::string& path, const std::string& text, FileState* written,
                           std::string* error);

// Removes the temporary files that runs which are gone (killed while saving) left in the folder
// of `path`; returns how many.
int remove_stale_temporary_files(const std::string& path);

// Whether the user may write the file at `path` itself (not only replace it through its folder).
bool may_write_file(const std::string& path);

}  // namespace waitline
