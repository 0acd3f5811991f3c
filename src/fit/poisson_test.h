// Poisson branch of the goodness-of-fit driver: cuts the time line into equal periods, counts
// the arrivals per period and compares the counts with the Poisson distribution. Reads only
// the series record it is given; writes the test screen.
#pragma once

#include <cstdint>

#include "fit/fit_tests.h"

namespace waitline {

// P(x) of the Poisson distribution with mean m, and the sum P(k) + P(k - 1) + ... + P(0).
double poisson_pmf(double x, double m);
double poisson_cdf(double k, double m);

// The period length: grown from a start that depends on the last arrival `max_time` until
// n x P(4) reaches 5, the period reaches max_time, or the count falls back.
double search_poisson_period(double n, double lambda, double max_time);

// Tallies of periods by the arrivals they hold (0, 1, 2, 3, 4, 5 or more), periods of length
// `period` from 0 as long as a period starts before `max_time`.
struct PeriodTallies {
    int16_t periods_with[6];
};
PeriodTallies count_arrival_periods(const FitSeries& series, double period);

// The whole branch: the test screen, or the screen saying its conditions are not met.
void poisson_test(const FitSeries& series);

}  // namespace waitline
