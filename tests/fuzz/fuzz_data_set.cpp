// The data-set reader under libFuzzer: each input is the bytes of a data-set file, read from a
// scratch file as `waitline FILE` reads one. A file is either refused with a message in the
// "FILE:LINE:COLUMN: what is wrong" form (or "FILE: why") and the record left as it was, or
// accepted, and then the text written from the record reads back to the same record.
// Anything else (and any sanitizer report) is a finding. Run it as
//   build-fuzz/fuzz_data_set -dict=tests/fuzz/data_set.dict NEW_CORPUS tests/fuzz/data_set_corpus
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataset/data_set.h"
#include "sim/record.h"

using namespace waitline;

namespace {

std::string scratch_file;  // this process's own file that each input is written to

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_data_set: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool is_digits(const std::string& text, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; i++)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// "FILE:LINE:COLUMN: what" or "FILE: why", with something after the colon and space, and no
// control character that could reach the terminal.
bool is_clear_refusal(const std::string& error) {
    if (error.compare(0, scratch_file.size() + 1, scratch_file + ":") != 0) return false;
    for (unsigned char c : error)
        if (c < 0x20 || c == 0x7F) return false;
    size_t at = scratch_file.size() + 1;
    if (error.compare(at, 1, " ") == 0) return error.size() > at + 1;
    size_t line_end = error.find(':', at);
    if (line_end == std::string::npos || !is_digits(error, at, line_end)) return false;
    size_t column_end = error.find(':', line_end + 1);
    if (column_end == std::string::npos || !is_digits(error, line_end + 1, column_end))
        return false;
    return error.compare(column_end, 2, ": ") == 0 && error.size() > column_end + 2;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/waitline-fuzz-data-set-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    scratch_file = std::string(folder) + "/input.toml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(scratch_file.c_str(), "wb");
    if (!out) finding("the scratch file cannot be written", scratch_file);
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    RecordInputs inputs = initial_record().inputs;
    inputs.population = 7;  // not the demonstration's, so a load that touched it shows
    const std::string before = data_set_to_toml(inputs);
    std::string error;
    switch (data_set_load(scratch_file, &inputs, &error)) {
        case LoadResult::missing: finding("the scratch file went missing", scratch_file);
        case LoadResult::refused:
            if (!is_clear_refusal(error)) finding("an unclear refusal", error);
            if (data_set_to_toml(inputs) != before)
                finding("a refused file changed the record", error);
            return 0;
        case LoadResult::loaded: break;
    }
    const std::string written = data_set_to_toml(inputs);
    RecordInputs read_back = initial_record().inputs;
    if (!data_set_from_toml(written, "written.toml", &read_back, &error))
        finding("the written data set does not read back", error + "\n" + written);
    if (data_set_to_toml(read_back) != written)
        finding("the written data set reads back otherwise", written);
    return 0;
}
