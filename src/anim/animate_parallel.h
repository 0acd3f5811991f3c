// Parallel animation (placeholder until built).
#pragma once
void animate_parallel();
