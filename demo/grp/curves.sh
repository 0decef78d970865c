#!/bin/sh
# Writes a tone curve (".amp") or the 8-bit desktop palette ("236.act") of
# the demo game, byte by byte, in the layout the game reads:
#   256 bytes   one curve for every channel
#   768 bytes   red, green and blue curves
#   1280 bytes  a master curve, then red, green and blue curves whose values
#               the master maps again, then an unused curve
#   236.act     256 R, G, B triplets
#
#   curves.sh NAME OUT
set -e
name=$1 out=$2
[ -n "$out" ] || { echo "usage: curves.sh NAME OUT" >&2; exit 2; }
# awk prints the bytes; in the C locale "%c" is one byte for 0..255.
bytes() { LC_ALL=C awk "function c(v) { v = int(v); if (v < 0) v = 0; if (v > 255) v = 255; printf \"%c\", v }
  BEGIN { $1 }" > "$out"; }
case $name in
  evening.amp) bytes 'for (i = 0; i < 256; i++) c(i * 1.08 + 14); for (i = 0; i < 256; i++) c(i * 0.9 + 4);
                      for (i = 0; i < 256; i++) c(i * 0.68)' ;;
  night.amp)   bytes 'for (i = 0; i < 256; i++) c(i * 0.5); for (i = 0; i < 256; i++) c(i * 0.6 + 4);
                      for (i = 0; i < 256; i++) c(i * 0.82 + 22)' ;;
  b01200.amp)  bytes 'for (i = 0; i < 256; i++) c(i * 0.8 + 10); for (i = 0; i < 256; i++) c(i * 0.66 + 6);
                      for (i = 0; i < 256; i++) c(i * 0.55 + 10)' ;;
  tb011.amp)   bytes 'for (i = 0; i < 256; i++) c(i * 1.02 + 20); for (i = 0; i < 256; i++) c(i * 0.84 + 8);
                      for (i = 0; i < 256; i++) c(i * 0.6 + 4)' ;;
  sepia.amp)   bytes 'for (i = 0; i < 256; i++) c(16 + i * 0.9);
                      for (i = 0; i < 256; i++) c(i * 1.06 + 18); for (i = 0; i < 256; i++) c(i * 0.94 + 6);
                      for (i = 0; i < 256; i++) c(i * 0.72); for (i = 0; i < 256; i++) c(i)' ;;
  nega.amp)    bytes 'for (i = 0; i < 256; i++) c(255 - i)' ;;
  236.act)     bytes 'for (r = 0; r < 6; r++) for (g = 0; g < 6; g++) for (b = 0; b < 6; b++) { c(51 * r); c(51 * g); c(51 * b) }
                      for (i = 1; i <= 20; i++) { c(i * 12); c(i * 12); c(i * 12) }
                      for (i = 0; i < 20; i++) { c(0); c(0); c(0) }' ;;
  *) echo "curves.sh: no recipe for $name" >&2; exit 1 ;;
esac
