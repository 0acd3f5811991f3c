// The data-set format: TOML read by toml++, written in one fixed layout that toml++ reads back.
#include "dataset/data_set_format.h"

#include <cstdarg>
#include <cstdio>

#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "dataset/printable.h"
#include "sim/models.h"

namespace waitline {

namespace {

constexpr int VALUES_PER_LINE = 10;    // numbers on one line of a written array
constexpr size_t MOST_SHOWN_KEY = 40;  // characters of an unknown key that a refusal repeats
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A whole number of the file and the values the prompts take for it.
struct ScalarKey {
    const char* key;
    int16_t RecordInputs::*field;
    long min;
    long max;
    const char* comment;  // written after the value; null for none
    const char* range;    // what the value must be, as the refusal says it
};

constexpr ScalarKey SCALAR_KEYS[] = {
    {KEY_MODEL, &RecordInputs::service_model, model_number(FIRST_MODEL), model_number(LAST_MODEL),
     "1 one server, 2 two stations in series, 3 two servers in parallel", "1, 2 or 3"},
    {KEY_POPULATION, &RecordInputs::population, 0, MAX_POPULATION, nullptr, "0 to 30"},
    {KEY_SPEED, &RecordInputs::anim_speed, INT16_MIN, INT16_MAX, nullptr, "from -32768 to 32767"},
};

// An array of the file: one whole number per customer taking part.
struct ArrayKey {
    const char* key;
    int16_t (RecordInputs::*field)[MAX_POPULATION];
    bool always_needed;  // false: only the models with a second series of durations need it
    const char* comment;
    const char* values;  // what the values are, as the refusal says it
};

constexpr ArrayKey ARRAY_KEYS[] = {
    {KEY_ARRIVALS, &RecordInputs::arrival_time, true, "clock times, one per customer",
     "arrival times"},
    {KEY_SERVICE1, &RecordInputs::service_svr1, true, "durations at station 1 (model 3: server 1)",
     "service durations"},
    {KEY_SERVICE2, &RecordInputs::service_svr2, false, "station 2 (model 2) or server 2 (model 3)",
     "service durations"},
};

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

// ---- the text before toml++ reads it ------------------------------------------------------

// The first place where the text is not UTF-8, or holds a character that is not ASCII outside
// a comment; line 0 where there is none. toml++ 3.3 reaches an "unreachable" branch (undefined
// behaviour) when it tests such a character for white space, so the text is refused before
// toml++ sees it; a data set needs none there. Strings are followed only to tell a "#" in them
// from one that starts a comment.
struct TextFault {
    unsigned line = 0;
    unsigned column = 0;
    bool not_utf8 = false;  // else: a character that is not ASCII outside a comment
};
TextFault first_text_fault(std::string_view text) {
    enum class In { code, comment, basic, literal, multiline_basic, multiline_literal };
    In in = In::code;
    unsigned line = 1, column = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        column++;
        if (c == '\n') {
            line++;
            column = 0;
            if (in == In::comment || in == In::basic || in == In::literal) in = In::code;
            continue;
        }
        if (c >= 0x80) {
            const size_t length = utf8_sequence_length(text, i);
            if (length == 0) return {line, column, true};
            if (in != In::comment) return {line, column, false};
            i += length - 1;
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
    return {};
}

// What kind of file a text that toml++ cannot read looks like, as a refusal guesses it in
// parentheses; empty when it looks like none in particular.
std::string_view kind_of_text(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return "a binary file?";
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    if (text[start] == '<') return "an HTML or XML file?";
    if (text[start] == '{') return "a JSON file?";
    // The first line that is not a comment: values parted by commas, semicolons or tabs, and
    // no "=", as a spreadsheet writes them.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        if (line.find('=') == std::string_view::npos &&
            line.find_first_of(",;\t", first) != std::string_view::npos)
            return "a CSV file?";
        break;
    }
    return {};
}

// ---- checking the table -------------------------------------------------------------------

DataSetProblem problem_at(const toml::source_region& where, std::string what) {
    return {static_cast<unsigned>(where.begin.line), static_cast<unsigned>(where.begin.column),
            std::move(what)};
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

// Checks the parsed table into `d` (the demonstration data beforehand); false with the problem.
bool check_table(const toml::table& table, RecordInputs& d, DataSetProblem& problem) {
    if (table.empty()) {
        problem = {1, 1, "no data set in the file (it is empty)"};
        return false;
    }
    for (auto&& [key, node] : table) {
        if (!is_known_key(key.str())) {
            problem =
                problem_at(key.source(), "unknown key \"" + printable(key.str(), MOST_SHOWN_KEY) +
                                             "\" (the keys are model, population, speed, arrivals, "
                                             "service1 and service2)");
            return false;
        }
    }
    for (const ScalarKey& k : SCALAR_KEYS) {
        const toml::node* node = table.get(k.key);
        if (!node) continue;
        int64_t value = 0;
        std::string why = whole_number_problem(*node, k.key, k.min, k.max, k.range, &value);
        if (!why.empty()) {
            problem = problem_at(node->source(), why);
            return false;
        }
        d.*k.field = static_cast<int16_t>(value);
    }
    for (const ArrayKey& k : ARRAY_KEYS) {
        const toml::node* node = table.get(k.key);
        if (!node) continue;
        const toml::array* array = node->as_array();
        if (!array) {
            problem = problem_at(node->source(), std::string(k.key) + " must be an array of " +
                                                     k.values + ", not " + type_name(node->type()));
            return false;
        }
        for (const toml::node& element : *array) {
            int64_t value = 0;
            std::string why = whole_number_problem(element, k.values, INT16_MIN, INT16_MAX,
                                                   "from -32768 to 32767", &value);
            if (!why.empty()) {
                problem = problem_at(element.source(), why);
                return false;
            }
        }
        const bool needed = k.always_needed || model_computation(d.service_model).second_series;
        if (needed || !array->empty()) {
            if (static_cast<long>(array->size()) != d.population) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "%s holds %zu %s, but the population of %d needs exactly %d (%s)",
                              k.key, array->size(), array->size() == 1 ? "value" : "values",
                              d.population, d.population,
                              static_cast<long>(array->size()) < d.population ? "too few"
                                                                              : "too many");
                problem = problem_at(node->source(), text);
                return false;
            }
        }
        int i = 0;
        for (const toml::node& element : *array)
            (d.*k.field)[i++] = static_cast<int16_t>(element.as_integer()->get());
    }
    return true;
}

}  // namespace

