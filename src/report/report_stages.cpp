// The stages shared by the single-server, series and parallel reports.
#include "report/report_stages.h"

#include <cmath>

#include "console/console.h"
#include "fit/fit_tests.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"
#include "sim/record.h"
#include "solver/economic_service.h"

namespace waitline {

namespace {

// Supplies the screens and the arithmetic that the reports of the three models have in common. A
// report first asks for its options, may frame its replay between the begin and end calls, asks
// about printing, and closes its figures with the shared notes. The helpers below the screens turn
// timetable arrays into rates, extremes and lookups, and answer 0 or -1 for an empty run so that
// callers need few checks of their own. Nothing is kept between calls: results travel as return
// values.
constexpr const char* OPTIONS_LINES[] = {
    "\x10To skip the Transaction Report, type the letter \"S\" or \"s\".\n",
    "\n\x10To view the Transaction Report, without printing, press the space bar twice.\n",
    " Use the pause key to pause scrolling and enter to resume scrolling.\n",
    "\n\x10To print on your printer -- press the space bar, then, press the control key\n",
    " and then the print screen key and hold them both momentarily. Press the\n",
    " space bar again to begin the print out. To stop printing press the control key\n",
    " and then the print screen key and hold them both momentarily.\n",
    " \x04 Stop printing as soon as the Transaction Report completed message appears. \x04\n",
};

void draw_report_options() {
    con_printf("\033[2J");
    con_printf("\t\t\t      Transaction Report Options\n");
    draw_tilde_rule();
    for (const char* line : OPTIONS_LINES) con_printf("%s", line);
    draw_tilde_rule();
}

}  // namespace

// Loops until a key settles the matter; a key that asks for a redisplay draws the whole screen
// again. S and Esc both answer false, so callers cannot tell them apart.
bool show_report_options() {
    for (;;) {
        draw_report_options();
        ReportKey code = get_report_key(Bar::report, Help::none, Mode::screen, 24);
        if (asks_redisplay(code)) continue;
        if (code == ReportKey::skip || code == ReportKey::esc) return false;
        wait_any_key();  // the second press of the space bar
        return true;
    }
}

void begin_transaction_report() {
    con_printf("\n\n\t\t\t  Waitline Transaction Report\n");
    draw_tilde_rule();
}

void end_transaction_report() {
    con_printf("\n\t\t     Waitline Transaction Report completed\n");
    draw_tilde_rule();
    wait_any_key();
}

Printing ask_printing_graphs() {
    con_printf("\033[2J");
    con_printf("\n\n\n\tWill you be printing the graphs? . . .\n");
    con_printf("\tType y for yes or n for no . . . . . .");
    // Any answer other than yes counts as no, and the printer advice is then left out.
    if (get_report_key(Bar::yes_no, Help::none, Mode::hold_esc, 25) != ReportKey::yes)
        return Printing::none;
    con_printf("\nFor best results set the printer to IBM emulation\n");
    con_printf("and press the \"print screen\" key when the graph is displayed.");
    get_report_key(Bar::proceed, Help::none, Mode::hold_enter_esc, 25);
    return Printing::graphs;
}

void begin_postsimulation_report() {
    con_printf("\033[2J");
    con_printf("\t\t\t\t  Postsimulation Report\n");
    draw_tilde_rule();
}

void write_report_notes() {
    draw_tilde_rule();
    con_printf(" These results assume that \"Time\" begins at zero.\n");
    con_printf(" These results are based, intentionally, on \"steady state\" formulas defined\n");
    con_printf(" for (arrival rate < service rate). Interpret \"variant\" conditions with care.");
}

void show_run_statistics(QueueParams queue, Help help_code, bool with_optimisation) {
    for (;;) {
        con_printf("\033[2J");
        // Without a steady state there is nothing to show. Written as a negated comparison so that
        // a NaN also leads out: 2 servers at 6 against a lambda of 12 return here, as 12 < 12 is
        // false.
        if (!(queue.lambda < queue.servers * queue.mu) || queue.lambda <= 0) return;
        // Esc at a cost prompt leaves the report, as the optimisation's other ways out do.
        if (with_optimisation &&
            economic_service(CostParams{queue.lambda, queue.mu, queue.servers, 1.0, 1.0,
                                        EconomicMode::report}) == LEFT_OPTIMISATION)
            return;
        solve_queue(queue);
        con_printf("\x10To see the notes type H.");
        // A redisplay starts again at the top of the loop, so the optimisation, where asked for,
        // runs once more before the statistics.
        if (!asks_redisplay(get_report_key(Bar::help, help_code, Mode::screen, 24))) return;
    }
}

double rate_per_60(double total, double count) {
    if (count <= 0 || total == 0) return 0.0;  // no arrivals or no service: nothing to measure
    double rate = 60.0 / (total / count);
    // Catches a quotient too large for a double or a NaN total, so that callers can print and
    // compare the rate without a test.
    return std::isfinite(rate) ? rate : 0.0;
}

Interarrival interarrival_statistics(const int16_t* arrivals, int count) {
    if (count < 2) return {0.0, 0.0};
    // The first gap counts from time 0, so there are as many gaps as arrivals and their sum is the
    // last arrival. Arrivals at 2, 6 and 7 have the gaps 2, 4 and 1 with a mean of 7 / 3; the
    // squared deviations add up to about 4.67, and divided by 2 they give a variance of about
    // 2.33.
    double mean = arrivals[count - 1] / static_cast<double>(count);
    double sum = 0.0;
    for (int k = 0; k < count; k++) {
        double interval = k == 0 ? arrivals[0] : arrivals[k] - arrivals[k - 1];
        sum += (interval - mean) * (interval - mean);
    }
    double variance = sum / (count - 1);
    return {variance, std::sqrt(variance)};
}

ServiceExtremes service_extremes(const int16_t* begin, const int16_t* end, int count) {
    if (count < 1) return {0, 0};
    // Both extremes start from the first service, since a start at 0 would leave the shortest at 0
    // for good.
    int16_t first = static_cast<int16_t>(end[0] - begin[0]);
    ServiceExtremes extremes = {first, first};
    for (int j = 0; j < count; j++) {
        // An end of 0 or below is not taken as a service, so its difference cannot pass for the
        // shortest.
        if (end[j] <= 0) continue;
        int16_t service = static_cast<int16_t>(end[j] - begin[j]);
        if (service > extremes.longest) extremes.longest = service;
        if (service < extremes.shortest) extremes.shortest = service;
    }
    return extremes;
}

// Searches in index order, so of several customers at t the lowest index wins. The array must hold
// an entry for each customer taking part.
int first_customer_at(const SimulationRecord& record, const int16_t* array, int t) {
    for (int j = 0; j < customers_taking_part(record); j++)
        if (array[j] == t) return j;
    return -1;
}

int16_t largest_within_population(const SimulationRecord& record, const int16_t* array) {
    // Starting at 0 keeps negative entries from counting and makes 0 the answer for an empty run.
    int16_t most = 0;
    for (int j = 0; j < customers_taking_part(record); j++)
        if (array[j] > most) most = array[j];
    return most;
}

}  // namespace waitline
