#!/bin/sh
# Draws the demo's pictures into the folder given (640x480, 24-bit BMP).
# They are made at build time from these lines and never stored.
set -e
out=$1
mkdir -p "$out"
bmp() { name=$1; shift; convert "$@" -type TrueColor -compress None "BMP3:$out/$name"; }
bmp b01001.bmp -size 640x480 gradient:'#0b1430-#51607e' \
  -fill '#e8eef8' -draw 'circle 520,90 545,90' -fill '#1b2438' -draw 'rectangle 0,380 640,480'
bmp b02001.bmp -size 640x480 gradient:'#2a3a5a-#dfe6f0' \
  -fill '#f4f7fb' -draw 'rectangle 0,360 640,480' -fill '#3b4a3a' \
  -draw 'polygon 60,360 110,220 160,360' -draw 'polygon 420,360 480,200 540,360'
bmp title.bmp -size 640x480 gradient:'#101826-#6a7894' -fill '#ffffff' -draw 'circle 320,200 330,200'
