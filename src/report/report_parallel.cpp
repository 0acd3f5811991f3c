// The parallel reports.
#include "report/report_parallel.h"

#include "console/console.h"
#include "fit/fit_tests.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"
#include "report/report_stages.h"
#include "sim/parallel.h"
#include "sim/record.h"
#include "solver/economic_service.h"
#include "solver/solve_queue.h"

namespace waitline {

namespace {

// Tells a run of two servers and one common line as events tick by tick, then reduces the same
// timetable to figures. Each tick scans the record afresh with empty HandledMarks, and its steps
// hand on the marks and the start indexes of each server so that no release or capture is told
// twice. The order of those steps decides which wording an event gets. ParallelFigures is filled
// once and then read by both the Postsimulation Report and the closing statistics. A run without a
// last service end stops early only if the transaction report was chosen.
struct ParallelFigures {
    float busy1, busy2;
    float served1, served2;
    float mu1, mu2;
    float util1, util2, average_utilisation;
    double mu_bar;
    double lambda;
    ServiceExtremes service1, service2;
    int16_t longest_wait, largest_queue, queued;
    Interarrival interarrival;
    int16_t optimal_servers;
};

// What one tick of the transaction report has already told: releases and captures of each
// server, by service order. Kept apart from the timetable; lives for one tick.
struct HandledMarks {
    // The first index is the server, 0 or 1; the second is the place of a service in that server's
    // own order, which is counted apart from q, the index into the arrays of the common line.
    bool released[2][MAX_POPULATION];
    bool captured[2][MAX_POPULATION];
};

// The lines of each server, in its own words.
struct ServerLines {
    const char* released;        // (k + 1, t)
    const char* from_queue;      // (t)
    const char* arrival;         // (m + 1, t)
    const char* captured;        // (m + 1, t)
    const char* released_alone;  // (k + 1, t)
    const char* captured_alone;  // (m + 1, t)
};
// The strings are matched to the fields by position, so their order must stay that of ServerLines.
// They are used as formats: from_queue takes the time alone, the others a number and then the
// time, and a changed placeholder needs its con_printf calls changed too.
constexpr ServerLines SERVER_LINES[2] = {
    {"Server# 1's Cust# %d\treleased at time = %d.\n",
     "Server# 1 \t\tCustomer Arrives from queue at time = %d.\n",
     "Server# 1's Cust# %d\tArrival generated at time = %d.\n",
     "Server# 1's Cust# %d\tcaptured at time = %d.\n",
     "Server# 1's Cust# %d\tServer# 1 released at time = %d.\n",
     "Server# 1's Cust# %d\tServer# 1 captured at time = %d.\n"},
    {"Server# 2's Cust# %d\treleased at time = %d.\n",
     "Server# 2 \t\tCustomer Arrives from queue at time = %d.\n",
     "Server# 2's Cust# %d\tArrival generated at time = %d.\n",
     "Server# 2's Cust# %d\tcaptured at time = %d.\n",
     "Server# 2's Cust# %d\treleased at time = %d.\n",
     "Server# 2's Cust# %d\tServer# 2 captured at time = %d.\n"},
};

// The first service m from `from` on that begins at t and is not told yet, or -1.
int untold_capture(const SimulationRecord& record, const HandledMarks& marks, int server, int from,
                   int t) {
    // A service already marked is passed over, so repeated calls at the same t walk through the
    // services that begin together, provided the caller marks each one it gets.
    for (int m = from; m < customers_taking_part(record); m++)
        if (parallel_server(record, server).begin[m] == t && !marks.captured[server][m]) return m;
    return -1;
}

// For a customer who found the server free: the arrival and the capture fall in one tick. Setting
// the mark is left to the caller.
void report_arrival_captured(int server, int m, int t) {
    con_printf(SERVER_LINES[server].arrival, m + 1, t);
    con_printf(SERVER_LINES[server].captured, m + 1, t);
}

// Step 1: customers leaving the line for a server, with that server's release at t.
void report_queue_departures(const SimulationRecord& record, HandledMarks& marks,
                             int (&released_from)[2], int t) {
    // Here q runs over the customers of the common line, while k and m below run over the services
    // of one server. The same number in both does not mean the same customer.
    for (int q = 0; q < customers_taking_part(record); q++) {
        if (record.parallel.Q_subt_time[q] != t) continue;
        for (int server = 0; server < 2; server++) {
            // ID_get_cust holds the server as 1 or 2, the loop counts from 0.
            if (record.parallel.ID_get_cust[q] != server + 1) continue;
            // Only one release is told per departing customer, and the next search starts behind
            // it. If services 3 and 4 (from 0) both end at 12 and two customers leave the line for
            // this server at 12, the first gets Cust# 4 and the second Cust# 5.
            for (int k = released_from[server]; k < customers_taking_part(record); k++) {
                if (parallel_server(record, server).end[k] != t) continue;
                con_printf(SERVER_LINES[server].released, k + 1, t);
                marks.released[server][k] = true;
                released_from[server] = k + 1;
                break;
            }
            con_printf("   Queue size is reset(-) at time = %d to size = %d as queued cust# %d "
                       "departs.\n",
                       t, record.parallel.Q_subt_size[q], q + 1);
            con_printf(SERVER_LINES[server].from_queue, t);
            // The first capture at t not told yet: two customers from the line may reach
            // one server in the same tick after a service of 0.
            int m = untold_capture(record, marks, server, 0, t);
            // The capture is marked without its own line, since the line above has told it as an
            // arrival from the queue. Without the mark a later step would report this customer as
            // newly generated at t.
            if (m >= 0) marks.captured[server][m] = true;
        }
    }
}

// Steps 2 and 3: a server's other releases at t, each with a capture at t if there is one.
void report_other_releases(const SimulationRecord& record, HandledMarks& marks, int server,
                           int released_from, int& captured_from, int t) {
    // Starts behind the releases that step 1 has told. Each further release at t is paired with at
    // most one capture, taken in service order.
    for (int k = released_from; k < customers_taking_part(record); k++) {
        if (parallel_server(record, server).end[k] != t || marks.released[server][k]) continue;
        marks.released[server][k] = true;
        int m = untold_capture(record, marks, server, captured_from, t);
        if (m >= 0) {
            // captured_from is a reference, so the search in the later steps of this tick goes on
            // from here; released_from is a copy, as no later step tells releases.
            captured_from = m + 1;
            marks.captured[server][m] = true;
            report_arrival_captured(server, m, t);
            con_printf(SERVER_LINES[server].released, k + 1, t);
        } else {
            // Nobody new took the server at t, so the release gets the wording that stands by
            // itself.
            con_printf(SERVER_LINES[server].released_alone, k + 1, t);
        }
    }
}

// Step 4: customers joining the line, after the captures of the same tick.
void report_queue_joins(const SimulationRecord& record, HandledMarks& marks,
                        int (&captured_from)[2], int t) {
    for (int q = 0; q < customers_taking_part(record); q++) {
        if (record.parallel.Q_add_time[q] != t) continue;
        for (int server = 0; server < 2; server++) {
            // At most one untold capture per server is told before each customer who joins, so the
            // reader sees the servers taken before the line grows.
            int m = untold_capture(record, marks, server, captured_from[server], t);
            // Skips this server only; the two lines about the queue below are printed for q
            // whether or not a capture was found.
            if (m < 0) continue;
            captured_from[server] = m + 1;
            marks.captured[server][m] = true;
            report_arrival_captured(server, m, t);
        }
        con_printf("Queued  Customer# %d\tArrival generated at time = %d.\n", q + 1, t);
        con_printf("   Queue size is reset(+) at time = %d to size = %d.\n", t,
                   record.parallel.Q_add_size[q]);
    }
}

// Steps 5 and 6: the captures at t nobody has told yet.
void report_remaining_captures(const SimulationRecord& record, HandledMarks& marks, int server,
                               int captured_from, int t) {
    // Both tests are needed: captured_from skips what steps 2 to 4 told, while the captures of
    // step 1 are known by their marks alone, because that step does not move captured_from.
    for (int m = captured_from; m < customers_taking_part(record); m++) {
        if (parallel_server(record, server).begin[m] != t || marks.captured[server][m]) continue;
        marks.captured[server][m] = true;
        con_printf(SERVER_LINES[server].arrival, m + 1, t);
        con_printf(SERVER_LINES[server].captured_alone, m + 1, t);
    }
}

// Departures from the line must come first, so that their captures are marked before step 2 could
// pair them with another release. Say server 1's third service ends at 12 and a waiting customer
// starts its fourth: step 1 prints the release of Cust# 3, the smaller queue and the arrival from
// the queue, marks index 3 as captured, and the later steps find nothing more for this server.
void report_parallel_tick(const SimulationRecord& record, int t) {
    HandledMarks marks = {};
    int released_from[2] = {0, 0};
    int captured_from[2] = {0, 0};
    report_queue_departures(record, marks, released_from, t);
    report_other_releases(record, marks, 0, released_from[0], captured_from[0], t);
    report_other_releases(record, marks, 1, released_from[1], captured_from[1], t);
    report_queue_joins(record, marks, captured_from, t);
    report_remaining_captures(record, marks, 0, captured_from[0], t);
    report_remaining_captures(record, marks, 1, captured_from[1], t);
}

// False when the run has no last service end: the report ends there.
bool report_parallel_transactions(const SimulationRecord& record, int first_tick,
                                  int16_t last_end) {
    begin_transaction_report();
    // The heading is already on the screen by then, and the completed message with its key press
    // is left out.
    if (last_end == 0) return false;
    con_printf("\n");
    // t is an int, so the loop also ends when last_end is the largest int16_t value.
    for (int t = first_tick; t <= last_end; t++) report_parallel_tick(record, t);
    end_transaction_report();
    return true;
}

// The sums run in double and are then stored in float fields; the rates and utilisations below are
// worked out from the stored values. Divisions by a busy time, a count or last_end are guarded, so
// a run without service gives zeros.
ParallelFigures parallel_figures(const SimulationRecord& record, int16_t last_end) {
    int p = customers_taking_part(record);
    ParallelFigures f = {};
    double busy[2] = {0, 0}, served[2] = {0, 0};
    for (int k = 0; k < p; k++) {
        for (int s = 0; s < 2; s++) {
            // The difference is added for all p indexes, used or not, whereas a service counts as
            // served only when its end lies above 0.
            busy[s] += parallel_server(record, s).end[k] - parallel_server(record, s).begin[k];
            if (parallel_server(record, s).end[k] > 0) served[s] += 1;
        }
        if (record.parallel.Q_add_time[k] != EMPTY_SLOT) f.queued++;
        // Where both times hold the same empty mark the difference is 0, which cannot raise
        // longest_wait from its start at 0.
        int wait = record.parallel.Q_subt_time[k] - record.parallel.Q_add_time[k];
        if (wait > f.longest_wait) f.longest_wait = static_cast<int16_t>(wait);
        if (record.parallel.Q_add_size[k] >= 0 && record.parallel.Q_add_size[k] > f.largest_queue)
            f.largest_queue = record.parallel.Q_add_size[k];
    }
    f.busy1 = single(busy[0]);
    f.busy2 = single(busy[1]);
    f.served1 = single(served[0]);
    f.served2 = single(served[1]);
    // The share of the time of both servers together: busy for 30 and 50 with a last end of 50
    // gives 100 * 80 / 100 = 80 percent.
    f.average_utilisation =
        last_end > 0 ? single(100.0 * (static_cast<double>(f.busy1) + f.busy2) / (2.0 * last_end))
                     : 0.0f;
    // 60 divided by the mean service time: 8 services in 40 busy time units last 5 on average,
    // which makes 12 per 60 time units.
    f.mu1 = f.served1 > 0 && f.busy1 > 0 ? single(60.0 / (f.busy1 / static_cast<double>(f.served1)))
                                         : 0.0f;
    f.mu2 = f.served2 > 0 && f.busy2 > 0 ? single(60.0 / (f.busy2 / static_cast<double>(f.served2)))
                                         : 0.0f;
    // An idle server falls through to its own busy time, which is 0.
    f.util1 = f.busy1 > 0 && last_end > 0 ? single(100.0 * f.busy1 / last_end) : f.busy1;
    f.util2 = f.busy2 > 0 && last_end > 0 ? single(100.0 * f.busy2 / last_end) : f.busy2;
    // Half the sum even if one server never worked: rates of 12 and 0 give 6, so that 2 * mu_bar
    // is still the joint rate of 12.
    f.mu_bar = (static_cast<double>(f.mu1) + f.mu2) * 0.5;
    // The last arrival moment is the sum of all gaps counted from time 0: 10 customers with the
    // last at 50 give 60 / (50 / 10) = 12. Testing p first keeps the index from becoming -1.
    f.lambda = p > 0 ? rate_per_60(record.parallel.arrival_mom[p - 1], p) : 0.0;
    f.service1 = service_extremes(record.parallel.begin_svr1, record.parallel.end_svr_1, p);
    f.service2 = service_extremes(record.parallel.begin_svr_2, record.parallel.end_svr_2, p);
    f.interarrival = interarrival_statistics(record.parallel.arrival_mom, p);
    // A system that cannot keep up has no optimum: it shows 0, as the optimisation answers.
    if (f.lambda > 0 && f.lambda < 2 * f.mu_bar)
        f.optimal_servers =
            economic_service(CostParams{f.lambda, f.mu_bar, 2.0, 1.0, 1.0, EconomicMode::silent});
    return f;
}

// Prints finished figures; the one worked out here is the combined rate, which is mu1 + mu2
// because mu_bar is half of that sum.
void show_parallel_postsimulation(const ParallelFigures& f) {
    begin_postsimulation_report();
    con_printf(" Arrival rate..........................(lambda)..= %f per 60 time units\n",
               f.lambda);
    con_printf(" Service rate for server 1.......................= %f per 60 time units\n", f.mu1);
    con_printf(" Longest service time server 1...................= %d\n", f.service1.longest);
    con_printf(" Shortest service time server 1..................= %d\n", f.service1.shortest);
    con_printf(" Longest service time server 2...................= %d\n", f.service2.longest);
    con_printf(" Shortest service time server 2..................= %d\n", f.service2.shortest);
    con_printf(" Service rate for server 2.......................= %f per 60 time units\n", f.mu2);
    con_printf(" Combined Service rate for servers 1 and 2.......= %f per 60 time units\n",
               2 * f.mu_bar);
    con_printf(" Average Service rate for servers 1 and 2..(mu)..= %f per 60 time units\n",
               f.mu_bar);
    con_printf(" Server utilization server 1.....................= %f %% \n", f.util1);
    con_printf(" Server utilization server 2.....................= %f %% \n", f.util2);
    con_printf(" Average server utilization servers 1 and 2......= %f %% \n",
               f.average_utilisation);
    con_printf(" Longest wait in the queue.......................= %d\n", f.longest_wait);
    con_printf(" Maximum size of queue...........................= %d\n", f.largest_queue);
    con_printf(" Number of customers sent through the queue......= %d\n", f.queued);
    con_printf(" Arrival rate sample variance....................= %f\n", f.interarrival.variance);
    con_printf(" Arrival rate sample standard deviation..........= %f\n", f.interarrival.deviation);
    con_printf(" Optimal number of servers.......................= %d\n", f.optimal_servers);
    write_report_notes();
    get_report_key(Bar::proceed, Help::none, Mode::hold_esc, 25);
}

}  // namespace

void report_parallel(const SimulationRecord& record) {
    int last = 0;
    last_service_end(record, &last);  // 0 when nobody was served
    const int16_t last_end = static_cast<int16_t>(last);
    bool view = show_report_options();
    // Leaves before the graphs question, the tests and the statistics. With the transaction report
    // skipped, a run without a service end goes on, and the guards in parallel_figures turn its
    // last_end of 0 into zeros.
    if (view && !report_parallel_transactions(record, first_tick_shown(record), last_end)) return;
    Printing printing = ask_printing_graphs();
    ParallelFigures figures = parallel_figures(record, last_end);
    for (int16_t kind = 1; kind <= 3; kind++) fit_tests(record, Model::parallel, kind, printing);
    show_parallel_postsimulation(figures);
    // The M/M/2 formulas take one rate for both servers, hence the average mu_bar. The last
    // argument puts the economic optimisation before the statistics.
    show_run_statistics(
        QueueParams{figures.lambda, figures.mu_bar, 2.0, SolveMode::parallel_report}, Help::mm2,
        true);
}

}  // namespace waitline
