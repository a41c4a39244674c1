// The benchmarks' main: Google Benchmark's, except when started as a memory benchmark's child.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/MemoryChild.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == bench::kResidentChildFlag) return bench::RunMemoryChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
