// The record's data set: the record's inputs through the format and the file.
#include "dataset/data_set.h"

namespace waitline {

// Joins the text format to the disk: loading turns a file into text and then inputs, saving goes
// the other way. Both load and read finish in data_set_from_toml, which assigns the caller's
// inputs only after a complete parse, so a failure at either stage leaves them as they were.
std::string data_set_to_toml(const RecordInputs& inputs, std::string_view comment) {
    return format_data_set(inputs, comment);
}

bool data_set_from_toml(std::string_view text, const std::string& name, RecordInputs* inputs,
                        std::string* error) {
    RecordInputs read;
    DataSetProblem problem;
    if (parse_data_set(text, &read, &problem)) {
        *inputs = read;
        return true;
    }
    if (error) *error = located_problem(name, problem);
    return false;
}

LoadResult data_set_load(const std::string& path, RecordInputs* inputs, std::string* error,
                         FileState* state) {
    std::string text;
    FileState read;
    // A missing file returns without writing `error`, so callers must tell it from a refusal by
    // the result.
    switch (read_regular_file(path, DATA_SET_MAX_BYTES, &text, &read, error)) {
        case ReadResult::missing:
            if (state) *state = FileState{};
            return LoadResult::missing;
        case ReadResult::refused: return LoadResult::refused;
        case ReadResult::read: break;
    }
    if (!data_set_from_toml(text, path, inputs, error)) return LoadResult::refused;
    // Set only once the text has parsed: a refused file leaves the caller's state unchanged, while
    // a missing one resets it.
    if (state) *state = read;
    return LoadResult::loaded;
}

LoadResult data_set_read(const std::string& path, RecordInputs* inputs, std::string* error) {
    std::string text;
    switch (read_any_file(path, DATA_SET_MAX_BYTES, &text, error)) {
        case ReadResult::missing: return LoadResult::missing;
        case ReadResult::refused: return LoadResult::refused;
        case ReadResult::read: break;
    }
    return data_set_from_toml(text, path, inputs, error) ? LoadResult::loaded : LoadResult::refused;
}

bool data_set_save(const std::string& path, const RecordInputs& inputs, std::string* error,
                   std::string_view comment, FileState* written) {
    return write_file_atomically(path, data_set_to_toml(inputs, comment), written, error);
}

}  // namespace waitline
