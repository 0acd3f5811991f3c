// The main menu loop: the item table, the highlight and the keys that move it.
#include "menu/main_menu.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "menu/main_screen.h"
#include "menu/menu_actions.h"
#include "menu/prompt_row.h"
#include "menu/service_models.h"
#include "menu/session.h"
#include "menu/session_file.h"
#include "sim/record.h"

namespace waitline {

namespace {

// The loop acts on Enter, Up and Down. Only the key code is looked at, so the letters "H" (72)
// and "P" (80) act as Up and Down: intended.

// Lines 0 to 11 only move the cursor down past the title picture.
// clang-format off
constexpr const char* MENU_LINES[MENU_LINE_COUNT] = {
    "", "", "", "", "", "", "", "", "", "", "", "",
    " PICK SERVICE MODEL",
    "    # IN POPULATION",
    " ARRIVAL RANDOM #'S",
    " SERVICE RANDOM #'S",
    "       INSTRUCTIONS",
    "SET ANIMATION SPEED",
    "***BEGIN SIMULATION",
    "   GRAPHS & REPORTS",
    "     REFRESH SCREEN",
    " SOLVE OTHER MODELS",
    "      \xE4  Quit      ",
};
// clang-format on

// A notice of the session's data-set file on row 24; the cursor back where draw_menu leaves it.
void show_session_notice() {
    std::string notice = session_file_take_notice();
    if (notice.empty()) return;
    clear_prompt();
    show_prompt(2, notice);
    con_puts("\033[25;1f");
}

// The items' zones of the screen while the menu waits for its key, each with the keys that
// choose it from the highlighted item: Up or Down to it, then Enter.
void publish_item_zones(int highlight) {
    ScreenZone zones[LAST_ITEM - FIRST_ITEM + 1];
    for (int item = FIRST_ITEM; item <= LAST_ITEM; item++) {
        ScreenZone& zone = zones[item - FIRST_ITEM];
        zone.row = item + 1;
        zone.first_column = 1;
        zone.last_column = static_cast<int>(std::strlen(MENU_LINES[item]));
        for (int step = highlight; step != item; step += item > highlight ? 1 : -1)
            zone.keys += item > highlight ? "Down " : "Up ";
        zone.keys += "Enter";
    }
    con_zones(zones, LAST_ITEM - FIRST_ITEM + 1);
}

// One pass of the menu loop, from the main screen drawn from the start until an action asks
// for the main screen to be drawn afresh (or Quit is chosen: then true). Returning (rather than
// calling main_menu again) keeps the call depth the same however often the screen restarts.
bool run_menu_loop() {
    int highlight = FIRST_ITEM;
    for (;;) {
        draw_model_station();
        draw_menu(MENU_LINES, MENU_LINE_COUNT, highlight);
        show_session_notice();
        publish_item_zones(highlight);
        switch (read_key()) {
            case KEY_CODE_ENTER:
                switch (do_menu_choice(highlight)) {
                    case MenuNext::stay: break;
                    case MenuNext::restart: return false;
                    case MenuNext::quit: return true;
                }
                break;
            case KEY_CODE_UP:
                if (highlight > FIRST_ITEM) highlight--;
                break;
            case KEY_CODE_DOWN:
                if (highlight < LAST_ITEM) highlight++;
                break;
            default: con_puts("\x07"); break;
        }
    }
}

}  // namespace

void draw_menu(const char* const* lines, int count, int highlighted) {
    con_puts("\033[1;1f");
    for (int i = 0; i < count; i++) {
        if (i == highlighted) con_puts("\033[7m");
        con_printf("%s\n", lines[i]);
        con_puts("\033[0m");
    }
    con_puts("\033[25;1f");
}

int main_menu() {
    for (;;) {
        draw_title_screen();
        reset_results(program_session().record);
        if (run_menu_loop()) return session_file_quit_status();
    }
}

}  // namespace waitline
