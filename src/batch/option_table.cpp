// The option tables' words: ranges, refusals, usage lines.
#include "batch/option_table.h"

#include <string_view>

namespace waitline {

// Turns the rows of an option table into what the user reads: a range phrase, the refusal of a bad
// value and the usage line. The refusal reuses the range phrase and puts a lead-in before it where
// the sentence needs one. The lookup returns a pointer into the caller's table, so the rows must
// outlive it.
const OptionRow* option_row(OptionTable table, std::string_view name) {
    for (const OptionRow& row : table)
        if (name == row.name) return &row;
    return nullptr;
}

std::string range_words(const OptionRange& range, const char* word) {
    const std::string least = range.least, most = range.most;
    std::string words;
    if (!least.empty() && !most.empty()) {
        if (!range.above && !range.below)
            words = least + " to " + most;
        else
            words = (range.above ? "above " : "from ") + least +
                    (range.below ? " and below " : " and at most ") + most;
    } else if (!least.empty()) {
        words = range.above ? "above " + least : least + " or more";
    } else if (!most.empty()) {
        words = (range.below ? "below " : "at most ") + most;
    }
    // The word joins only a range that has a bound: least "0" with "auto" gives "0 or more, or
    // auto", while no bounds give "" even with a word.
    if (*word && !words.empty()) words += std::string(", or ") + word;
    return words;
}

std::string range_words(const OptionRow& row) { return range_words(row.range, row.word); }

std::string option_refusal(const OptionRow& row, const OptionRange& range,
                           const std::string& text) {
    const bool whole = row.kind == OptionKind::whole || row.kind == OptionKind::seed;
    std::string words = range_words(range, row.word);
    // "from 1 to 1000" and "of 0 or more" after "a number"
    if (*range.least && *range.most && !range.above && !range.below)
        words = "from " + words;
    else if (*range.least && !*range.most && !range.above)
        words = "of " + words;
    std::string bracket;
    // A whole number's refusal keeps the bracket empty and so names neither unit nor meaning.
    if (!whole) bracket = *row.unit ? row.unit : row.meaning;
    return std::string(row.name) + " must be a " + (whole ? "whole number " : "number ") + words +
           (bracket.empty() ? "" : " (" + bracket + ")") + ", not \"" + text + "\"";
}

std::string usage_lines(const char* form_option, OptionTable table) {
    // A line that goes on lines up under the first option after "       waitline ".
    constexpr size_t INDENT = 16;
    std::string text = form_option;
    bool in_pair = false;
    for (const OptionRow& row : table) {
        if (row.new_line)
            text += "\n" + std::string(INDENT, ' ');
        else if (!text.empty())
            text += " ";
        if (!row.required && !in_pair) text += "[";
        text += row.name;
        if (*row.value_name) text += std::string(" ") + row.value_name;
        // A paired row leaves its bracket open for the next row to close, as in "[--a A --b B]".
        // Both rows of a pair must therefore be optional and the last row unpaired, or the
        // brackets do not balance.
        in_pair = row.paired;
        if (!row.required && !in_pair) text += "]";
    }
    return text + "\n";
}

}  // namespace waitline
