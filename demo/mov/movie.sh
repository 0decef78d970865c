#!/bin/sh
# Makes one movie of the demo game.
#
#   movie.sh NAME CODEC WIDTHxHEIGHT FPS SECONDS OUT      an AVI (cinepak, msvideo1)
#   movie.sh NAME apc WIDTHxHEIGHT FPS FRAMES OUT         a palette-and-index movie
#
# The AVIs are drawn by FFmpeg's own sources and filters, without a sound
# track, with its bit-exact flags and no metadata: Cinepak movies in grey,
# Microsoft Video 1 movies in colour. The palette-and-index
# movie is drawn frame by frame with ImageMagick, each frame made an 8-bit
# picture by mkbmp, and joined by mkmov ($MKBMP and $MKMOV name the tools).
set -e
name=$1 codec=$2 size=$3 fps=$4 count=$5 out=$6
[ -n "$out" ] || { echo "usage: movie.sh NAME CODEC WIDTHxHEIGHT FPS SECONDS|FRAMES OUT" >&2; exit 2; }
w=${size%x*} h=${size#*x}
font=/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
part=$out.part

if [ "$codec" = apc ]; then
  dir=$out.frames
  rm -rf "$dir"
  mkdir -p "$dir"
  trap 'rm -rf "$dir" "$part"' EXIT
  # A snowflake of six strokes grows out of the dark, then a ring of light.
  k=0
  set --
  while [ "$k" -lt "$count" ]; do
    r=$((4 + k * 3)) g=$((40 + k * 7))
    [ "$g" -gt 255 ] && g=255
    cx=$((w / 2)) cy=$((h / 2))
    convert -size "${w}x$h" xc:black -stroke "rgb($g,$g,255)" -strokewidth 3 \
      -draw "line $((cx - r)),$cy $((cx + r)),$cy" \
      -draw "line $((cx - r / 2)),$((cy - r * 7 / 8)) $((cx + r / 2)),$((cy + r * 7 / 8))" \
      -draw "line $((cx - r / 2)),$((cy + r * 7 / 8)) $((cx + r / 2)),$((cy - r * 7 / 8))" \
      -stroke none -fill "rgb($((g / 2)),$((g / 2)),$((g * 3 / 4)))" \
      -draw "circle $cx,$((cy + 80)) $((cx + k)),$((cy + 80))" \
      +dither -colors 64 -depth 8 "rgba:$dir/f.rgba"
    f=$dir/$(printf 'f%03d.bmp' "$k")
    "$MKBMP" "$f" --from-rgba "$dir/f.rgba" --width "$w" --height "$h" --bits 8
    set -- "$@" "$f"
    k=$((k + 1))
  done
  "$MKMOV" "$part" --rate "$fps" "$@" >/dev/null
  mv "$part" "$out"
  exit 0
fi

case $name in
  Title*)
    # Night over the lighthouse: its beam sweeps, the title fades in.
    src="color=c=0x0c1426:s=${size}:r=$fps:d=$count"
    vf="drawbox=x=0:y=ih*3/4:w=iw:h=ih/4:color=0x10182a:t=fill,
drawbox=x=iw/5:y=ih/4:w=iw/20:h=ih/2:color=0xd8d8d0:t=fill,
drawbox=x='iw/5+iw/40-(iw/2)*abs(sin(t))':y=ih/4-4:w='(iw/2)*abs(sin(t))':h=12:color=0xfff4c0@0.6:t=fill,
drawtext=fontfile=$font:text='嵐の灯台':fontsize=h/8:fontcolor=0xf4f0e0:x=w/2:y=h/5:alpha='min(1,t/2)'"
    ;;
  *)
    # The opening: waves roll under the storm, a light blinks far away.
    src="color=c=0x101828:s=${size}:r=$fps:d=$count"
    vf="drawbox=x=0:y=ih/2:w=iw:h=ih/2:color=0x081020:t=fill,
drawbox=x='mod(t*iw/4,iw)':y='ih/2+ih/8':w=iw/3:h=4:color=0x5a6a80:t=fill,
drawbox=x='mod(t*iw/3+iw/2,iw)':y='ih/2+ih/4':w=iw/4:h=4:color=0x5a6a80:t=fill,
drawbox=x='if(gt(sin(t*3),0),iw*4/5,-100)':y=ih/2-8:w=6:h=6:color=0xfff4a0:t=fill,
drawtext=fontfile=$font:text='一夜の物語':fontsize=h/10:fontcolor=0xe8eef8:x=w/10:y=h/6:alpha='min(1,t/3)'"
    ;;
esac
vf=$(printf '%s' "$vf" | tr -d '\n')
case $codec in
  msvideo1)
    trap 'rm -f "$part"' EXIT
    ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$src" -vf "$vf" -an -c:v msvideo1 \
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact -f avi "$part"
    ;;
  cinepak)
    # Cinepak's encoder is slow (a codebook search for every frame), so the
    # movie is grey (the lighter codebooks) and is encoded in pieces of whole
    # seconds side by side, each starting on a key frame, then joined
    # without encoding again. The pieces run at a lower priority, so that a
    # build or a test run beside them keeps its pace.
    pieces=$out.pieces
    rm -rf "$pieces"
    mkdir -p "$pieces"
    trap 'rm -rf "$pieces" "$part"' EXIT
    per=$(( (count + 4) / 5 )) k=0 from=0
    : >"$pieces/list"
    while [ "$from" -lt "$count" ]; do
      to=$((from + per))
      [ "$to" -gt "$count" ] && to=$count
      nice -n 10 ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$src" \
        -vf "$vf,trim=start_frame=$((from * fps)):end_frame=$((to * fps)),setpts=PTS-STARTPTS" -an \
        -c:v cinepak -max_extra_cb_iterations 0 -max_strips 1 -pix_fmt gray \
        -map_metadata -1 -fflags +bitexact -flags:v +bitexact -f avi "$pieces/$k.avi" &
      echo "file '$k.avi'" >>"$pieces/list"
      k=$((k + 1)) from=$to
    done
    wait
    for f in "$pieces"/*.avi; do [ -s "$f" ] || { echo "movie.sh: a piece of $name failed" >&2; exit 1; }; done
    ffmpeg -nostdin -hide_banner -loglevel error -y -f concat -safe 0 -i "$pieces/list" -c copy \
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact -f avi "$part"
    ;;
  *) echo "movie.sh: unknown codec $codec" >&2; exit 1 ;;
esac
mv "$part" "$out"
