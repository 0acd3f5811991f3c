// Exponential branch of the goodness-of-fit driver: groups the durations into classes of whole
// time units holding at least 5 each and compares them with the exponential distribution of
// the stage's arrival rate. Reads only the series record it is given; writes the test screen.
#pragma once

#include "fit/fit_tests.h"

namespace waitline {

// The whole branch: the test screen, or the screen saying its conditions are not met.
void exponential_test(const FitSeries& series);

}  // namespace waitline
