// Single-server and series event computation (placeholder until built).
#pragma once
void simulate_single_series();
void compute_station1();
void compute_station2();
