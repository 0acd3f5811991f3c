// The factorial of the nearest whole number, shared by the M/M/s formulas and the Poisson
// probabilities. Reads and writes no shared state.
#pragma once

namespace waitline {

// The factorial of the whole number nearest to x (halves go up); 1.0 for 0, 1 and negatives.
double nearest_factorial(double x);

}  // namespace waitline
