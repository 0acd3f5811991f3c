// The actions of the main menu items: choice of model, population and speed with their prompts
// on row 24, the time entries, the simulation run, the reports, the instructions and the
// solver. Writes service_model, population, anim_speed and results_ready.
#pragma once

namespace waitline {

// Lines of the menu table that carry an item.
enum MenuLine {
    LINE_PICK_SERVICE_MODEL = 12,
    LINE_IN_POPULATION = 13,
    LINE_ARRIVAL_RANDOM = 14,
    LINE_SERVICE_RANDOM = 15,
    LINE_INSTRUCTIONS = 16,
    LINE_SET_ANIMATION_SPEED = 17,
    LINE_BEGIN_SIMULATION = 18,
    LINE_GRAPHS_AND_REPORTS = 19,
    LINE_REFRESH_SCREEN = 20,
    LINE_SOLVE_OTHER_MODELS = 21,
    LINE_QUIT = 22,
};

// What the menu does once an item's action is over.
enum class MenuNext {
    stay,     // the menu goes on with the screen as the action left it
    restart,  // the main screen is drawn afresh from the start (instructions, reports, ...)
    quit,     // Quit: the menu ends, and with it the program
};

// Carries out the item on this line of the menu.
MenuNext do_menu_choice(int line);

}  // namespace waitline
