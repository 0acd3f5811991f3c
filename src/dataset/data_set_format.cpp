// The data-set format: TOML read by toml++, written in one fixed layout that toml++ reads back.
#include "dataset/data_set_format.h"

#include <algorithm>
#include <cctype>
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
// Past the quotes that close a multi-line string at i: the last three of a run of up to five
// (the one or two before them are the string's own, as in '''it's''''), to its last quote.
void skip_closing_quotes(std::string_view text, size_t& i, unsigned& column) {
    size_t run = 1;
    while (run < 5 && i + run < text.size() && text[i + run] == text[i]) run++;
    i += run - 1;
    column += static_cast<unsigned>(run - 1);
}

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
                    in = In::code, skip_closing_quotes(text, i, column);
                break;
            case In::multiline_literal:
                if (c == '\'' && triple) in = In::code, skip_closing_quotes(text, i, column);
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

bool is_known_key(std::string_view key) {
    for (const ScalarKey& k : SCALAR_KEYS)
        if (key == k.key) return true;
    for (const ArrayKey& k : ARRAY_KEYS)
        if (key == k.key) return true;
    return false;
}

// ---- plain words for the slips of a data set ----------------------------------------------
// toml++ words its refusals for TOML at large; the common slips in a data set (a key given
// twice, a list left open, a value or an "=" left out) are said in the data set's own terms.

// Line `number` (from 1) of the text, without its end of line; empty past the end.
std::string_view line_of(std::string_view text, unsigned number) {
    size_t at = 0;
    for (unsigned n = 1; n < number && at != std::string_view::npos; n++) {
        at = text.find('\n', at);
        if (at != std::string_view::npos) at++;
    }
    if (at == std::string_view::npos || at > text.size()) return {};
    const size_t end = text.find('\n', at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// The bare key a line starts with (after blanks), and its column (from 1); empty when none.
std::string_view leading_key(std::string_view line, unsigned* column = nullptr) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    size_t end = start;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) ||
                                 line[end] == '_' || line[end] == '-'))
        end++;
    if (column) *column = static_cast<unsigned>(start + 1);
    return line.substr(start, end - start);
}

// Whether the text reads as a data set: a line of it starts with a key of a data set, followed
// by a blank, "=" or the end of the line.
bool reads_as_data_set(std::string_view text) {
    for (size_t at = 0, end = 0; end != std::string_view::npos; at = end + 1) {
        end = text.find('\n', at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? end : end - at);
        unsigned column = 0;
        const std::string_view key = leading_key(line, &column);
        const size_t after = column - 1 + key.size();
        if (!key.empty() && is_known_key(key) &&
            (after == line.size() || line[after] == ' ' || line[after] == '\t' ||
             line[after] == '=' || line[after] == '\r'))
            return true;
    }
    return false;
}

