// The benchmarks' entry: the process starts as the programs' do, so that the figures
// are those of the viewer as people run it.

#include "platform/memory_reuse.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    platform::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
