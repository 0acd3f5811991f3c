// The single-server reports.
#include "report/report_single.h"

#include <cmath>

#include "console/console.h"
#include "fit/fit_tests.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"
#include "report/report_stages.h"
#include "sim/record.h"
#include "solver/solve_queue.h"

namespace waitline {

namespace {

// Replays a run at one server from its station-1 timetable and sums it up in a few rates and
// extremes. The replay walks the ticks from 0 to the last customer's release and prints what it
// finds at each. SingleFigures is then computed in one pass, independently of the replay, so
// skipping the replay changes no figure. The same lambda and mu feed the Postsimulation Report and
// the closing statistics, which keeps the two screens in agreement.
struct SingleFigures {
    double lambda;
    double mu;
    ServiceExtremes service;
    int16_t largest_queue;
    Interarrival interarrival;
};

// One tick of the transaction report: five scans, each reporting only its first match.
void report_single_tick(const SimulationRecord& record, int t) {
    int j;
    // A release comes first and a capture last, so a server that changes customers within one tick
    // reads as freed, then the queue as shortened, then the server as taken.
    if ((j = first_customer_at(record, record.station1.svr1_end, t)) >= 0)
        con_printf("Cust# %d\tServer is released at time = %d.\n", j + 1, t);
    if ((j = first_customer_at(record, record.station1.q1_subt_time, t)) >= 0)
        con_printf("Cust# %d\tQueue size is reset(-) at time = %d to size = %d.\n", j + 1, t,
                   record.station1.q1_subt_size[j]);
    if ((j = first_customer_at(record, record.inputs.arrival_time, t)) >= 0) {
        con_printf("Cust# %d\tArrival generated at time = %d.\n", j + 1, t);
        con_printf("Cust# %d\tService duration generated = %d.\n", j + 1,
                   record.inputs.service_svr1[j]);
    }
    if ((j = first_customer_at(record, record.station1.q1_add_time, t)) >= 0)
        con_printf("Cust# %d\tQueue size is reset(+) at time = %d to size = %d.\n", j + 1, t,
                   record.station1.q1_add_size[j]);
    if ((j = first_customer_at(record, record.station1.svr1_begin, t)) >= 0)
        con_printf("Cust# %d\tServer captured at time = %d.\n", j + 1, t);
}

void report_single_transactions(const SimulationRecord& record) {
    begin_transaction_report();
    con_printf("\n");
    int p = customers_taking_part(record);
    // With no customers the limit of -1 keeps the loop from running at all; 0 would still scan one
    // tick.
    int last = p > 0 ? record.station1.svr1_end[p - 1] : -1;
    for (int t = 0; t <= last; t++) report_single_tick(record, t);
    end_transaction_report();
}

SingleFigures single_figures(const SimulationRecord& record) {
    int p = customers_taking_part(record);
    SingleFigures figures = {};
    if (p > 0) {
        long service_sum = 0;
        for (int j = 0; j < p; j++) service_sum += record.inputs.service_svr1[j];
        // Both rates divide by the same p, but lambda uses the last arrival moment and mu the
        // summed durations. For 10 customers, a last arrival at 50 and 40 time units of service,
        // lambda is 12 and mu is 15, which the report shows as a utilisation of 80 percent.
        figures.lambda = rate_per_60(record.inputs.arrival_time[p - 1], p);
        figures.mu = rate_per_60(static_cast<double>(service_sum), p);
    }
    figures.service = service_extremes(record.station1.svr1_begin, record.station1.svr1_end, p);
    figures.largest_queue = largest_within_population(record, record.station1.q1_add_size);
    figures.interarrival = interarrival_statistics(record.inputs.arrival_time, p);
    return figures;
}

void show_single_postsimulation(const SingleFigures& f) {
    double utilisation = f.mu != 0 ? 100 * f.lambda / f.mu : 0.0;
    // The rate mu that makes mu + lambda / (mu - lambda) least, the M/M/1 cost when a unit of
    // service rate costs as much as a customer in the system. For lambda = 9 it is 9 + 3 = 12, at
    // a cost of 15; a rate of 11 costs 15.5 and 13 costs 15.25.
    double optimal = f.lambda > 0 ? f.lambda + std::sqrt(f.lambda) : 0.0;
    begin_postsimulation_report();
    con_printf(" Arrival rate..........................(lambda)..= %f per 60 time units\n",
               f.lambda);
    con_printf(" Service rate for server 1.................(mu)..= %f per 60 time units\n", f.mu);
    con_printf(" Longest service time server 1...................= %d\n", f.service.longest);
    con_printf(" Shortest service time server 1..................= %d\n", f.service.shortest);
    con_printf(" Server utilization server 1..............(rho)..= %f %% \n", utilisation);
    con_printf(" Maximum size of queue...........................= %d\n", f.largest_queue);
    con_printf(" Interarrival time sample variance...............= %f\n", f.interarrival.variance);
    con_printf(" Interarrival time sample standard deviation.....= %f\n", f.interarrival.deviation);
    con_printf(" Optimal service rate............................= %f\n", optimal);
    write_report_notes();
    get_report_key(Bar::proceed, Help::none, Mode::hold_esc, 25);
}

}  // namespace

void report_single(const SimulationRecord& record) {
    if (show_report_options()) report_single_transactions(record);
    Printing printing = ask_printing_graphs();
    SingleFigures figures = single_figures(record);
    fit_tests(record, Model::single, 1, printing);
    fit_tests(record, Model::single, 2, printing);
    show_single_postsimulation(figures);
    // The statistics appear only while lambda is below mu; otherwise show_run_statistics clears
    // the screen and returns. The final false leaves out the economic optimisation.
    show_run_statistics(QueueParams{figures.lambda, figures.mu, 1.0, SolveMode::single_report},
                        Help::mm1, false);
}

}  // namespace waitline
