// JSON in place of a form's CSV, for notebooks: one document, its keys in the order they are
// set, every number in the shortest text that reads back as the value (number_text), a value
// that is no finite number null. The rows of a form's CSV become objects keyed by its header, in
// its order, so the JSON holds what the CSV holds. Writes nothing itself.
#pragma once

// The documents are built from values the forms know to be of the right kind: the library's
// checks abort instead of throwing, which keeps its exceptions' code out of the program.
#ifndef JSON_NOEXCEPTION
#define JSON_NOEXCEPTION
#endif
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

#include "batch/option_table.h"

namespace waitline {

class FormParser;

using Json = nlohmann::ordered_json;

// A number, or null where it is not finite.
Json json_number(double value);

// {"form": FORM, "version": the version --version prints}: the head of every document.
Json json_head(const char* form);

// The rows of a CSV (a header line, then LF-ended rows without quoted fields) as an array of
// objects keyed by the header's columns: an empty field is null, a field that reads wholly as a
// number is that number, any other a string; the `flags` columns hold true for "1" and false for
// an empty field.
Json json_rows_of_csv(const std::string& csv, std::initializer_list<const char*> flags = {});

// Every option of the form's table (but its FILE), as given or else as its default: the key is
// the name without its dashes, "-" written "_" ("mu_2"); a flag is true or false; a value that
// reads as a number is that number, any other text a string, and an option neither given nor
// with a default null. The form sets the defaults it works out itself (a warm-up of C/10).
Json json_inputs(const FormParser& parser, OptionTable table);
// The key of an option in json_inputs ("--max-customers": "max_customers").
std::string json_key(const char* option);

// The document's text: indented by two blanks, or (`one_line`) on one line; ends in a newline.
std::string json_text(const Json& document, bool one_line = false);

}  // namespace waitline
