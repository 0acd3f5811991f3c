// JSON documents of the forms.
#include "batch/json_output.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "maths/number_text.h"

namespace waitline {

namespace {

std::vector<std::string> fields_of(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        const size_t comma = line.find(',');
        fields.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

Json value_of_field(const std::string& field) {
    if (field.empty()) return nullptr;
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = number_from_chars(field.data(), end, value);
    if (stop == end && error == std::errc() && std::isfinite(value)) return value;
    return field;
}

// Writes the value; numbers by number_text, the rest (strings escaped) as the library does.
void write(std::string& out, const Json& value, bool one_line, int depth) {
    const std::string indent = one_line ? "" : "\n" + std::string(2 * (depth + 1), ' ');
    const std::string close = one_line ? "" : "\n" + std::string(2 * depth, ' ');
    if (value.is_object() && !value.empty()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += indent + Json(it.key()).dump() + (one_line ? ":" : ": ");
            write(out, it.value(), one_line, depth + 1);
        }
        out += close + '}';
    } else if (value.is_array() && !value.empty()) {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) out += ',';
            first = false;
            out += indent;
            write(out, element, one_line, depth + 1);
        }
        out += close + ']';
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        out += std::isfinite(number) ? number_text(number) : "null";
    } else {
        out += value.dump();
    }
}

}  // namespace

Json json_number(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

Json json_head(const char* form) {
    Json head;
    head["form"] = form;
    head["version"] = WAITLINE_VERSION;
    return head;
}

Json json_rows_of_csv(const std::string& csv, std::initializer_list<const char*> flags) {
    Json rows = Json::array();
    std::string_view text = csv;
    std::vector<std::string> header;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string> fields = fields_of(line);
        if (header.empty()) {
            header = fields;
            continue;
        }
        Json row = Json::object();
        for (size_t i = 0; i < header.size(); i++) {
            const std::string field = i < fields.size() ? fields[i] : "";
            bool flag = false;
            for (const char* name : flags) flag |= header[i] == name;
            row[header[i]] = flag ? Json(field == "1") : value_of_field(field);
        }
        rows.push_back(row);
    }
    return rows;
}

std::string json_key(const char* option) {
    std::string key = option;
    key.erase(0, key.find_first_not_of('-'));
    for (char& c : key)
        if (c == '-') c = '_';
    return key;
}

Json json_inputs(const FormParser& parser, OptionTable table) {
    Json inputs = Json::object();
    for (const OptionRow& row : table) {
        if (row.kind == OptionKind::file) continue;
        const std::string key = json_key(row.name);
        if (row.kind == OptionKind::flag) {
            inputs[key] = parser.on(row.name);
            continue;
        }
        const std::string text = parser.given(row.name) ? parser.text(row.name) : row.fallback;
        inputs[key] = value_of_field(text);
    }
    return inputs;
}

std::string json_text(const Json& document, bool one_line) {
    std::string out;
    write(out, document, one_line, 0);
    return out + "\n";
}

}  // namespace waitline
