// The data-set file: TOML read by toml++, written in one fixed layout that toml++ reads back.
#include "dataset/data_set.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "console/console.h"
#include "sim/models.h"
#include "sim/record.h"

namespace waitline {

namespace {

constexpr int VALUES_PER_LINE = 10;  // numbers on one line of a written array
constexpr int TEMPORARY_NAME_TRIES = 100;

// The inputs a data set holds, apart from the record while they are checked.
struct DataSet {
    int16_t model;
    int16_t population;
    int16_t speed;
    int16_t arrivals[MAX_POPULATION];
    int16_t service1[MAX_POPULATION];
    int16_t service2[MAX_POPULATION];
};

// A whole number of the file and the values the prompts take for it.
struct ScalarKey {
    const char* key;
    int16_t DataSet::*field;
    long min;
    long max;
    const char* comment;  // written after the value; null for none
    const char* range;    // what the value must be, as the refusal says it
};

constexpr ScalarKey SCALAR_KEYS[] = {
    {KEY_MODEL, &DataSet::model, model_number(FIRST_MODEL), model_number(LAST_MODEL),
     "1 one server, 2 two stations in series, 3 two servers in parallel", "1, 2 or 3"},
    {KEY_POPULATION, &DataSet::population, 0, MAX_POPULATION, nullptr, "0 to 30"},
    {KEY_SPEED, &DataSet::speed, INT16_MIN, INT16_MAX, nullptr, "from -32768 to 32767"},
};

// An array of the file: one whole number per customer taking part.
struct ArrayKey {
    const char* key;
    int16_t (DataSet::*field)[MAX_POPULATION];
    bool always_needed;  // false: only the models with a second series of durations need it
    const char* comment;
    const char* values;  // what the values are, as the refusal says it
};

constexpr ArrayKey ARRAY_KEYS[] = {
    {KEY_ARRIVALS, &DataSet::arrivals, true, "clock times, one per customer", "arrival times"},
    {KEY_SERVICE1, &DataSet::service1, true, "durations at station 1 (model 3: server 1)",
     "service durations"},
    {KEY_SERVICE2, &DataSet::service2, false, "station 2 (model 2) or server 2 (model 3)",
     "service durations"},
};

DataSet demonstration_data() {
    DataSet d = {};
    d.model = DEMO_SERVICE_MODEL;
    d.population = DEMO_POPULATION;
    d.speed = DEMO_ANIM_SPEED;
    for (int i = 0; i < MAX_POPULATION; i++) {
        d.arrivals[i] = demo_arrival(i);
        d.service1[i] = DEMO_SERVICE_SVR1[i];
        d.service2[i] = DEMO_SERVICE_SVR2[i];
    }
    return d;
}

DataSet record_data_set() {
    DataSet d = {};
    d.model = record.inputs.service_model;
    d.population = record.inputs.population;
    d.speed = record.inputs.anim_speed;
    for (int i = 0; i < MAX_POPULATION; i++) {
        d.arrivals[i] = record.inputs.arrival_time[i];
        d.service1[i] = record.inputs.service_svr1[i];
        d.service2[i] = record.inputs.service_svr2[i];
    }
    return d;
}

void put_in_record(const DataSet& d) {
    record.inputs.service_model = d.model;
    record.inputs.population = d.population;
    record.inputs.anim_speed = d.speed;
    for (int i = 0; i < MAX_POPULATION; i++) {
        record.inputs.arrival_time[i] = d.arrivals[i];
        record.inputs.service_svr1[i] = d.service1[i];
        record.inputs.service_svr2[i] = d.service2[i];
    }
    record.run.results_ready = 0;  // the results of the last run belong to other data
}

// ---- writing ------------------------------------------------------------------------------

void append_format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append_format(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) out.append(buffer, static_cast<size_t>(n < 256 ? n : 255));
}

void append_array(std::string& out, const ArrayKey& key, const int16_t* values, int count) {
    if (count == 0) {
        append_format(out, "%s = []  # %s\n", key.key, key.comment);
        return;
    }
    append_format(out, "%s = [  # %s\n", key.key, key.comment);
    for (int i = 0; i < count; i++) {
        if (i % VALUES_PER_LINE == 0) out += "    ";
        append_format(out, "%d,", values[i]);
        out += (i % VALUES_PER_LINE == VALUES_PER_LINE - 1 || i == count - 1) ? "\n" : " ";
    }
    out += "]\n";
}

// ---- reading ------------------------------------------------------------------------------

// Where the text holds a character that is not ASCII outside a comment, or line 0. toml++ 3.3
// reaches an "unreachable" branch (undefined behaviour) when it tests such a character for
// white space, so the text is refused before toml++ sees it; a data set needs none there.
// Strings are followed only to tell a "#" in them from one that starts a comment.
struct TextPlace {
    unsigned line;
    unsigned column;
};
TextPlace non_ascii_outside_comments(std::string_view text) {
    enum class In { code, comment, basic, literal, multiline_basic, multiline_literal };
    In in = In::code;
    unsigned line = 1, column = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) column++;  // a new character (continuation bytes are not)
        if (c == '\n') {
            line++;
            column = 0;
            if (in == In::comment || in == In::basic || in == In::literal) in = In::code;
            continue;
        }
        if (c >= 0x80) {
            if (in != In::comment) return {line, column};
            continue;
        }
        const bool triple = text.substr(i, 3) == (c == '"' ? "\"\"\"" : "'''");
        switch (in) {
            case In::code:
                if (c == '#') in = In::comment;
                if (c == '"') in = triple ? In::multiline_basic : In::basic;
                if (c == '\'') in = triple ? In::multiline_literal : In::literal;
                if (triple && (c == '"' || c == '\'')) i += 2, column += 2;
                break;
            case In::comment: break;
            case In::basic:
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                    i++, column++;
                else if (c == '"')
                    in = In::code;
                break;
            case In::literal:
                if (c == '\'') in = In::code;
                break;
            case In::multiline_basic:
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                    i++, column++;
                else if (c == '"' && triple)
                    in = In::code, i += 2, column += 2;
                break;
            case In::multiline_literal:
                if (c == '\'' && triple) in = In::code, i += 2, column += 2;
                break;
        }
    }
    return {0, 0};
}

