#!/usr/bin/env bash
# Soak of the tests that touch real processes, windows, threads or the real
# clock: runs them ROUNDS times in a row (default 20) while the rest of the
# suite runs over and over beside them with every processor busy, and
# prints each failure with its output. Exits 1 when any run failed.
#   scripts/soak.sh [ROUNDS] [BUILD_DIR]     (BUILD_DIR defaults to build)
set -uo pipefail
ROUNDS=${1:-20}
BUILD=${2:-build}
[ -f "$BUILD/CTestTestfile.cmake" ] || { echo "soak: no test build in $BUILD" >&2; exit 2; }
JOBS=$(nproc)
# Programs and windows (the real game, Xvfb), the SDL back end, threads,
# forks and the real clock.
REAL='^(Game|GameOnX|GameScreenOnX|GameMenuOnX|DemoGame|SecondInstance|WindowClose|SdlWindowTest|SdlMenu|SdlMenuKeys|SdlMenuLoop|SdlShell|SdlInput|SdlDisplayTest|InstanceLock|AviTest|PltAviTest|Codecs/PltAviDecodeTest)\.|^Queue\.PostFromAnotherThread|^RegistryFile\.TwoWriters'
LOGS=$(mktemp -d)
trap 'kill "$LOAD" 2>/dev/null; wait "$LOAD" 2>/dev/null; rm -rf "$LOGS"' EXIT

# The rest of the suite, again and again, until the soak is over.
(
  child=
  trap '[ -n "$child" ] && kill "$child" 2>/dev/null; wait; exit 0' TERM
  n=0
  while :; do
    n=$((n + 1))
    ctest --test-dir "$BUILD" -j "$JOBS" -E "$REAL" --timeout 300 >"$LOGS/load-$n.log" 2>&1 &
    child=$!
    if ! wait "$child"; then
      echo "soak: the suite beside it failed (pass $n):"
      sed -n '/The following tests FAILED/,$p' "$LOGS/load-$n.log"
    fi
    rm -f "$LOGS/load-$n.log"
  done
) &
LOAD=$!

failed=0
for round in $(seq 1 "$ROUNDS"); do
  log="$LOGS/round-$round.log"
  if ctest --test-dir "$BUILD" -j 4 -R "$REAL" --timeout 300 --output-on-failure >"$log" 2>&1; then
    echo "soak: round $round/$ROUNDS passed ($(grep -c ' Passed ' "$log") tests)"
  else
    failed=$((failed + 1))
    echo "soak: round $round/$ROUNDS FAILED:"
    sed -n '/The following tests FAILED/,$p' "$log"
    grep -E -B2 -A25 '\*\*\*(Failed|Timeout|Exception)' "$log" | head -200
  fi
done
echo "soak: $failed of $ROUNDS rounds failed"
[ "$failed" -eq 0 ]
