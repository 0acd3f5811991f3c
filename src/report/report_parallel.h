// Parallel reports (placeholder until built).
#pragma once
void report_parallel();
