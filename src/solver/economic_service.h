// Economic optimisation of the number of servers (1 to 20): the total cost of servers and of
// customers in the system, from the solver's silent mode, with the cost dialogue and the
// tables on screen. Reads and writes no shared state.
#pragma once

#include <cstdint>

namespace waitline {

// How economic_service is used (CostParams::run_mode).
enum class EconomicMode : int16_t {
    silent = 0,   // returns the best number, shows nothing
    report = 10,  // after a simulation run
    solver = 20,  // from the equation solver
};

constexpr int MOST_TRIED_SERVERS = 20;
// Ls of a number of servers that cannot keep up.
constexpr double NO_STEADY_STATE = 9999.0;

struct CostParams {
    double lambda;        // arrival rate
    double mu;            // service rate of one server
    double servers;       // servers of the problem at hand; used only by the entry test
    double service_cost;  // CS, the cost of one server
    double waiting_cost;  // CW, the cost of one customer in the system
    EconomicMode run_mode;
};

// What economic_service returns when Esc at a cost prompt left it (nothing more shown).
constexpr int16_t LEFT_OPTIMISATION = -1;

// Returns the best number of servers (1 to 20), 0 when s servers cannot serve λ, or
// LEFT_OPTIMISATION.
int16_t economic_service(CostParams params);

// Ls and the total cost for 1 to 20 servers (element n - 1 for n servers).
struct ServerCosts {
    double Ls[MOST_TRIED_SERVERS];
    double TC[MOST_TRIED_SERVERS];
};
ServerCosts server_costs(double lambda, double mu, double service_cost, double waiting_cost);
// The cheapest number of servers; ties keep the smaller number.
int16_t cheapest_servers(const ServerCosts& costs);

}  // namespace waitline
