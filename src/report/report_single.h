#include "report/report_single.h"
void report_single() {}
