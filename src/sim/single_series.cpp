#include "sim/single_series.h"
void simulate_single_series() {}
void compute_station1() {}
void compute_station2() {}
