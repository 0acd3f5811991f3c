#include "report/report_series.h"
void report_series() {}
