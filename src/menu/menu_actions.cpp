// What each main menu item does, from the model prompt to Quit.
#include "menu/menu_actions.h"

#include "console/console.h"
#include "console/screen.h"
#include "instructions/instructions.h"
#include "menu/main_screen.h"
#include "menu/prompt_row.h"
#include "menu/service_models.h"
#include "menu/session.h"
#include "menu/session_file.h"
#include "menu/time_entry.h"
#include "sim/record.h"
#include "solver/solver_dialogue.h"

#include <cstdio>

namespace waitline {

namespace {

constexpr int SETTING_COLUMNS = 9;  // columns 72 to 80
// Model n's line at the model prompt is on row MODEL_PROMPT_ROW + n.
constexpr int MODEL_PROMPT_ROW = 12, MODEL_PROMPT_COLUMN = 37;

// Written at the start of every action; the action's label then goes at (25, 12).
void draw_last_act_bar() {
    con_puts("\033[25;0f\x10 Last Act ");
    for (int i = 0; i < 36; i++) con_puts("\xB1");
}

// How one attempt at the model prompt ended.
enum class Attempt { chosen, again, left };

// One attempt at the model prompt: a valid model, another attempt, or Esc (at the prompt or its
// pause), which leaves.
Attempt pick_model_attempt(Session& session) {
    session.results_ready = false;
    for (const ServiceModel& model : SERVICE_MODELS)
        con_printf("\033[%d;%df%s", MODEL_PROMPT_ROW + model_number(model.model),
                   MODEL_PROMPT_COLUMN, model.label);
    clear_prompt();
    show_prompt(2, "* Enter the # of the service model : ");
    int key = con_getche();
    if (key == KEY_CODE_ESC) return Attempt::left;

    // Station 1 back over the choices; the trailing spaces also erase a series station.
    con_puts("\033[13;37f\xEF\xEF\xEF\xEF\xEF                            ");
    con_puts("\033[14;37f\xE8   \xE8                                    ");
    con_puts("\033[15;37f\xDF\xDF\xDF\xDF\xDF                            ");
    con_puts("\033[19;37f     ");
    con_puts("\033[20;37f     ");
    con_puts("\033[21;37f     ");
    const ServiceModel* chosen = find_service_model(key - '0');  // only '1' to '3' name one
    if (chosen != nullptr) {
        session.record.inputs.service_model = model_number(chosen->model);
        return Attempt::chosen;
    }
    show_prompt(2, "                                   ");
    con_puts("\033[13;37f                                 ");
    con_puts("\033[14;37f                                 ");
    con_puts("\033[15;37f                                 ");
    show_prompt(2, "* Choose model 1, 2 or 3.   Press any key to continue . . .");
    // After an extended key its scan code is still pending, and this pause takes it at once.
    const int pause_key = con_getch();
    discard_pending_input();
    return pause_key == KEY_CODE_ESC ? Attempt::left : Attempt::again;
}

// Esc leaves the model prompt to the main menu as it was before the item was chosen.
void pick_service_model(Session& session, const ScreenState& before) {
    const bool results_ready = session.results_ready;
    Attempt attempt;
    while ((attempt = pick_model_attempt(session)) == Attempt::again) {
    }
    if (attempt == Attempt::left) {
        session.results_ready = results_ready;
        con_restore_screen(before);
        return;
    }
    con_printf("\033[13;72f    = %d", session.record.inputs.service_model);
    con_puts("\033[25;12fservice model");
    draw_model_station();
    clear_prompt();
    data_set_entry_completed();
}

void enter_population(Session& session) {
    for (;;) {
        session.results_ready = false;
        show_prompt(2, "* Enter the # in population : ");
        read_number(&session.record.inputs.population);
        if (session.record.inputs.population >= 0 &&
            session.record.inputs.population <= MAX_POPULATION)
            break;
        session.record.inputs.population = 0;
        clear_prompt();
        show_prompt(2, "* population must be < or = 30      ");
        wait_any_key();
        clear_prompt();
    }
    con_printf("\033[14;72f    = %d", session.record.inputs.population);
    con_puts("\033[25;12f# in population");
    clear_prompt();
    data_set_entry_completed();
}

void set_animation_speed(Session& session) {
    show_prompt(2, "* type animation speed : ");
    read_number(&session.record.inputs.anim_speed);
    // Columns 72 to 80 hold the setting: a long value gives up leading blanks, never digits.
    char shown[16];
    int length = std::snprintf(shown, sizeof shown, "    = %d", session.record.inputs.anim_speed);
    int skip = length > SETTING_COLUMNS ? length - SETTING_COLUMNS : 0;
    con_printf("\033[18;72f%s", shown + skip);
    con_puts("\033[25;12fSet animation speed ");
    clear_prompt();
    data_set_entry_completed();
}

void begin_simulation(Session& session) {
    show_prompt(2, "* Simulation Begins ");
    simulate_and_animate(current_service_model(), session.record);
    // Set whatever the run did, also when it was refused: one report may follow any attempt.
    session.results_ready = true;
    show_prompt(1, "");
    draw_block_rule();
    wait_any_key();
    clear_prompt();
    con_puts("\033[25;12fSimulate ");
}

void graphs_and_reports(Session& session) {
    if (session.results_ready) {
        show_prompt(2, "* Print Results ");
        session.results_ready = false;
        current_service_model().report(session.record);
    }
    if (!session.results_ready) {
        show_prompt(2, "* Simulation results are not available.");
    }
}

void solve_other_models() {
    con_puts("\033[25;0f\x10 Solve Queueing problems mathematically");
    con_printf("\033[2J");
    solver_dialogue();
}

}  // namespace

MenuNext do_menu_choice(int line) {
    Session& session = program_session();
    const ScreenState before = con_screen();
    draw_last_act_bar();
    switch (line) {
        case LINE_PICK_SERVICE_MODEL: pick_service_model(session, before); return MenuNext::stay;
        case LINE_IN_POPULATION: enter_population(session); return MenuNext::stay;
        case LINE_ARRIVAL_RANDOM:
            enter_arrival_times(session.record);
            clear_prompt();
            session.results_ready = false;
            return MenuNext::stay;
        case LINE_SERVICE_RANDOM:
            enter_service_times(session.record);
            clear_prompt();
            session.results_ready = false;
            return MenuNext::stay;
        case LINE_INSTRUCTIONS: show_instructions(); return MenuNext::restart;
        case LINE_SET_ANIMATION_SPEED: set_animation_speed(session); return MenuNext::stay;
        case LINE_BEGIN_SIMULATION: begin_simulation(session); return MenuNext::stay;
        case LINE_GRAPHS_AND_REPORTS: graphs_and_reports(session); return MenuNext::restart;
        case LINE_REFRESH_SCREEN:
            show_prompt(2, "Clear Screen ");
            con_puts("\033[25;12f");
            return MenuNext::restart;
        case LINE_SOLVE_OTHER_MODELS: solve_other_models(); return MenuNext::restart;
        case LINE_QUIT: return MenuNext::quit;
    }
    return MenuNext::stay;
}

}  // namespace waitline
