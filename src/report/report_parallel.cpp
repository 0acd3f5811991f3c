#include "report/report_parallel.h"
void report_parallel() {}
