#!/usr/bin/env bash
# Runs the benchmarks of one build folder. The executable prints Google Benchmark's table
# and then, per algorithm, our throughput as a ratio of the fastest peer of the same run
# (best of BENCH_REPETITIONS repetitions each, 5 by default). Further arguments go to the
# executable, e.g. --benchmark_filter=Blowfish.
set -euo pipefail
build=${1:-build-bench}
shift || true
exec "$build/bench/keplo_bench" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
  --benchmark_display_aggregates_only=true "$@"
