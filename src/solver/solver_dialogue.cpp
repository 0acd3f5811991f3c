// The equation solver's dialogue, from the number of servers to "Solve another?".
#include "solver/solver_dialogue.h"

#include <cmath>

#include "console/console.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"
#include "solver/economic_service.h"

namespace waitline {

namespace {

// Runs the equation solver as a loop of questions around one QueueMeasures, in which 0 means
// unknown. ask_server_count empties it and sets s, parameter_menu adds the known quantities, and
// evaluate_queue works out the others in place for the statistics and the economic question. The
// server count has to come first because asking for it wipes every other value. Each step that
// returns a bool ends the whole dialogue with false.
constexpr double MOST_SERVERS = 77.0;

// The member pointer lets one piece of code store a typed value in whichever field the chosen
// letter stands for.
struct ParameterEntry {
    char key;  // upper case; the lower-case letter selects the same quantity
    const char* menu_line;
    const char* prompt;
    double QueueMeasures::*field;
};

// The menu shows the rows in this order, but the lookup compares only `key`, so the letter inside
// menu_line must be kept equal to it. Z cannot be used for a row, as the menu takes it first as
// the end of entry.
constexpr ParameterEntry PARAMETER_ENTRIES[] = {
    {'A', "\tType A if you know LAMBDA\n", "Enter the value of LAMBDA\n", &QueueMeasures::LAMBDA},
    {'B', "\tType B if you know MU\n", "Enter the value of MU\n", &QueueMeasures::MU},
    {'C', "\tType C if you know RHO\n", "Enter the value of rho\n", &QueueMeasures::RHO},
    {'D', "\tType D if you know Ls\n", "Enter the value of Ls\n", &QueueMeasures::Ls},
    {'E', "\tType E if you know Lq\n", "Enter the value of Lq\n", &QueueMeasures::Lq},
    {'F', "\tType F if you know Lb\n", "Enter the value of Lb\n", &QueueMeasures::Lb},
    {'G', "\tType G if you know Ws\n", "Enter the value of Ws\n", &QueueMeasures::Ws},
    {'H', "\tType H if you know Wq\n", "Enter the value of Wq\n", &QueueMeasures::Wq},
    {'I', "\tType I if you know Wb\n", "Enter the value of Wb\n", &QueueMeasures::Wb},
    {'J', "\tType J if you know Vls\n", "Enter the value of Vls\n", &QueueMeasures::Vls},
    {'K', "\tType K if you know Vws\n", "Enter the value of Vws\n", &QueueMeasures::Vws},
    {'L', "\tType L if you know Po\n", "Enter the value of Po\n", &QueueMeasures::Po},
};

}  // namespace

// ---- the whole dialogue -------------------------------------------------------------------

void solver_dialogue() {
    QueueMeasures m{};
    for (;;) {
        if (!ask_server_count(&m)) return;
        if (!parameter_menu(&m)) return;
        echo_entered_values(m);
        // Known and derived values share m from here on, so the entered values have to be echoed
        // before this call.
        SolveOutcome outcome = evaluate_queue(&m, SolveMode::dialogue);
        if (outcome == SolveOutcome::insufficient_data) {
            if (show_insufficient_data() == ReportKey::esc) return;
            // This goes back to the server count, which clears m, so the parameters must be typed
            // again.
            continue;
        }
        if (outcome == SolveOutcome::zero_error) {
            // The answer is ignored: after this error the dialogue ends whichever key is pressed.
            show_zero_error();
            return;
        }
        if (outcome == SolveOutcome::unstable) {
            // An unstable queue gets no statistics and no economic question; any answer but Esc
            // goes straight to "Solve another?".
            if (show_stability_warning() == ReportKey::esc) return;
        } else {
            print_statistics(m);
            StatisticsChoice choice = statistics_keys(m);
            if (choice == StatisticsChoice::leave) return;
            // The economic question is asked only for its own choice.
            // StatisticsChoice::solve_another skips it and falls through to the last question.
            if (choice == StatisticsChoice::economic_question && !economic_question(m)) return;
        }
        if (!solve_another(&m)) return;
    }
}

// ---- screens ------------------------------------------------------------------------------

bool ask_server_count(QueueMeasures* m) {
    // Every round starts from an empty set, so a refused count is not kept. 1 and 77 are accepted,
    // while 0, 2.5 and 78 lead to the message and another round.
    for (;;) {
        *m = QueueMeasures{};
        con_printf("\033[2J");
        con_printf("\n\n\n\n\tHow many servers for this trial ? ");
        // Esc leaves the solver from here, as from its other prompts.
        if (read_real(&m->s, OnEsc::leave) == 0) return false;
        // A whole number of servers: the echo shows it rounded, and the formulas must agree.
        if (m->s >= 1 && m->s <= MOST_SERVERS && m->s == std::floor(m->s)) return true;
        con_printf("\n\n\tPlease enter a value, of 1 through 77, for the number of servers.");
        if (get_report_key(Bar::proceed, Help::none, Mode::plain, 25) == ReportKey::esc)
            return false;
    }
}

namespace {

void draw_parameter_menu() {
    con_printf("\033[2J");
    con_printf("\n\n\n\n");
    con_printf("\tType the letter of the parameter that you know the value of.\n\n");
    con_printf("\tType a capital Z when finished entering all parameter values.\n\n\n");
    for (const ParameterEntry& entry : PARAMETER_ENTRIES) con_printf("%s", entry.menu_line);
    con_printf("\n\n\n");
}

const ParameterEntry* parameter_for_key(int key) {
    for (const ParameterEntry& entry : PARAMETER_ENTRIES) {
        // The lower-case form is worked out from the letter's distance to 'A', so 'C' also matches
        // 'c'. This holds only while the table's keys are capital letters.
        if (key == entry.key || key == entry.key - 'A' + 'a') return &entry;
    }
    return nullptr;
}

}  // namespace

// Esc leaves the whole solver, at the menu as well as at a value prompt. Values go into m as they
// are typed, so choosing a letter again replaces its earlier value, and entering 0 makes the
// quantity unknown again.
bool parameter_menu(QueueMeasures* m) {
    for (;;) {
        draw_parameter_menu();
        int key = con_getch();
        // A key without a character counts once: its scan code is taken with it.
        if (key == 0) con_getch();
        if (key == KEY_CODE_ESC) return false;
        // Z is accepted even when nothing was entered; whether the values suffice is left to
        // evaluate_queue.
        if (key == 'Z') return true;
        // A small z does not finish the entry, but it redraws the menu without the message for a
        // wrong letter.
        if (key == 'z') continue;
        const ParameterEntry* entry = key == 0 ? nullptr : parameter_for_key(key);
        if (entry != nullptr) {
            con_printf("%s", entry->prompt);
            if (read_real(&(m->*entry->field), OnEsc::leave) == 0) return false;
            continue;
        }
        con_printf("\033[%d;%dfThe last entry was not the letter of a valid choice.", 22, 5);
        con_printf("\033[%d;%dfPlease re-enter.", 23, 5);
        if (get_report_key(Bar::proceed, Help::none, Mode::plain, 25) == ReportKey::esc)
            return false;
    }
}

// A quantity that was not entered shows as 0.000000. Lb, Wb, Vls, Vws and Po are not echoed even
// when given. The cursor is left below the closing rule, where print_statistics carries on, as it
// prints from the cursor's position.
void echo_entered_values(const QueueMeasures& m) {
    con_printf("\033[2J");
    con_printf("\033[%d;%dfParamameter Values Entered\n", 0, 28);
    draw_tilde_rule();
    con_printf("\033[%d;%df%1.0lf Server(s) in this trial", 3, 10, m.s);
    con_printf("\033[%d;%dfLAMBDA is given as %4.6lf", 4, 10, m.LAMBDA);
    con_printf("\033[%d;%df    MU is given as %4.6lf", 5, 10, m.MU);
    con_printf("\033[%d;%df   RHO is given as %4.6lf", 6, 10, m.RHO);
    con_printf("\033[%d;%dfLs is given as %4.6lf", 3, 49, m.Ls);
    con_printf("\033[%d;%dfLq is given as %4.6lf", 4, 49, m.Lq);
    con_printf("\033[%d;%dfWs is given as %4.6lf", 5, 49, m.Ws);
    con_printf("\033[%d;%dfWq is given as %4.6lf\n", 6, 49, m.Wq);
    draw_tilde_rule();
}

StatisticsChoice statistics_keys(const QueueMeasures& m) {
    for (;;) {
        ReportKey key = get_report_key(Bar::report, Help::none, Mode::screen, 24);
        if (asks_redisplay(key)) {
            print_statistics(m);
            continue;
        }
        if (key == ReportKey::skip) return StatisticsChoice::solve_another;
        if (key == ReportKey::esc) return StatisticsChoice::leave;
        // Any key that is not a redisplay, a skip or Esc leads to the economic question.
        return StatisticsChoice::economic_question;
    }
}

// False means Esc, either here or at a cost prompt. A no returns true, and so does an optimisation
// that returned 0, so the dialogue goes on to "Solve another?".
bool economic_question(const QueueMeasures& m) {
    con_printf("\033[2J");
    con_printf("\033[%d;%dfEconomic Service optimization\n", 0, 26);
    draw_tilde_rule();
    con_printf("\n\n\n\tEconomic Optimization?  . . . .\n\n");
    con_printf("\tType y for yes or n for no  . .\n\n\t\t");
    ReportKey key = get_report_key(Bar::yes_no, Help::none, Mode::screen, 25);
    if (key == ReportKey::yes) {
        // LAMBDA and MU may have been inferred rather than typed, so m must already be evaluated.
        // The two 1.0 are the costs that apply if the user enters none.
        return economic_service(CostParams{m.LAMBDA, m.MU, m.s, 1.0, 1.0, EconomicMode::solver}) !=
               LEFT_OPTIMISATION;
    }
    return key != ReportKey::esc;
}

// The results are wiped before the question is put, so the caller must be done with them.
bool solve_another(QueueMeasures* m) {
    *m = QueueMeasures{};
    con_printf("\033[2J");
    con_printf("\033[%dCSteady State System Evaluation\n", 26);
    draw_tilde_rule();
    con_printf("\n\n\n\tSolve another?. . . . . . . . .\n\n");
    con_printf("\tType y for yes or n for no  . .\n\n\t\t");
    // Only a yes continues; Esc and no both end the dialogue.
    if (get_report_key(Bar::yes_no, Help::none, Mode::screen, 25) != ReportKey::yes) return false;
    con_printf("\033[2J");
    return true;
}

}  // namespace waitline
