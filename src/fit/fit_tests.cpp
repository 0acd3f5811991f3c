#include "fit/fit_tests.h"
void fit_tests(int16_t, int16_t, int16_t) {}
