// JSON documents of the forms.
#include "batch/json_output.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "batch/command_line.h"
#include "maths/number_text.h"

namespace waitline {

namespace {

// Builds the forms' JSON documents and turns them into text. The values come from a form's CSV or
// from its parsed options: fields_of cuts a CSV line at its commas, and value_of_field picks null,
// number or string from a field's text alone. json_text then hands the finished document to write,
// which walks it recursively and appends to one string, with strings going through quoted and
// floats through number_text. No state is kept between calls, so the functions may be used in any
// order.
std::vector<std::string> fields_of(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        const size_t comma = line.find(',');
        fields.emplace_back(line.substr(0, comma));
        // The last field is added before the return, so "a," gives two fields, the second empty,
        // and an empty line gives one empty field, not none.
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

Json value_of_field(const std::string& field) {
    if (field.empty()) return nullptr;
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = number_from_chars(field.data(), end, value);
    // The whole field must be consumed: "12abc" stops early and stays a string. The finite check
    // keeps a field that reads as infinity or NaN a string too, as JSON has no such number.
    if (stop == end && error == std::errc() && std::isfinite(value)) return value;
    return field;
}

// The length of the UTF-8 character at text[i], or 0 where the bytes there are no whole,
// shortest-form character.
size_t utf8_length(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // The length is checked against the text's end before the continuation bytes are read, so a
    // character cut off at the end counts as broken.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; k++)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    // For a one-byte character at the end of the text this reads the string's closing zero, which
    // std::string allows. The value matters only for the three- and four-byte leads tested below:
    // ED A0 80 would be the surrogate U+D800, F4 90 80 80 would be U+110000.
    const unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;  // an overlong form, a surrogate, or past U+10FFFF
    return length;
}

// A JSON string: quotes, backslashes and control characters escaped; a byte that is no part of
// a UTF-8 character (a file name may hold any) becomes U+FFFD, so the document stays UTF-8.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            i++;
        } else if (c < 0x20) {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 15];
            i++;
        } else if (const size_t length = utf8_length(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            // One byte is skipped, not the length its lead promised, so reading resumes at the
            // next good character: E2 82 41 gives two U+FFFD and then "A".
            out += "\\ufffd";
            i++;
        }
    }
    return out + '"';
}

// Writes the value, numbers by number_text; the library's own writer is not used, so that the
// program holds none of its code but the values' store.
void write(std::string& out, const Json& value, bool one_line, int depth) {
    // Children stand one level deeper than the closing bracket: at depth 0 they get a newline and
    // two blanks, the bracket a newline alone. On one line both are empty.
    const std::string indent = one_line ? "" : "\n" + std::string(2 * (depth + 1), ' ');
    const std::string close = one_line ? "" : "\n" + std::string(2 * depth, ' ');
    // Empty objects and arrays fall through to the short branches below, which keeps a line break
    // out of "{}" and "[]".
    if (value.is_object() && !value.empty()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += indent + quoted(it.key()) + (one_line ? ":" : ": ");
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
    } else if (value.is_number_unsigned()) {
        // Tested before is_number_integer, which is also true for unsigned values: there a value
        // above the int64_t range would come out negative.
        out += std::to_string(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        out += std::to_string(value.get<int64_t>());
    } else if (value.is_boolean()) {
        out += value.get<bool>() ? "true" : "false";
    } else if (value.is_string()) {
        out += quoted(value.get<std::string>());
    } else if (value.is_object()) {
        out += "{}";
    } else if (value.is_array()) {
        out += "[]";
    } else {
        out += "null";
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
        // A last line without a newline takes all that is left. Without this case npos + 1 would
        // wrap to 0, nothing would be removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string> fields = fields_of(line);
        // fields_of returns at least one field, so the header is empty only before the first line
        // has been read.
        if (header.empty()) {
            header = fields;
            continue;
        }
        Json row = Json::object();
        for (size_t i = 0; i < header.size(); i++) {
            // A row shorter than the header is filled up with empty fields, which become null, or
            // false in a flag column; fields past the header are dropped.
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
    // The leading dashes go first, since the loop below would turn them into underscores.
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
        // The fallback is read like a typed value: "exponential" becomes a string, a numeric text
        // a number, and an empty one null.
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
