#!/usr/bin/env bash
# Runs the benchmarks of one build folder. The executable prints Google Benchmark's table
# and then, per algorithm, our throughput as a ratio of the fastest peer of the same run
# (best of BENCH_REPETITIONS repetitions each, 10 by default, run in random interleaved
# order so that a busy moment of the machine does not fall on one library alone). Further
# arguments go to the executable, e.g. --benchmark_filter=Blowfish.
set -euo pipefail
build=${1:-build-bench}
shift || true
# The main window's listing at scale: a program of its own, absent from a build without the UI.
if [ -x "$build/bench/keplo_listing_bench" ]; then
  BENCH_LISTING_REPETITIONS=${BENCH_LISTING_REPETITIONS:-5} "$build/bench/keplo_listing_bench"
fi
exec "$build/bench/keplo_bench" --benchmark_repetitions="${BENCH_REPETITIONS:-10}" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_display_aggregates_only=true "$@"