// The key of the list that is still open at line:column ("KEY = [" before it, its "]" not yet
// come), or empty when none is.
std::string_view open_list_key(std::string_view text, unsigned line, unsigned column) {
    std::string_view key;
    int depth = 0;
    unsigned n = 1;
    for (size_t at = 0, end = 0; n <= line && end != std::string_view::npos; at = end + 1, n++) {
        end = text.find('\n', at);
        const std::string_view row =
            text.substr(at, end == std::string_view::npos ? end : end - at);
        // On the line of the place, only what comes before it.
        const std::string_view before =
            row.substr(0, n == line ? std::min<size_t>(column - 1, row.size()) : row.size());
        const size_t equals = before.find('=');
        const size_t value = equals == std::string_view::npos
                                 ? std::string_view::npos
                                 : before.find_first_not_of(" \t", equals + 1);
        if (depth == 0 && value != std::string_view::npos && before[value] == '[')
            key = leading_key(before);
        for (char c : before) {
            if (c == '#') break;
            if (c == '[') depth++;
            if (c == ']' && depth > 0) depth--;
        }
        if (depth == 0) key = {};
    }
    return key;
}

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}
bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The slip of a data set's text that toml++ refused, in plain words; empty when none fits.
std::string slip_in_words(std::string_view text, const toml::parse_error& failure) {
    const std::string_view said = failure.description();
    const unsigned line = static_cast<unsigned>(failure.source().begin.line);
    const unsigned column = static_cast<unsigned>(failure.source().begin.column);
    unsigned key_column = 0;
    const std::string key(leading_key(line_of(text, line), &key_column));
    const std::string list(open_list_key(text, line, column));
    const std::string shown_key = printable(key, MOST_SHOWN_KEY);
    const std::string shown_list = printable(list, MOST_SHOWN_KEY);
    if (holds(said, "cannot redefine existing") && !key.empty())
        return shown_key + " is given twice";
    if (starts_with(said, "Error while parsing array") && !list.empty()) {
        // A key where the list should go on: the list before it was left open.
        const bool next_key = !key.empty() && key_column == column;
        if (holds(said, "end-of-file") || (holds(said, "expected comma") && next_key))
            return "the list of " + shown_list + " is not closed: ] is missing";
        if (holds(said, "expected comma"))
            return "a comma is missing between two values in the list of " + shown_list;
        if (holds(said, "saw comma"))
            return "a value is missing before this comma in the list of " + shown_list;
        return {};
    }
    if (starts_with(said, "Error while parsing key-value pair") && !key.empty()) {
        if (holds(said, "expected value") || holds(said, "end-of-file"))
            return shown_key + " has no value";
        if (holds(said, "expected '='")) return "\"=\" is missing after " + shown_key;
        if (holds(said, "expected a comment or whitespace"))
            return "more follows the value of " + shown_key + " on its line";
        return {};
    }
    // A value that is not one: "3x", "fast", "= 3", "1.5.2".
    if (holds(said, "could not determine value type") || holds(said, "integer:") ||
        holds(said, "floating-point:") || holds(said, "boolean:")) {
        if (!list.empty()) return "a value in the list of " + shown_list + " is not a whole number";
        if (!key.empty()) return "the value of " + shown_key + " is not a whole number";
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

// Checks the parsed table into `d` (the demonstration data beforehand); false with the problem.
// `text` is the text the table was read from.
bool check_table(const toml::table& table, std::string_view text, RecordInputs& d,
                 DataSetProblem& problem) {
    if (table.empty()) {
        const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
        problem = {1, 1,
                   blank ? "no data set in the file (it is empty)"
                         : "no data set in the file (it holds only comments)"};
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
    std::string out = std::string(DATA_SET_FIRST_LINE) + "\n";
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
    if (toml_text_problem(text, &why)) {
        // refused before toml++ sees it
    } else if (toml::parse_result parsed = toml::parse(text); !parsed) {
        const toml::parse_error& failure = parsed.error();
        const std::string_view kind = kind_of_text(text);
        const std::string reader_says = "the TOML reader says: " + printable(failure.description());
        std::string what;
        if (!kind.empty())
            what = "this is not a Waitline data set (" + std::string(kind) + ")";
        else if (!reads_as_data_set(text))
            what = "this is not a Waitline data set (its lines read \"key = value\"; " +
                   reader_says + ")";
        else if (what = slip_in_words(text, failure); what.empty())
            what = "this line does not read \"key = value\" (" + reader_says + ")";
        why = problem_at(failure.source(), what);
    } else {
        RecordInputs d = initial_record().inputs;
        if (check_table(parsed.table(), text, d, why)) {
            *inputs = d;
            return true;
        }
    }
    if (problem) *problem = why;
    return false;
}

bool toml_text_problem(std::string_view text, DataSetProblem* problem) {
    const TextFault fault = first_text_fault(text);
    if (fault.line == 0) return false;
    *problem = {fault.line, fault.column,
                fault.not_utf8 ? "this is not UTF-8 text (a Latin-1 or Windows file? save it as "
                                 "UTF-8)"
                               : "only a comment may hold characters that are not ASCII"};
    return true;
}

std::string located_problem(const std::string& name, const DataSetProblem& problem) {
    return printable(name) + ":" + std::to_string(problem.line) + ":" +
           std::to_string(problem.column) + ": " + problem.what;
}

}  // namespace waitline
