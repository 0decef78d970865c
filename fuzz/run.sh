#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a short,
# fixed time. Saved crash inputs (fuzz/regressions/<target>/) are replayed
# first; a new crash is kept there as a regression case and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECS=${FUZZ_SECONDS:-15}
shopt -s nullglob
srcs=(fuzz/*.cpp)
[ ${#srcs[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGAME_FUZZ=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
failed=0
for src in "${srcs[@]}"; do
  name=$(basename "$src" .cpp)
  # Absolute paths: a target may change its working folder while it runs.
  bin=$ROOT/build-fuzz/fuzz_$name
  reg=$ROOT/fuzz/regressions/$name
  corpus=$ROOT/build-fuzz/corpus/$name
  mkdir -p "$reg" "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds+=("$ROOT/fuzz/seeds/$name")
  cases=("$reg"/*)
  if [ ${#cases[@]} -gt 0 ]; then
    "$bin" -runs=0 "${cases[@]}" >/dev/null 2>&1 || { echo "fuzz $name: regression case fails"; failed=1; continue; }
  fi
  if "$bin" -max_total_time="$SECS" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$reg/" \
      "$corpus" "${seeds[@]}" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz $name: ok ($SECS s)"
  else
    echo "fuzz $name: FAILED, input kept in $reg"; tail -n 30 "build-fuzz/$name.log"; failed=1
  fi
done
exit $failed
