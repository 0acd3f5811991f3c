/*
 * Answers each key request with KEY_SPACE without reading input, and draws nothing.
 */
#include "report/report_keys.h"
#include "console/console.h"
int16_t get_report_key(int16_t, int16_t, int16_t, int16_t) { return KEY_SPACE; }
void draw_tilde_rule() {}
