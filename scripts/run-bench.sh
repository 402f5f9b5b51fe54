#!/usr/bin/env bash
# Runs every benchmark executable of one build folder (bench/**/keplo_bench*), each pinned
# to one processor when taskset is there, with BENCH_REPETITIONS repetitions (5 by default)
# in random interleaved order, so that a busy moment of the machine does not fall on one
# library alone. Each executable prints Google Benchmark's table (median and spread of each
# benchmark) and its summary: per class and road the median of our rate beside the fastest
# peer's on the same road. The summaries are joined into <build>/bench-summary.txt, printed
# at the end with the rows below 1.00 listed once more. Further arguments go to every
# executable, e.g. --benchmark_filter=Blowfish/ (one class, all libraries).
#
# Each row is then set beside the same row of a stored run, bench/baseline.txt (BENCH_BASELINE
# names another): the ratio then and now, and the change of the ratio and of our own rate. The
# ratio is what to read: our rate moves with the machine and its load, the ratio much less,
# since the peers run interleaved with us in the same run. Even so, on a shared or virtual
# machine one row may move by a tenth or more between two runs of the same code: a change is
# the code's only when alternating runs of both builds show it (docs/DESIGN.md, "Benchmarks").
#
# BENCH_CPU chooses the processor (the last one by default), BENCH_MIN_TIME the seconds of
# each repetition (0.1 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-bench}
shift || true
repetitions=${BENCH_REPETITIONS:-5}
min_time=${BENCH_MIN_TIME:-0.1}

pin=()
cpu=none
if command -v taskset >/dev/null 2>&1; then
  cpu=${BENCH_CPU:-$(($(nproc) - 1))}
  if taskset -c "$cpu" true 2>/dev/null; then pin=(taskset -c "$cpu"); else cpu=none; fi
fi

mapfile -t programs < <(find "$build/bench" -type f -executable -name 'keplo_bench*' \
  -not -path '*/CMakeFiles/*' | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark executables in $build/bench" >&2
  exit 1
fi

# The main window's listing at scale: a program of its own (it prints its own table), absent
# from a build without the UI.
if [ -x "$build/bench/keplo_listing_bench" ]; then
  BENCH_LISTING_REPETITIONS=${BENCH_LISTING_REPETITIONS:-5} "${pin[@]}" "$build/bench/keplo_listing_bench"
fi

tables=()
for program in "${programs[@]}"; do
  table="$build/bench-summary-$(basename "$program").txt"
  rm -f "$table"
  "${pin[@]}" "$program" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_min_time="$min_time" \
    --summary_out="$table" "$@"
  [ -f "$table" ] && tables+=("$table")
done

summary="$build/bench-summary.txt"
{
  echo "Keplo benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | sed 's/.*: //')"
  echo "instructions the fast paths use: $(grep -m1 '^flags' /proc/cpuinfo 2>/dev/null |
    grep -o -w -E 'sse4_2|pclmulqdq|vpclmulqdq|sha_ni|avx2|avx512vl' | tr '\n' ' ')"
  echo "$repetitions interleaved repetitions of ${min_time}s, median of each; pinned to processor: $cpu"
  echo "Our cmCTS and cmCBC stand beside the peers' CBC; ratio = ours / the fastest peer's."
  echo "Database: ratio = the yardstick's time / ours (goal: load >= 0.77, save >= 0.83)."
  echo
  first=1
  for table in "${tables[@]}"; do
    if [ $first -eq 1 ]; then cat "$table"; first=0; else tail -n +2 "$table"; fi
  done
  echo
  echo "Below 1.00:"
  for table in "${tables[@]}"; do
    awk -F' [|] ' 'NR > 1 && $5 != "—" && $5 + 0 < 1' "$table"
  done
} >"$summary"
echo
cat "$summary"

baseline=${BENCH_BASELINE:-$here/bench/baseline.txt}
if [ -f "$baseline" ]; then
  echo
  echo "Against the baseline: $(head -n 1 "$baseline")"
  # Rows are "class | road | Keplo MiB/s | fastest peer | ratio", joined on class and road.
  awk -F' [|] ' '
    # The summary marks a missing peer with a dash of three bytes; awk pads by bytes.
    function trim(s) { gsub(/^ +| +$/, "", s); gsub(/—/, "-", s); return s }
    function change(now, then) {
      return (then + 0 > 0 && now + 0 > 0) ? sprintf("%+.1f%%", 100 * (now / then - 1)) : "-"
    }
    function row(a, b, c, d, e, f) {
      printf "%-20s | %-14s | %5s | %5s | %7s | %7s\n", a, b, c, d, e, f
    }
    FNR == 1 { file++ }
    NF != 5 || trim($1) == "class" { next }
    {
      key = trim($1) SUBSEP trim($2)
      ours[file, key] = trim($3); ratio[file, key] = trim($5)
      if (file == 2) order[++rows] = key
    }
    END {
      row("class", "road", "now", "then", "ratio", "MiB/s")
      for (i = 1; i <= rows; i++) {
        key = order[i]; split(key, part, SUBSEP)
        if (!((1, key) in ours)) { row(part[1], part[2], ratio[2, key], "new", "-", "-"); continue }
        row(part[1], part[2], ratio[2, key], ratio[1, key], change(ratio[2, key], ratio[1, key]),
            change(ours[2, key], ours[1, key]))
      }
      for (k in ours) {
        split(k, part, SUBSEP)
        if (part[1] == 1 && !((2, part[2] SUBSEP part[3]) in ours))
          row(part[2], part[3], "gone", ratio[k], "-", "-")
      }
    }' "$baseline" "$summary" | tee "$build/bench-change.txt"
fi
