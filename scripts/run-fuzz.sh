#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan and UBSan) in build-fuzz/ and runs
# each one for $FUZZ_SECONDS seconds (default 60). Fails when any target finds a crash;
# the input that caused it is kept in build-fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEPLO_BUILD_FUZZ=ON -DKEPLO_BUILD_TESTS=OFF -DKEPLO_BUILD_UI=OFF
cmake --build "$build" -j "${FUZZ_JOBS:-4}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
found=0
for source in fuzz/*Fuzz.cpp; do
  [ -e "$source" ] || continue
  found=1
  name=$(basename "$source" .cpp)
  target="$build/fuzz/$name"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  # The working corpus grows from run to run; the checked-in seeds start it off.
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}"; then
    echo "== $name FAILED: the input is in $artifacts/"
    status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi
exit $status
