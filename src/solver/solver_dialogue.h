// The interactive equation solver: number of servers, the parameter menu, the echo of the
// entered values, the statistics keys, the economic question and "Solve another?". Works on
// its own copy of the solver's values; reads and writes no shared state.
#pragma once

#include "solver/solve_queue.h"

namespace waitline {

// Runs problems until the user leaves.
void solver_dialogue();

// The screens, in the order the user meets them. Each returns false when the user leaves.
bool ask_server_count(QueueMeasures* m);
bool parameter_menu(QueueMeasures* m);
void echo_entered_values(const QueueMeasures& m);
// The answers that lead on from the statistics screen.
enum class StatisticsChoice { economic_question, solve_another, leave };
StatisticsChoice statistics_keys(const QueueMeasures& m);
bool economic_question(const QueueMeasures& m);
bool solve_another(QueueMeasures* m);

}  // namespace waitline
