// The economic optimisation: the cost dialogue, the cost of 1 to 20 servers and its table.
#include "solver/economic_service.h"

#include <cmath>

#include "console/console.h"
#include "prompts/report_keys.h"
#include "solver/solve_queue.h"

namespace waitline {

namespace {

// Starting minimum when one server costs less than nothing.
constexpr double NO_MINIMUM_YET = 1234567.89;

bool is_yes(int key) { return key == 'y' || key == 'Y'; }

// One key without echo; a key without a character is taken whole.
int read_answer_key() {
    int key = con_getch();
    if (key == 0) con_getch();
    // A key without a character comes back as 0, which is_yes takes as a no.
    return key;
}

void draw_economic_heading() {
    con_printf("\033[2J");
    con_printf("\t\t\t   Economic Service Optimization\n");
    draw_tilde_rule();
}

// ---- cost dialogue ------------------------------------------------------------------------

// Whether the user wants to enter the two costs instead of equal unit costs.
bool ask_to_enter_costs(int16_t best, EconomicMode run_mode) {
    con_printf("\033[2J");
    if (run_mode == EconomicMode::report) {
        con_printf("\nThe optimal number of servers, for this simulation run, = %.0f servers.\n\n",
                   static_cast<double>(best));
    } else {
        con_printf("\nThe optimal number of servers, based on current input, = %.0f servers.\n\n",
                   static_cast<double>(best));
    }
    con_printf("This result assumes that the cost of waiting in line for service\n");
    con_printf("is equal to the cost of providing the service.\n\n");
    con_printf("Do you want to modify this assumption by entering 2 costs?\n\n");
    con_printf("\t\tType y for yes. . . . . . . . . . . . .\n");
    con_printf("\t\tor press the space bar to continue. . .");
    // Any key other than y or Y keeps the present costs, not just the space bar.
    return is_yes(read_answer_key());
}

// Whether the costs were entered: Esc at a cost prompt leaves the optimisation, as it leaves
// the solver's other prompts.
bool enter_costs(CostParams* p) {
    // Each round asks for both costs again, and only a round confirmed at its end returns true.
    // The values go straight into *p, so after an Esc it may hold a new waiting cost beside the
    // old service cost. A cost of 0 is accepted.
    for (;;) {
        draw_economic_heading();
        discard_pending_input();
        con_printf("\t\tplease enter the \"waiting cost\". . .");
        if (read_real(&p->waiting_cost, OnEsc::leave) == 0) return false;
        con_printf("entered CW = %13.2lf\n", p->waiting_cost);
        if (p->waiting_cost < 0) {
            con_printf("Positive number please.\n");
            wait_any_key();
            continue;
        }
        con_printf("\t\tPlease enter the \"service cost\". . .");
        if (read_real(&p->service_cost, OnEsc::leave) == 0) return false;
        con_printf("entered CS = %13.2lf\n", p->service_cost);
        // A negative service cost gets one more try before the round starts over: -5 and then 3
        // goes on to the confirmation, while -5 and then -2 leads back to the waiting cost.
        if (p->service_cost < 0) {
            con_printf("\nPositive number please.\n");
            con_printf("\t\tPlease enter the \"service cost\". . .");
            if (read_real(&p->service_cost, OnEsc::leave) == 0) return false;
            con_printf("entered CS = %13.2lf\n", p->service_cost);
            if (p->service_cost < 0) {
                con_printf("\n 2 Positive numbers please.");
                wait_any_key();
                continue;
            }
        }
        discard_pending_input();
        con_printf("Any changes to these input values?\n");
        con_printf("\t\tType y for yes. . . . . . . . . . . . .\n");
        con_printf("\t\tor press the space bar to continue. . .");
        if (!is_yes(read_answer_key())) return true;
    }
}

}  // namespace

// ---- the tables and the search ------------------------------------------------------------

ServerCosts server_costs(double lambda, double mu, double service_cost, double waiting_cost) {
    ServerCosts costs{};
    for (int n = 1; n <= MOST_TRIED_SERVERS; ++n) {
        // The comparison is strict because a queue loaded to exactly its capacity has no steady
        // state either. With lambda 10 and mu 4, one and two servers (4 and 8) get 9999.0 and
        // three (12) are the first to be solved. Each call to solve_queue also clears the screen,
        // so tables can be drawn only after this loop.
        costs.Ls[n - 1] = n * mu > lambda
                              ? solve_queue(QueueParams{lambda, mu, double(n), SolveMode::silent})
                              : NO_STEADY_STATE;
        costs.TC[n - 1] = n * service_cost + waiting_cost * costs.Ls[n - 1];
    }
    return costs;
}

int16_t cheapest_servers(const ServerCosts& costs) {
    // A negative first total would beat every positive one, so the search then starts from the
    // large constant. Totals of -5, 40, 30 give 3 servers. If no later total lies between 0 and
    // the minimum, the answer stays 1.
    double minimum = costs.TC[0] >= 0 ? costs.TC[0] : NO_MINIMUM_YET;
    int16_t best = 1;
    for (int n = 2; n <= MOST_TRIED_SERVERS; ++n) {
        // A total cost of 0 or less is never taken after the first row (intended).
        if (costs.TC[n - 1] < minimum && costs.TC[n - 1] > 0) {
            minimum = costs.TC[n - 1];
            best = static_cast<int16_t>(n);
        }
    }
    return best;
}

namespace {

// Both infinities and NaN count as not finite. Ls is tested as well as TC because the screen shows
// both.
bool costs_are_finite(const ServerCosts& costs) {
    for (int n = 0; n < MOST_TRIED_SERVERS; ++n) {
        if (!std::isfinite(costs.Ls[n]) || !std::isfinite(costs.TC[n])) return false;
    }
    return true;
}

void show_server_costs(const ServerCosts& costs, int16_t best) {
    con_printf("\033[2J");
    con_printf("\033[%d;%dfEconomic Service Optimization\n", 0, 28);
    draw_tilde_rule();
    discard_pending_input();
    for (int n = 1; n <= MOST_TRIED_SERVERS; ++n) {
        // Servers 1 to 20 take rows 3 to 22, which leaves row 23 for the result. A larger
        // MOST_TRIED_SERVERS would run into it.
        con_printf("\033[%d;%df(With %d server(s), TC = %5.5g)", n + 2, 44, n, costs.TC[n - 1]);
        con_printf("\033[%d;%df(With %d server(s), Ls = %6.6g)", n + 2, 6, n, costs.Ls[n - 1]);
    }
    con_printf("\033[%d;%dfOptimal number of servers required, in a test of up to 20 servers, = "
               "%1.0lf.\n",
               23, 6, static_cast<double>(best));
    draw_tilde_rule();
    wait_any_key();
}

}  // namespace

// ---- entry --------------------------------------------------------------------------------

int16_t economic_service(CostParams params) {
    // Equality passes: 2 servers at mu 5 against lambda 10 go on, and the search may then find a
    // larger number cheaper. The test runs before anything is drawn.
    if (params.servers * params.mu < params.lambda) return 0;
    bool with_screens =
        params.run_mode == EconomicMode::report || params.run_mode == EconomicMode::solver;
    if (with_screens) {
        draw_economic_heading();
        // The inner call works on a copy in silent mode, which takes the else branch below and so
        // goes only one level deep. With the caller's run_mode it would call itself without end.
        CostParams unit_costs = params;
        unit_costs.service_cost = 1.0;
        unit_costs.waiting_cost = 1.0;
        unit_costs.run_mode = EconomicMode::silent;
        int16_t unit_best = economic_service(unit_costs);
        // Answering no leaves the costs as the caller passed them; the solver's dialogue passes
        // 1.0 for both. The costs entered here change only this function's own copy of params.
        if (ask_to_enter_costs(unit_best, params.run_mode) && !enter_costs(&params))
            return LEFT_OPTIMISATION;
    } else {
        params.service_cost = 1.0;
        params.waiting_cost = 1.0;
    }
    ServerCosts costs =
        server_costs(params.lambda, params.mu, params.service_cost, params.waiting_cost);
    int16_t best = cheapest_servers(costs);
    if (!with_screens) {
        discard_pending_input();
        return best;
    }
    // Costs so large that a total overflows cannot be shown as numbers.
    if (!costs_are_finite(costs)) {
        show_zero_error();
        // The 0 matches the refusal at entry and differs from LEFT_OPTIMISATION, so the solver's
        // dialogue goes on to its next question instead of closing.
        return 0;
    }
    show_server_costs(costs, best);
    return best;
}

}  // namespace waitline
