#!/usr/bin/env bash
# Writes the linker options that make a program keep every platform
# routine the given shared libraries take from it: one -Wl,--undefined per
# undefined PLT_ symbol. Usage: bgmlink_keep.sh OUT LIB...
set -euo pipefail
out=$1
shift
tmp=$(mktemp)
for lib in "$@"; do
  [ -f "$lib" ] && nm -D --undefined-only "$lib" | awk '{print $2}' | grep 'PLT_' || true
done | sort -u | sed 's/^/-Wl,--undefined=/' >"$tmp"
if ! cmp -s "$tmp" "$out"; then mv "$tmp" "$out"; else rm -f "$tmp"; fi
