// The console's own work on the in-memory back end: the interpreter's throughput on a report
// page, and a repeated positioned write whatever its count (the pace itself costs no time here).
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "console/memory_console.h"

using namespace waitline;

namespace {

// A page of report lines: positioned headings, tabs, attributes and scrolling text.
void BM_InterpretReportPage(benchmark::State& state) {
    memory_console_begin("");
    long bytes = 0;
    for (auto _ : state) {
        long before = bytes_interpreted();
        con_puts("\033[2J\033[1;1f\033[7m Transaction Report \033[0m\n");
        for (int line = 0; line < 40; line++)
            con_printf("\t%3d\tcustomer %2d arrives\t\xDB\xDB\xDB\033[K\n", line, line % 30);
        bytes += bytes_interpreted() - before;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_InterpretReportPage);

void BM_RepeatPositionedWrite(benchmark::State& state) {
    memory_console_begin("");
    int count = static_cast<int>(state.range(0));
    for (auto _ : state) con_repeat(count, "\033[%d;%df\033[5m\x01\033[0m", 14, 39);
}
BENCHMARK(BM_RepeatPositionedWrite)->Arg(1)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
