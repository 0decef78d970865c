#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
DATA=build/demo/data
[ -d "$DATA" ] || { echo "the demo data was not built" >&2; exit 1; }
cd "$DATA"
exec ../../game "$@"
