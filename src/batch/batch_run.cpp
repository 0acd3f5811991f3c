// The report and the timetable without a terminal: the menu actions run on the in-memory
// console, and a driver answers each key wait as a user printing everything would.
#include "batch/batch_run.h"

#include <cstdio>
#include <vector>

#include "console/memory_console.h"
#include "console/printer.h"
#include "menu/main_screen.h"
#include "menu/menu_actions.h"
#include "sim/models.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "sim/run_check.h"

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

// The check BEGIN SIMULATION makes of the record's run, with the caution still to be given: a
// run without a terminal does not go on past it, as nobody is there to accept it.
RunVerdict check_record_run(const SimulationRecord& r = record) {
    return check_run(model_computation(r.inputs.service_model).model, r.inputs);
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
    reset_results();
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
    record.inputs.anim_speed = 0;
    memory_console_begin("");
    memory_console_on_key_wait(answer_key_wait);
    printer_print_to_pages(pages);
    printer_use_ascii(ascii);
    run_on_memory_console(flow);
    printer_print_to_pages(nullptr);
    printer_use_ascii(false);
    memory_console_on_key_wait(nullptr);
}

// One visit per customer at station 1, and (`stations` 2) one more at station 2.
void add_station_visits(const SimulationRecord& r, std::vector<Visit>& visits, int stations) {
    for (int i = 0; i < customers_taking_part(r.inputs); i++) {
        visits.push_back(
            {i + 1, 1, r.inputs.arrival_time[i], r.station1.svr1_begin[i], r.station1.svr1_end[i]});
        if (stations == 2)
            visits.push_back({i + 1, 2, r.station2.svr2_arrival[i], r.station2.svr2_begin[i],
                              r.station2.svr2_end[i]});
    }
}
void add_single_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    add_station_visits(r, visits, 1);
}
void add_series_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    add_station_visits(r, visits, 2);
}

// One visit per customer at the server that served it; each server takes its customers in
// their order, so a customer's service is its server's next one.
void add_parallel_visits(const SimulationRecord& r, std::vector<Visit>& visits) {
    int16_t server_of[MAX_POPULATION] = {};
    parallel_servers_of_customers(server_of, r.inputs);
    int next[3] = {0, 0, 0};  // the next service of servers 1 and 2
    for (int i = 0; i < customers_taking_part(r.inputs); i++) {
        const int s = server_of[i] == 2 ? 2 : 1;
        const int k = next[s]++;
        const int16_t* begin = s == 1 ? r.parallel.begin_svr1 : r.parallel.begin_svr_2;
        const int16_t* end = s == 1 ? r.parallel.end_svr_1 : r.parallel.end_svr_2;
        visits.push_back({i + 1, s, r.parallel.arrival_mom[i], begin[k], end[k]});
    }
}

// What the timetable of each service model holds. The CSV's header names its places by the
// model's place_name.
struct ModelTimetable {
    Model model;
    void (*add_visits)(const SimulationRecord& r, std::vector<Visit>& visits);
};
constexpr ModelTimetable MODEL_TIMETABLES[] = {
    {Model::single, add_single_visits},
    {Model::series, add_series_visits},
    {Model::parallel, add_parallel_visits},
};

const ModelTimetable* model_timetable(Model model) {
    for (const ModelTimetable& t : MODEL_TIMETABLES)
        if (t.model == model) return &t;
    return nullptr;  // every model has one
}

}  // namespace

BatchResult batch_report(bool ascii) {
    const RunVerdict verdict = check_record_run();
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

RunTimetable run_timetable() {
    const RunVerdict verdict = check_record_run();
    if (verdict.check != RunCheck::passed) return {EXIT_RUN_REFUSED, {}, run_check_text(verdict)};
    const ModelTimetable* t = model_timetable(verdict.model);
    if (!t) return {EXIT_RUN_REFUSED, {}, "no timetable for this service model"};
    run_driven(run_simulation, nullptr, false);
    RunTimetable run{EXIT_DONE, {verdict.model, {}}, {}};
    t->add_visits(record, run.timetable.visits);
    return run;
}

RunTimetable run_timetable_of(const SimulationRecord& r) {
    const RunVerdict verdict = check_record_run(r);
    if (verdict.check != RunCheck::passed) return {EXIT_RUN_REFUSED, {}, run_check_text(verdict)};
    const ModelTimetable* t = model_timetable(verdict.model);
    if (!t) return {EXIT_RUN_REFUSED, {}, "no timetable for this service model"};
    SimulationRecord copy = r;
    compute_timetables(verdict.model, copy);
    RunTimetable run{EXIT_DONE, {verdict.model, {}}, {}};
    t->add_visits(copy, run.timetable.visits);
    return run;
}

BatchResult batch_timetable() {
    const RunTimetable run = run_timetable();
    if (run.status != EXIT_DONE) return {run.status, {}, run.refusal};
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
