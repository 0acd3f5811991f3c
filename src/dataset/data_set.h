// The data-set file: the record's inputs (model, population, speed, arrival times, the two
// lists of durations) as a TOML text, read and written whole. Reads and writes only those
// inputs of the simulation record (a load also clears results_ready); no screens.
//
// Text level (also for the web edition's Open and Save):
//   data_set_to_toml()                      the record's data set as the file's text
//   data_set_from_toml(text, name, &error)  checks everything first; on success fills the
//                                           record and returns true; otherwise the record is
//                                           untouched and error reads "NAME:LINE:COLUMN: what
//                                           is wrong"
// File level: data_set_load, data_set_save (atomic), and the file bound to an interactive
// session, written after every completed entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace waitline {

// The keys of a data set, in the order they are written.
constexpr const char* KEY_MODEL = "model";
constexpr const char* KEY_POPULATION = "population";
constexpr const char* KEY_SPEED = "speed";
constexpr const char* KEY_ARRIVALS = "arrivals";
constexpr const char* KEY_SERVICE1 = "service1";
constexpr const char* KEY_SERVICE2 = "service2";

// Files larger than this are not data sets (a full one is under 2 KiB).
constexpr long DATA_SET_MAX_BYTES = 1 << 20;

// ---- text ---------------------------------------------------------------------------------

// The record's data set as the file's text; `comment` (without "# ", may be empty) goes on a
// line of its own under the first line.
std::string data_set_to_toml(std::string_view comment = {});

// Reads a data set: every value is checked as the prompts check them, arrays hold exactly
// `population` values (service2 only when present or the model uses it), a key left out keeps
// its demonstration value, an unknown key is an error. On success the record's inputs are the
// demonstration data overlaid by the file's values, results_ready is 0, and true is returned.
// On failure the record is untouched and `error` (when not null) reads
// "NAME:LINE:COLUMN: what is wrong".
bool data_set_from_toml(std::string_view text, const std::string& name, std::string* error);

// ---- files --------------------------------------------------------------------------------

enum class LoadResult {
    loaded,   // the file's data set is in the record
    missing,  // there is no such file: the record is as it was
    refused,  // the file cannot be read or is no data set: the record is as it was
};
// Reads a data-set file. Only a regular file is read (a symbolic link, FIFO, device or folder
// is refused). On refusal `error` reads "FILE:LINE:COLUMN: what is wrong" or "FILE: why".
LoadResult data_set_load(const std::string& path, std::string* error);

// Writes the record's data set atomically: a temporary file in the same folder, written,
// flushed to the disk, then renamed over `path`. A `path` that exists and is not a regular
// file (a symbolic link, FIFO, device or folder) is refused. An existing file keeps its
// permissions; a new one gets 0666 less the umask. On failure `error` reads "FILE: why" and
// `path` is as it was.
bool data_set_save(const std::string& path, std::string* error, std::string_view comment = {});
// Writes `text` to `path` in the same way (data_set_save is this with the record's data set);
// the forms without a terminal write their charts with it.
bool file_write_atomically(const std::string& path, const std::string& text, std::string* error);

// ---- the file of an interactive session ---------------------------------------------------

// Binds the session to a file (empty: none). Every completed entry then writes it whole.
void data_set_bind(const std::string& path);
// Called by the entries after each completed one (a number, the model, the speed): writes the
// bound file, if any; when that fails the console's bell rings and the reason is kept.
void data_set_entry_completed();
// Why the last save of the bound file failed; empty when it succeeded (or none was made).
const std::string& data_set_last_save_error();

}  // namespace waitline
