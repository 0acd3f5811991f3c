// The report and the timetable without a terminal: the menu actions run on the in-memory
// console, and a driver answers each key wait as a user printing everything would.
#include "batch/batch_run.h"

#include <cstdio>
#include <vector>

#include "console/memory_console.h"
#include "console/printer.h"
#include "menu/main_screen.h"
#include "menu/menu_actions.h"
#include "menu/session.h"
#include "sim/models.h"
#include "sim/record.h"
#include "sim/run_check.h"
#include "sim/timetable.h"

namespace waitline {

namespace {

constexpr int MOST_KEY_WAITS = 200;  // a run that waits more often has gone astray: it ends
constexpr const char* PAGE_BREAK = "\f";

// The keys of the report's first waits: the options screen, the second press of the space bar
// (with the printer echo switched on), the end of the transaction report (echo off again), the
// graphs question, and its acknowledgement. Every later screen is printed, then passed.
constexpr const char* REPORT_KEYS[] = {" ", "{Ctrl-P} ", "{Ctrl-P} ", "y", " "};
constexpr int REPORT_KEY_COUNT = sizeof REPORT_KEYS / sizeof REPORT_KEYS[0];
constexpr const char* PRINT_AND_GO_ON = "{F12} ";

enum class Stage { simulation, report };

struct Driver {
    Stage stage;
    int waits;         // key waits so far
    int report_waits;  // key waits of the report so far
};
Driver driver;

// The check BEGIN SIMULATION makes of the session's run, with the caution still to be given: a
// run without a terminal does not go on past it, as nobody is there to accept it.
RunVerdict check_session_run() {
    const RecordInputs& in = program_session().record.inputs;
    return check_run(model_computation(in.service_model).model, in);
}

// At every key wait: the keys a user who prints everything would press now, or none (the run
// then ends).
void answer_key_wait() {
    if (memory_console_keys_waiting() > 0) return;  // the keys of this wait are on their way
    if (++driver.waits > MOST_KEY_WAITS) return;
    if (driver.stage == Stage::simulation) {
        // A run that passed its check waits only at its closing bar.
        memory_console_feed(" ");
        return;
    }
    int n = driver.report_waits++;
    memory_console_feed(n < REPORT_KEY_COUNT ? REPORT_KEYS[n] : PRINT_AND_GO_ON);
}

// The start of the program, then BEGIN SIMULATION as the menu runs it.
void run_simulation() {
    draw_title_screen();
    reset_results(program_session().record);
    do_menu_choice(LINE_BEGIN_SIMULATION);
}

void run_simulation_and_report() {
    run_simulation();
    driver.stage = Stage::report;
    do_menu_choice(LINE_GRAPHS_AND_REPORTS);
}

// Runs a flow on the in-memory console with the driver, the printer printing into `pages`.
void run_driven(void (*flow)(), std::vector<std::string>* pages, bool ascii) {
    driver = Driver{Stage::simulation, 0, 0};
    program_session().record.inputs.anim_speed = 0;
    memory_console_begin("");
    memory_console_on_key_wait(answer_key_wait);
    printer_print_to_pages(pages);
    printer_use_ascii(ascii);
    run_on_memory_console(flow);
    printer_print_to_pages(nullptr);
    printer_use_ascii(false);
    memory_console_on_key_wait(nullptr);
}

}  // namespace

BatchResult batch_report(bool ascii) {
    const RunVerdict verdict = check_session_run();
    if (verdict.check != RunCheck::passed) return {EXIT_RUN_REFUSED, {}, run_check_text(verdict)};
    std::vector<std::string> pages;
    run_driven(run_simulation_and_report, &pages, ascii);
    std::string text;
    for (size_t i = 0; i < pages.size(); i++) {
        if (i > 0) text += PAGE_BREAK;
        text += pages[i];
    }
    return {EXIT_DONE, text, {}};
}

BatchResult batch_timetable() {
    const RunResult run = run_timetable_of(program_session().record);
    if (!run.ran()) return {EXIT_RUN_REFUSED, {}, run_check_text(run.verdict)};
    std::string csv = std::string("customer,arrival,") +
                      model_computation(run.timetable.model).place_name + ",begin,end,wait\r\n";
    for (const Visit& v : run.timetable.visits) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d\r\n", v.customer, v.arrival, v.place,
                      v.begin, v.end, v.begin - v.arrival);
        csv += row;
    }
    return {EXIT_DONE, csv, {}};
}

}  // namespace waitline
