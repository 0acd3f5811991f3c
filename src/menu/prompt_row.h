// Row 24 of the main screen, the prompt and message row: every prompt, message and notice the
// menu writes there goes through these. Writes only row 24.
#pragma once

#include <string>

namespace waitline {

constexpr int PROMPT_ROW = 24;

// Writes `text` from (24, column) over what is there, without clearing the row first (the
// console takes column 0 as column 1; the prompts that write there say so).
void show_prompt(int column, const std::string& text);
// Clears row 24 from column 1 and leaves the cursor there.
void clear_prompt();

}  // namespace waitline