std::string format_data_set(const RecordInputs& inputs, std::string_view comment) {
    const int count = customers_taking_part(inputs);
    std::string out = "# Waitline data set\n";
    if (!comment.empty()) {
        out += "# ";
        out += comment;
        out += '\n';
    }
    for (const ScalarKey& k : SCALAR_KEYS) {
        if (k.comment)
            append_format(out, "%s = %-10d # %s\n", k.key, inputs.*k.field, k.comment);
        else
            append_format(out, "%s = %d\n", k.key, inputs.*k.field);
    }
    for (const ArrayKey& k : ARRAY_KEYS) append_array(out, k, inputs.*k.field, count);
    return out;
}

bool parse_data_set(std::string_view text, RecordInputs* inputs, DataSetProblem* problem) {
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    DataSetProblem why;
    if (TextFault fault = first_text_fault(text); fault.line != 0) {
        why = {fault.line, fault.column,
               fault.not_utf8 ? "this is not UTF-8 text (a Latin-1 or Windows file? save it as "
                                "UTF-8)"
                              : "only a comment may hold characters that are not ASCII"};
    } else if (toml::parse_result parsed = toml::parse(text); !parsed) {
        const toml::parse_error& failure = parsed.error();
        std::string_view kind = kind_of_text(text);
        why = problem_at(failure.source(),
                         kind.empty()
                             ? "this is not a Waitline data set (its lines read "
                               "\"key = value\"; the TOML reader says: " +
                                   printable(failure.description()) + ")"
                             : "this is not a Waitline data set (" + std::string(kind) + ")");
    } else {
        RecordInputs d = initial_record().inputs;
        if (check_table(parsed.table(), d, why)) {
            *inputs = d;
            return true;
        }
    }
    if (problem) *problem = why;
    return false;
}

std::string located_problem(const std::string& name, const DataSetProblem& problem) {
    return printable(name) + ":" + std::to_string(problem.line) + ":" +
           std::to_string(problem.column) + ": " + problem.what;
}

}  // namespace waitline
