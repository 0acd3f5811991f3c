// M/M/s equation solver (placeholder until built).
#pragma once
#include <cstdint>
struct QueueParams {
    double lambda;
    double mu;
    double servers;
    int16_t run_mode;
};
double solve_queue(QueueParams params);
double nearest_factorial(double x);
