#include "solver/solve_queue.h"
double solve_queue(QueueParams) { return 0.0; }
double nearest_factorial(double) { return 1.0; }
