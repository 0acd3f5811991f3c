// BEGIN SIMULATION's check on row 24.
#include "menu/begin_simulation.h"

#include "console/console.h"
#include "menu/prompt_row.h"
#include "sim/record.h"

namespace waitline {

namespace {

// Clears row 24 and writes the text from its column 1.
void show_on_message_row(const std::string& text) {
    clear_prompt();
    show_prompt(1, text.substr(0, SCREEN_COLS));
}

}  // namespace

std::string refusal_row(const RunVerdict& verdict) {
    const std::string text = run_check_text(verdict);
    switch (verdict.check) {
        case RunCheck::arrivals_missing: return text;
        case RunCheck::zero_durations: return text + " Press ENTER to continue.";
        default: return "* " + text;
    }
}

bool simulate_run(Model model, SimulationRecord& record) {
    RunVerdict verdict = check_run(model, record.inputs);
    if (verdict.check == RunCheck::zero_durations) {
        show_on_message_row(refusal_row(verdict));
        // One code only: an extended key leaves its scan code for the pause that follows.
        if (con_getch() != KEY_CODE_ENTER) return false;
        verdict = check_run(model, record.inputs, Caution::accepted);
    }
    if (verdict.check != RunCheck::passed) {
        show_on_message_row(refusal_row(verdict));
        wait_any_key();
        return false;
    }
    compute_timetables(model, record);
    return true;
}

}  // namespace waitline
