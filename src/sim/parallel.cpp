#include "sim/parallel.h"
void simulate_parallel() {}
int last_filled(const int16_t*) { return -1; }
