// The series reports.
#include "report/report_series.h"

#include "console/console.h"
#include "fit/fit_tests.h"
#include "prompts/help.h"
#include "prompts/report_keys.h"
#include "report/report_stages.h"
#include "sim/record.h"

namespace waitline {

namespace {

// The four rates are held in single precision; every figure derived from them is worked out
// from those rounded values.
struct SeriesFigures {
    // All four are per 60 time units and stay 0 when nobody took part.
    float lambda1, mu1, lambda2, mu2;
    ServiceExtremes service1, service2;
    int16_t queue1, queue2;
    Interarrival interarrival;
};

// One tick of the transaction report: ten scans, station-2 lines indented by a tab.
void report_series_tick(const SimulationRecord& record, int t) {
    // Reused by the scans below: each assigns it inside its condition and prints only when the
    // index is not negative, as 0 is a valid customer.
    int j;
    // The scans go from releases over shrinking queues, arrivals and growing queues to captures,
    // with station 2 ahead of station 1 in each pair. If customer 3 ends at station 1 at 20 and
    // customer 4 starts there at 20, the release is therefore printed before the capture. A scan
    // reports the first customer it finds at t.
    if ((j = first_customer_at(record, record.station2.svr2_end, t)) >= 0)
        con_printf("\tCust# %d\tServer 2 is released at time = %d.\n", j + 1, t);
    if ((j = first_customer_at(record, record.station1.svr1_end, t)) >= 0)
        con_printf("Cust# %d\tServer is released at time = %d.\n", j + 1, t);
    if ((j = first_customer_at(record, record.station2.q2_subt_time, t)) >= 0)
        con_printf("\tCust# %d\tQueue 2 size is reset(-) at time = %d to size = %d.\n", j + 1, t,
                   record.station2.q2_subt_size[j]);
    if ((j = first_customer_at(record, record.station1.q1_subt_time, t)) >= 0)
        con_printf("Cust# %d\tQueue size is reset(-) at time = %d to size = %d.\n", j + 1, t,
                   record.station1.q1_subt_size[j]);
    // The index found in the station-2 timetable also picks the duration from the inputs, because
    // a customer keeps one index in the arrays of both stations.
    if ((j = first_customer_at(record, record.station2.svr2_arrival, t)) >= 0) {
        con_printf("\tCust# %d\tArrival at station 2 generated at time = %d.\n", j + 1, t);
        con_printf("\tCust# %d\tService duration generated at station 2 = %d.\n", j + 1,
                   record.inputs.service_svr2[j]);
    }
    if ((j = first_customer_at(record, record.inputs.arrival_time, t)) >= 0) {
        con_printf("Cust# %d\tArrival generated at time = %d.\n", j + 1, t);
        con_printf("Cust# %d\tService duration generated = %d.\n", j + 1,
                   record.inputs.service_svr1[j]);
    }
    if ((j = first_customer_at(record, record.station2.q2_add_time, t)) >= 0)
        con_printf("\tCust# %d\tQueue 2 size is reset(+) at time = %d to size = %d.\n", j + 1, t,
                   record.station2.q2_add_size[j]);
    if ((j = first_customer_at(record, record.station1.q1_add_time, t)) >= 0)
        con_printf("Cust# %d\tQueue size is reset(+) at time = %d to size = %d.\n", j + 1, t,
                   record.station1.q1_add_size[j]);
    if ((j = first_customer_at(record, record.station2.svr2_begin, t)) >= 0)
        con_printf("\tCust# %d\tServer 2 captured at time = %d.\n", j + 1, t);
    if ((j = first_customer_at(record, record.station1.svr1_begin, t)) >= 0)
        con_printf("Cust# %d\tServer captured at time = %d.\n", j + 1, t);
}

void report_series_transactions(const SimulationRecord& record) {
    begin_transaction_report();
    con_printf("\n");
    int p = customers_taking_part(record);
    // The replay ends with the last customer's release at station 2. With nobody taking part the
    // limit is -1, so not even tick 0 is scanned, and the index p - 1 is never formed.
    int last = p > 0 ? record.station2.svr2_end[p - 1] : -1;
    for (int t = 0; t <= last; t++) report_series_tick(record, t);
    end_transaction_report();
}

SeriesFigures series_figures(const SimulationRecord& record) {
    int p = customers_taking_part(record);
    SeriesFigures f = {};
    if (p > 0) {
        // Wider than the stored durations, whose total over a run may exceed the range of int16_t.
        long sum1 = 0, sum2 = 0;
        for (int j = 0; j < p; j++) {
            sum1 += record.inputs.service_svr1[j];
            sum2 += record.inputs.service_svr2[j];
        }
        // Each arrival rate comes from the last arrival at its station, each service rate from the
        // sum of the durations. With 10 customers, the last reaching station 1 at 50 and station 2
        // at 60, lambda1 is 60 / (50 / 10) = 12 and lambda2 is 60 / (60 / 10) = 10.
        f.lambda1 = single(rate_per_60(record.inputs.arrival_time[p - 1], p));
        f.mu1 = single(rate_per_60(static_cast<double>(sum1), p));
        f.lambda2 = single(rate_per_60(record.station2.svr2_arrival[p - 1], p));
        f.mu2 = single(rate_per_60(static_cast<double>(sum2), p));
    }
    // These calls may stand outside the test of p, since the helpers answer zeros for a count of
    // 0.
    f.service1 = service_extremes(record.station1.svr1_begin, record.station1.svr1_end, p);
    f.service2 = service_extremes(record.station2.svr2_begin, record.station2.svr2_end, p);
    f.queue1 = largest_within_population(record, record.station1.q1_add_size);
    f.queue2 = largest_within_population(record, record.station2.q2_add_size);
    f.interarrival = interarrival_statistics(record.inputs.arrival_time, p);
    return f;
}

void show_series_postsimulation(const SeriesFigures& f) {
    // A ratio, not a percentage: the utilisation lines multiply it by 100, while the backlog and
    // balance lines show it as it is. A service rate of 0 gives 0 instead of a division by zero.
    double rho1 = f.mu1 != 0 ? static_cast<double>(f.lambda1) / f.mu1 : 0.0;
    double rho2 = f.mu2 != 0 ? static_cast<double>(f.lambda2) / f.mu2 : 0.0;
    begin_postsimulation_report();
    con_printf(" Server utilization server 1.....................= %f %% \n", 100 * rho1);
    con_printf(" Server utilization server 2.....................= %f %% \n", 100 * rho2);
    con_printf(" Arrival rate to server 1........................= %f per 60 time units\n",
               f.lambda1);
    con_printf(" Service rate for server 1.......................= %f per 60 time units\n", f.mu1);
    con_printf(" Longest service time server 1...................= %d\n", f.service1.longest);
    con_printf(" Shortest service time server 1..................= %d\n", f.service1.shortest);
    con_printf(" Arrival rate to server 2........................= %f per 60 time units\n",
               f.lambda2);
    con_printf(" Service rate for server 2.......................= %f per 60 time units\n", f.mu2);
    con_printf(" Longest service time server 2...................= %d\n", f.service2.longest);
    con_printf(" Shortest service time server 2..................= %d\n", f.service2.shortest);
    con_printf(" Average Service rate for servers 1 and 2..(mu)..= %f per 60 time units\n",
               (static_cast<double>(f.mu1) + f.mu2) * 0.5);
    con_printf(" Average server utilization servers 1 and 2......= %f %% \n",
               (100 * rho1 + 100 * rho2) * 0.5);
    // Two strict comparisons, so equal ratios name no server as the cause of a backlog.
    if (rho1 > rho2)
        con_printf(" Server causing backlog is ......................= server 1 (RHO = %f)\n",
                   rho1);
    if (rho2 > rho1)
        con_printf(" Server causing backlog is ......................= server 2 (RHO = %f)\n",
                   rho2);
    // True when the ratios differ by less than .05, apart from rounding. With 0.80 and 0.84 both
    // tests hold (0.85 > 0.84 and 0.75 < 0.84), and the balance lines follow the backlog line of
    // server 2; with 0.80 and 0.90 the first test fails.
    if (rho1 + 0.05 > rho2 && rho1 - 0.05 < rho2) {
        con_printf(" System is in balance within .05 ................= server 1 (RHO = %f)\n",
                   rho1);
        con_printf(" ................................................= server 2 (RHO = %f)\n",
                   rho2);
    }
    con_printf(" Maximum size of first server's queue............= %d\n", f.queue1);
    con_printf(" Maximum size of second server's queue...........= %d\n", f.queue2);
    con_printf(" Interarrival time sample standard deviation.....= %f\n", f.interarrival.deviation);
    con_printf(" Interarrival time sample variance...............= %f\n", f.interarrival.variance);
    write_report_notes();
    get_report_key(Bar::proceed, Help::none, Mode::hold_esc, 25);
}

}  // namespace

// Skipping the options screen, by S or by Esc, leaves out only the transaction report; the graphs
// question, the four tests and the figures still follow. The answer about printing is needed
// before the tests, which all receive it. Unlike the reports for one server and for parallel
// servers, this one ends at the key press of the Postsimulation Report, without a statistics
// screen.
void report_series(const SimulationRecord& record) {
    if (show_report_options()) report_series_transactions(record);
    Printing printing = ask_printing_graphs();
    SeriesFigures figures = series_figures(record);
    for (int16_t kind = 1; kind <= 4; kind++) fit_tests(record, Model::series, kind, printing);
    show_series_postsimulation(figures);
}

}  // namespace waitline
