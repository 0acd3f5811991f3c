// The record's data set: the record's inputs copied to and from the format's inputs.
#include "dataset/data_set.h"

#include "sim/record.h"

namespace waitline {

namespace {

DataSetInputs record_inputs() {
    DataSetInputs d = {};
    d.model = service_model;
    d.population = population;
    d.speed = anim_speed;
    for (int i = 0; i < MAX_POPULATION; i++) {
        d.arrivals[i] = arrival_time[i];
        d.service1[i] = service_svr1[i];
        d.service2[i] = service_svr2[i];
    }
    return d;
}

void put_in_record(const DataSetInputs& d) {
    service_model = d.model;
    population = d.population;
    anim_speed = d.speed;
    for (int i = 0; i < MAX_POPULATION; i++) {
        arrival_time[i] = d.arrivals[i];
        service_svr1[i] = d.service1[i];
        service_svr2[i] = d.service2[i];
    }
    results_ready = 0;  // the results of the last run belong to other data
}

}  // namespace

std::string data_set_to_toml(std::string_view comment) {
    return format_data_set(record_inputs(), comment);
}

bool data_set_from_toml(std::string_view text, const std::string& name, std::string* error) {
    DataSetInputs inputs;
    DataSetProblem problem;
    if (parse_data_set(text, &inputs, &problem)) {
        put_in_record(inputs);
        return true;
    }
    if (error) *error = located_problem(name, problem);
    return false;
}

LoadResult data_set_load(const std::string& path, std::string* error, FileState* state) {
    std::string text;
    FileState read;
    switch (read_regular_file(path, DATA_SET_MAX_BYTES, &text, &read, error)) {
        case ReadResult::missing:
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
    return write_file_atomically(path, data_set_to_toml(comment), written, error);
}

}  // namespace waitline
