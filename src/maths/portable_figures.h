// Textbook figures that every build gives to the same bits, the page's as the terminal's: the t
// of a 95 % interval and the chance of a Poisson count. Made from a table of correctly rounded
// values and portable_maths (IEEE additions, multiplications, divisions and square roots only,
// no C library and no Boost, whose long double is 80 bits on x86 and 128 in WebAssembly).
// Pure functions; no state.
#pragma once

#include <cstdint>

namespace waitline {

// The 0.975 quantile of Student's t with `degrees` degrees of freedom (1 or more; NaN below):
// the t of a two-sided 95 % interval. Correctly rounded up to 1000 degrees (a table); beyond,
// the Cornish-Fisher expansion in 1/degrees to its fifth term, within 0.51 units in the last
// place.
double student_t_975(int64_t degrees);

// The chance that a Poisson count of mean x (0 or more) is k (0 or more): e^-x x^k / k!, by
// Loader's saddle-point form (Stirling's error of k! and the deviance of k from x), which keeps
// its relative error to a few units in the last place where the plain form loses digits. Below
// about 1e-300 it may read 0.
double poisson_chance(int64_t k, double x);

}  // namespace waitline