constexpr size_t MOST_SHOWN_KEY = 40;  // characters of an unknown key that a refusal repeats

// Text of the file repeated in a refusal, with its control characters as \xNN (a key may
// hold any of them as escapes), so that no escape sequence reaches the terminal.
std::string printable(std::string_view text, size_t most = std::string_view::npos) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (i == most) return out + "...";
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// "NAME:LINE:COLUMN: what is wrong"
std::string located(const std::string& name, const toml::source_region& where,
                    const std::string& what) {
    char position[48];
    std::snprintf(position, sizeof position, ":%u:%u: ", static_cast<unsigned>(where.begin.line),
                  static_cast<unsigned>(where.begin.column));
    return name + position + what;
}

const char* type_name(toml::node_type type) {
    switch (type) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "a whole number";
        case toml::node_type::floating_point: return "a number with a fraction";
        case toml::node_type::boolean: return "true or false";
        case toml::node_type::date: return "a date";
        case toml::node_type::time: return "a time";
        case toml::node_type::date_time: return "a date and time";
        default: return "nothing";
    }
}

// Why a node is not a whole number within min..max, or empty when it is one.
std::string whole_number_problem(const toml::node& node, const char* what, long min, long max,
                                 const char* range, int64_t* value) {
    if (!node.is_integer())
        return std::string(what) + " must be a whole number, not " + type_name(node.type());
    *value = node.as_integer()->get();
    if (*value < min || *value > max) {
        char text[160];
        std::snprintf(text, sizeof text, "%s must be %s, not %lld", what, range,
                      static_cast<long long>(*value));
        return text;
    }
    return {};
}

bool is_known_key(std::string_view key) {
    for (const ScalarKey& k : SCALAR_KEYS)
        if (key == k.key) return true;
    for (const ArrayKey& k : ARRAY_KEYS)
        if (key == k.key) return true;
    return false;
}

// Checks the parsed table into `d` (the demonstration data beforehand); false with the error.
bool check_table(const toml::table& table, const std::string& name, DataSet& d,
                 std::string& error) {
    if (table.empty()) {
        error = name + ":1:1: no data set in the file (it is empty)";
        return false;
    }
    for (auto&& [key, node] : table) {
        if (!is_known_key(key.str())) {
            error = located(name, key.source(),
                            "unknown key \"" + printable(key.str(), MOST_SHOWN_KEY) +
                                "\" (the keys are model, population, speed, arrivals, "
                                "service1 and service2)");
            return false;
        }
    }
    for (const ScalarKey& k : SCALAR_KEYS) {
        const toml::node* node = table.get(k.key);
        if (!node) continue;
        int64_t value = 0;
        std::string problem = whole_number_problem(*node, k.key, k.min, k.max, k.range, &value);
        if (!problem.empty()) {
            error = located(name, node->source(), problem);
            return false;
        }
        d.*k.field = static_cast<int16_t>(value);
    }
    for (const ArrayKey& k : ARRAY_KEYS) {
        const toml::node* node = table.get(k.key);
        if (!node) continue;
        const toml::array* array = node->as_array();
        if (!array) {
            error = located(name, node->source(),
                            std::string(k.key) + " must be an array of " + k.values + ", not " +
                                type_name(node->type()));
            return false;
        }
        for (const toml::node& element : *array) {
            int64_t value = 0;
            std::string problem = whole_number_problem(element, k.values, INT16_MIN, INT16_MAX,
                                                       "from -32768 to 32767", &value);
            if (!problem.empty()) {
                error = located(name, element.source(), problem);
                return false;
            }
        }
        const bool needed = k.always_needed || model_computation(d.model).second_series;
        if (needed || !array->empty()) {
            if (static_cast<long>(array->size()) != d.population) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "%s holds %zu %s, but the population of %d needs exactly %d (%s)",
                              k.key, array->size(), array->size() == 1 ? "value" : "values",
                              d.population, d.population,
                              static_cast<long>(array->size()) < d.population ? "too few"
                                                                              : "too many");
                error = located(name, node->source(), text);
                return false;
            }
        }
        int i = 0;
        for (const toml::node& element : *array)
            (d.*k.field)[i++] = static_cast<int16_t>(element.as_integer()->get());
    }
    return true;
}

