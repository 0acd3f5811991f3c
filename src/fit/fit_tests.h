// Goodness-of-fit driver (placeholder until built).
#pragma once
#include <cstdint>
void fit_tests(int16_t model, int16_t kind, int16_t printing);
