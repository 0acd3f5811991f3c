// The record's data set: the record's inputs through the format and the file.
#include "dataset/data_set.h"

#include "sim/record.h"

namespace waitline {

std::string data_set_to_toml(std::string_view comment) {
    return format_data_set(record.inputs, comment);
}

bool data_set_from_toml(std::string_view text, const std::string& name, std::string* error) {
    // Parsing fills this local copy, and the record is assigned only once the whole text is
    // accepted, so a refused text cannot leave it half changed.
    RecordInputs inputs;
    DataSetProblem problem;
    if (parse_data_set(text, &inputs, &problem)) {
        record.inputs = inputs;
        record.run.results_ready = 0;  // the results of the last run belong to other data
        return true;
    }
    if (error) *error = located_problem(name, problem);
    return false;
}

LoadResult data_set_load(const std::string& path, std::string* error, FileState* state) {
    std::string text;
    // Held back from the caller until the text has parsed too: on either kind of refusal `*state`
    // keeps its old value.
    FileState read;
    switch (read_regular_file(path, DATA_SET_MAX_BYTES, &text, &read, error)) {
        case ReadResult::missing:
            // `error` is not set here, so callers must tell a missing file by the result.
            if (state) *state = FileState{};
            return LoadResult::missing;
        case ReadResult::refused: return LoadResult::refused;
        case ReadResult::read: break;
    }
    if (!data_set_from_toml(text, path, error)) return LoadResult::refused;
    if (state) *state = read;
    return LoadResult::loaded;
}

bool data_set_save(const std::string& path, std::string* error, std::string_view comment,
                   FileState* written) {
    // The whole text is built before the file is touched; note that `written` comes before `error`
    // in this call.
    return write_file_atomically(path, data_set_to_toml(comment), written, error);
}

}  // namespace waitline