// ---- files --------------------------------------------------------------------------------

std::string system_error(const std::string& path, const char* doing, int error_number) {
    return path + ": " + doing + ": " + std::strerror(error_number);
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string bound_file;
std::string last_save_error;

}  // namespace

std::string data_set_to_toml(std::string_view comment) {
    const DataSet d = record_data_set();
    const int count = customers_taking_part();
    std::string out = "# Waitline data set\n";
    if (!comment.empty()) {
        out += "# ";
        out += comment;
        out += '\n';
    }
    for (const ScalarKey& k : SCALAR_KEYS) {
        if (k.comment)
            append_format(out, "%s = %-10d # %s\n", k.key, d.*k.field, k.comment);
        else
            append_format(out, "%s = %d\n", k.key, d.*k.field);
    }
    for (const ArrayKey& k : ARRAY_KEYS) append_array(out, k, d.*k.field, count);
    return out;
}

bool data_set_from_toml(std::string_view text, const std::string& name, std::string* error) {
    std::string problem;
    if (TextPlace at = non_ascii_outside_comments(text); at.line != 0) {
        char position[48];
        std::snprintf(position, sizeof position, ":%u:%u: ", at.line, at.column);
        if (error)
            *error = name + position + "only a comment may hold characters that are not ASCII";
        return false;
    }
    toml::parse_result parsed = toml::parse(text, name);
    if (!parsed) {
        const toml::parse_error& failure = parsed.error();
        problem = located(name, failure.source(), printable(failure.description()));
    } else {
        DataSet d = demonstration_data();
        if (check_table(parsed.table(), name, d, problem)) {
            put_in_record(d);
            return true;
        }
    }
    if (error) *error = problem;
    return false;
}

LoadResult data_set_load(const std::string& path, std::string* error) {
    std::string problem;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return LoadResult::missing;
        problem = errno == ELOOP ? path + ": is a symbolic link, not a regular file"
                                 : system_error(path, "cannot be read", errno);
        if (error) *error = problem;
        return LoadResult::refused;
    }
    struct stat info;
    std::string text;
    if (fstat(fd, &info) != 0) {
        problem = system_error(path, "cannot be read", errno);
    } else if (S_ISDIR(info.st_mode)) {
        problem = path + ": is a folder, not a data-set file";
    } else if (!S_ISREG(info.st_mode)) {
        problem = path + ": is not a regular file (a FIFO or a device)";
    } else if (info.st_size > DATA_SET_MAX_BYTES) {
        problem = path + ": is too large to be a data set";
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = system_error(path, "cannot be read", errno);
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (static_cast<long>(text.size()) > DATA_SET_MAX_BYTES) {
                problem = path + ": is too large to be a data set";
                break;
            }
        }
    }
    close(fd);
    if (problem.empty() && data_set_from_toml(text, path, &problem)) return LoadResult::loaded;
    if (error) *error = problem;
    return LoadResult::refused;
}

bool data_set_save(const std::string& path, std::string* error, std::string_view comment) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    struct stat existing;
    bool exists = lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode))
        return fail(path + ": is a symbolic link, not a regular file: not written");
    if (exists && !S_ISREG(existing.st_mode))
        return fail(path + ": is not a regular file: not written");
    if (!exists && errno != ENOENT) return fail(system_error(path, "cannot be written", errno));

    const std::string folder = folder_of(path);
    const std::string base = path.substr(path.find_last_of('/') + 1);
    std::string temporary;
    int fd = -1;
    for (int n = 0; n < TEMPORARY_NAME_TRIES && fd < 0; n++) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%d", static_cast<long>(getpid()), n);
        temporary = (folder == "/" ? "" : folder) + "/." + base + suffix;
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(system_error(path, "cannot be written", errno));
    }
    if (fd < 0) return fail(path + ": cannot be written: no free temporary name");

    const std::string text = data_set_to_toml(comment);
    int failure = 0;
    if (exists && fchmod(fd, existing.st_mode & 07777) != 0) failure = errno;
    if (!failure && !write_all(fd, text)) failure = errno ? errno : EIO;
    if (!failure && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && !failure) failure = errno;
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        unlink(temporary.c_str());
        return fail(system_error(path, "cannot be written", failure));
    }
    // The rename itself lasts only once the folder is on the disk too.
    int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
    return true;
}

void data_set_bind(const std::string& path) {
    bound_file = path;
    last_save_error.clear();
}

void data_set_entry_completed() {
    if (bound_file.empty()) return;
    std::string why;
    if (data_set_save(bound_file, &why)) {
        last_save_error.clear();
        return;
    }
    last_save_error = why;
    con_puts("\x07");  // the bell, as the printer rings it when its file cannot be written
}

const std::string& data_set_last_save_error() { return last_save_error; }

}  // namespace waitline
