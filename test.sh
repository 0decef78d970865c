#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then runs each fuzz target
# for a short, fixed time.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
JOBS=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build-test -G Ninja -DGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$JOBS"
ctest --test-dir build-test -j "$JOBS" --output-on-failure --timeout 300
# ThreadSanitizer over the threaded suites (their names end in "Threads").
TSAN_TARGETS=(test_platform test_bgmlink)
[ -d tests/sound ] && TSAN_TARGETS+=(test_sound)
cmake -S . -B build-tsan -G Ninja -DGAME_TSAN=ON -DGAME_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan -j "$JOBS" --target "${TSAN_TARGETS[@]}"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir build-tsan -j "$JOBS" -R 'Threads\.' --output-on-failure --timeout 300
if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  bash fuzz/run.sh
fi
