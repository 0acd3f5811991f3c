// Single-server and series animation (placeholder until built).
#pragma once
void animate_single();
void animate_series();
