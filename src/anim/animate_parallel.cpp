#include "anim/animate_parallel.h"
void animate_parallel() {}
