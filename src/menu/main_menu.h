// The main menu: the title screen, the eleven items and the highlight moved over them, the
// loop that hands the chosen item to the menu actions. Calls reset_results at every drawing of
// the main screen from the start; draws the chosen model's second station (service_models) and
// the notices of the session's data-set file on row 24.
#pragma once

namespace waitline {

// Lines of the menu table: 0 to 11 are empty, 12 to 22 the items on rows 13 to 23.
constexpr int MENU_LINE_COUNT = 23;
constexpr int FIRST_ITEM = 12;
constexpr int LAST_ITEM = 22;

// Draws the main screen from the start and runs the menu loop until the Quit item is chosen;
// returns the program's exit status then (EXIT_DONE, or EXIT_NOT_SAVED when the last entries
// are not in the session's data-set file), for the entry to end the program with.
int main_menu();

// Writes the lines of a menu from (1, 1), the highlighted one in reverse video, and parks the
// cursor at (25, 1).
void draw_menu(const char* const* lines, int count, int highlighted);

}  // namespace waitline
