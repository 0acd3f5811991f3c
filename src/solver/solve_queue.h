// The M/M/s equation solver: steady-state formulas of a queue with s parallel servers, the
// inference of unknown parameters from known ones, the statistics block and the solver's
// failure screens. Reads and writes no shared state; every call works on its own copy.
#pragma once

#include <cstdint>

namespace waitline {

enum class ReportKey : int16_t;  // prompts/report_keys.h, for the screens' answers

// How the formulas are used (QueueParams::run_mode). solve_queue serves the reports and the
// optimisation; the equation solver's dialogue evaluates its problems itself.
enum class SolveMode : int16_t {
    dialogue = 0,  // the interactive equation solver
    single_report = 10,
    parallel_report = 30,
    silent = 50,  // clears the screen, returns Ls and shows nothing else
};

struct QueueParams {
    double lambda;   // arrival rate
    double mu;       // service rate of one server
    double servers;  // number of servers; fractions enter the formulas unchanged
    SolveMode run_mode;
};

// The solver's working set. 0 means unknown.
struct QueueMeasures {
    double LAMBDA;
    double MU;
    double s;
    double RHO;
    double Ls;
    double Lq;
    double Lb;
    double Ws;
    double Wq;
    double Wb;
    double Vls;
    double Vws;
    double Po;
    double Pb;
    double partial_sum;
};

enum class SolveOutcome { solved, insufficient_data, zero_error, unstable };

// Clears the screen and solves one problem of a report or of the optimisation: the statistics
// block, or nothing in the silent mode. Returns Ls in the silent mode, 0.0 on every other exit.
double solve_queue(QueueParams params);

// ---- the evaluation, step by step (also used by the dialogue) -----------------------------
// How many of the five conditions for a solvable problem hold; below 2 is insufficient.
int sufficiency_count(const QueueMeasures& m);
// Three passes of the inference rules; a rule only fills a value that is still 0.
QueueMeasures infer_measures(QueueMeasures m);
// The formulas of the single-server or the multi-server branch.
QueueMeasures apply_formulas(QueueMeasures m);
// Count, inference, zero and stability checks and formulas; *m holds the results.
SolveOutcome evaluate_queue(QueueMeasures* m, SolveMode run_mode);

// ---- screens ------------------------------------------------------------------------------
// The statistics block, from the cursor's position.
void print_statistics(const QueueMeasures& m);
// Each returns the key code the user answered with.
ReportKey show_insufficient_data();
ReportKey show_zero_error();
ReportKey show_stability_warning();
// The error screen, without its key wait.
void draw_zero_error();

}  // namespace waitline
