// Parallel event computation (placeholder until built).
#pragma once
#include <cstdint>
void simulate_parallel();
int last_filled(const int16_t* array);
