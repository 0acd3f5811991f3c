// A record's data set: its inputs (model, population, speed, arrival times, the two lists of
// durations) through the data-set format and the data-set file. Reads and writes only the
// inputs it is given; no screens.
//
// Text level (also for the web edition's Open and Save):
//   data_set_to_toml(inputs)                        the data set as the file's text
//   data_set_from_toml(text, name, &inputs, &error) on success fills the inputs and returns
//                                                   true; otherwise they are untouched and
//                                                   error reads "NAME:LINE:COLUMN: what is wrong"
// File level: data_set_load, data_set_read (a use that only reads), data_set_save (atomic).
#pragma once

#include <string>
#include <string_view>

#include "dataset/data_set_file.h"
#include "dataset/data_set_format.h"

namespace waitline {

// ---- text ---------------------------------------------------------------------------------

// The data set as the file's text; `comment` (without "# ", may be empty) goes on a line of its
// own under the first line.
std::string data_set_to_toml(const RecordInputs& inputs, std::string_view comment = {});

// Reads a data set as parse_data_set does. On success `inputs` are the demonstration data
// overlaid by the text's values, and true is returned. On failure they are untouched and
// `error` (when not null) reads "NAME:LINE:COLUMN: what is wrong".
bool data_set_from_toml(std::string_view text, const std::string& name, RecordInputs* inputs,
                        std::string* error);

// ---- files --------------------------------------------------------------------------------

enum class LoadResult {
    loaded,   // the file's data set is in the inputs
    missing,  // there is no such file: the inputs are as they were
    refused,  // the file cannot be read or is no data set: the inputs are as they were
};
// Reads a data-set file (a regular file only). On refusal `error` reads
// "FILE:LINE:COLUMN: what is wrong" or "FILE: why". `state` (when not null) gets the state of
// the file read, or of no file when it is missing.
LoadResult data_set_load(const std::string& path, RecordInputs* inputs, std::string* error,
                         FileState* state = nullptr);

// Reads a data set for a use that only reads it, as data_set_load does but through
// read_any_file: a symbolic link is followed, and a FIFO or a pipe is read.
LoadResult data_set_read(const std::string& path, RecordInputs* inputs, std::string* error);

// Writes the data set of `inputs` with write_file_atomically. On failure `error` reads
// "FILE: why" and `path` is as it was. `written` (when not null) gets the state of the file
// written.
bool data_set_save(const std::string& path, const RecordInputs& inputs, std::string* error,
                   std::string_view comment = {}, FileState* written = nullptr);

}  // namespace waitline
