// Row 24 of the main screen.
#include "menu/prompt_row.h"

#include "console/console.h"

namespace waitline {

void show_prompt(int column, const std::string& text) {
    con_printf("\033[%d;%df%s", PROMPT_ROW, column, text.c_str());
}

void clear_prompt() { con_printf("\033[%d;%df\033[K", PROMPT_ROW, 1); }

}  // namespace waitline
