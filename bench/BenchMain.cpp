// The crypto and database benchmarks: the library's units, then every registered benchmark.
#include "BenchCommon.h"
#include "crypto/Library.h"

int main(int argc, char** argv) {
    const keplo::TLibraryScope Library;
    return keplo::bench::RunBenchmarks(argc, argv);
}
