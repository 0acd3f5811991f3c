#include "anim/animate_single.h"
void animate_single() {}
void animate_series() {}
