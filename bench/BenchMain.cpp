// The crypto and database benchmarks: the library's units, then every registered benchmark.
#include <malloc.h>

#include "BenchCommon.h"
#include "crypto/Library.h"

int main(int argc, char** argv) {
    // Freed memory stays with the process. Otherwise glibc hands large blocks back to the
    // kernel between iterations (trimming the heap, unmapping big blocks), and whichever side
    // allocates more pays for fresh pages on every iteration: on a virtual machine a page
    // fault can cost more than the work measured. A program loads its database once, so the
    // benchmarks measure the code in a steady state, with the same setting for every library.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const keplo::TLibraryScope Library;
    return keplo::bench::RunBenchmarks(argc, argv);
}
