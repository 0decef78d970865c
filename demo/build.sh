#!/usr/bin/env bash
# Makes the demo game's data folder from the sources in demo/: every file of
# demo/manifest.tsv that is missing or out of date, with the content tools
# of a build folder and ImageMagick, sox and FFmpeg.
#
#   demo/build.sh BUILD OUT
#
# BUILD holds the tools (sdtasm, mkpak, mkbmp, mkani, mkmov) and the fonts
# (fnt/); OUT becomes the data folder; the unpacked members of the pak
# archives and the records of what was made stay in OUT/../work. A file is
# out of date when its recipe, its manifest line or a tool it is made with
# has changed since it was made. Every file is written under a temporary
# name and renamed; nothing that the manifest does not name is touched in
# OUT, so saves, "Sys.sav" and err/debug.txt survive (save a file this
# script made for an older manifest, which goes once the manifest drops
# it). The same sources give the same bytes on every run and in every
# folder. DEMO_JOBS (default 4)
# files are made at a time. Without ImageMagick, sox or FFmpeg the files that
# need them are left out and the missing program is named.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: demo/build.sh BUILD OUT" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(dirname "$out")/work
jobs=${DEMO_JOBS:-4}
manifest=$here/manifest.tsv
export LC_ALL=C

for t in sdtasm mkpak mkbmp mkani mkmov; do
  [ -x "$build/$t" ] || { echo "demo: $build/$t is missing (build the tools first)" >&2; exit 1; }
done
export MKBMP=$build/mkbmp MKMOV=$build/mkmov

# What each program is, for the records: a new version remakes its files.
have() { command -v "$1" >/dev/null 2>&1; }
missing=()
have convert || missing+=("ImageMagick (convert)")
have sox || missing+=("sox")
have ffmpeg || missing+=("FFmpeg (ffmpeg)")
[ ${#missing[@]} -eq 0 ] || echo "demo: missing ${missing[*]}: the files that need it are not made (scripts/deps.sh installs it)" >&2
hash_of() { sha1sum "$@" | cut -c1-40 | tr -d '\n'; }
# (awk reads the whole output: a reader that stops early could fail the
# program on a broken pipe.)
version() { { "$@" 2>&1 || true; } | awk 'NR == 1'; }
v_magick=$(have convert && version convert -version || echo none)
v_sox=$(have sox && version sox --version || echo none)
v_ffmpeg=$(have ffmpeg && version ffmpeg -version || echo none)
h_draw=$(hash_of "$here/grp/draw.sh") h_curves=$(hash_of "$here/grp/curves.sh")
h_sound=$(hash_of "$here/snd/sound.sh") h_movie=$(hash_of "$here/mov/movie.sh")
h_mkbmp=$(hash_of "$build/mkbmp") h_mkani=$(hash_of "$build/mkani") h_mkmov=$(hash_of "$build/mkmov")
h_sdtasm=$(hash_of "$build/sdtasm") h_mkpak=$(hash_of "$build/mkpak")

# The folder an archive's members are made in, and back.
member_dir() { local stem=${1##*/}; echo "$work/${stem%.pak}"; }

# What a line's file needs; empty when it can be made here.
lacks() {
  case $2 in
    bmp | apc) have convert || echo ImageMagick ;;
    wav | ueb) have sox || echo sox ;;
    track) { have sox && have ffmpeg; } || echo "sox and FFmpeg" ;;
    avi) have ffmpeg || echo FFmpeg ;;
    fd) [ -f "$build/fnt/${1##*/}" ] || echo "the fonts (fonts-ipafont)" ;;
  esac
}

# The record of a line: it changes whenever the file would come out different.
key_of() { # path kind format
  local path=$1 kind=$2 format=$3 name=${1##*[/:]}
  printf '%s\t%s\t%s\n' "$path" "$kind" "$format"
  case $kind in
    bmp) echo "$h_draw $h_mkbmp $v_magick" ;;
    amp | act) echo "$h_curves" ;;
    ani) echo "$h_mkani $(hash_of "$here/idle/${name%.ani}.txt")" ;;
    wav | ueb) echo "$h_sound $v_sox" ;;
    track) echo "$h_sound $v_sox $v_ffmpeg" ;;
    avi) echo "$h_movie $v_ffmpeg" ;;
    apc) echo "$h_movie $h_mkbmp $h_mkmov $v_magick" ;;
    sdt) echo "$h_sdtasm $(hash_of "$here/sdt/${name%.sdt}.txt")" ;;
    fd) hash_of "$build/fnt/$name" ;;
    html) hash_of "$here/help/$name" ;;
    tsv) hash_of "$here/snd/$name" ;;
    folder) ;;
  esac
}

# Makes one file at dest (a temporary name beside it first).
make_file() { # path kind format dest
  local path=$1 kind=$2 dest=$4 name=${1##*[/:]}
  local -a f
  read -r -a f <<<"$3"
  local part=$dest.part
  mkdir -p "$(dirname "$dest")"
  case $kind in
    bmp)
      local bits=${f[0]%a} w=${f[1]%x*} h=${f[1]#*x} alpha=()
      [ "${f[0]}" = 8a ] && alpha=(--alpha-plane)
      local raw=$work/tmp/$name.rgba
      sh "$here/grp/draw.sh" "${name%.bmp}" "$w" "$h" "$raw"
      "$build/mkbmp" "$part" --from-rgba "$raw" --width "$w" --height "$h" --bits "$bits" "${alpha[@]}"
      rm -f "$raw"
      ;;
    amp | act) sh "$here/grp/curves.sh" "$name" "$part" ;;
    ani) "$build/mkani" "$here/idle/${name%.ani}.txt" "$part" ;;
    wav | ueb | track) sh "$here/snd/sound.sh" "${name%.*}" "${f[@]}" "$part" ;;
    avi) sh "$here/mov/movie.sh" "${name%.*}" "${f[@]}" "$part" ;;
    apc) sh "$here/mov/movie.sh" "${name%.*}" apc "${f[@]:1}" "$part" ;;
    sdt) "$build/sdtasm" "$here/sdt/${name%.sdt}.txt" "$part" ;;
    fd) cp "$build/fnt/$name" "$part" ;;
    html) cp "$here/help/$name" "$part" ;;
    tsv) cp "$here/snd/$name" "$part" ;;
    folder) mkdir -p "$dest"; return 0 ;;
    *) echo "demo: $path: unknown kind $kind" >&2; return 1 ;;
  esac
  mv -f "$part" "$dest"
}

mkdir -p "$work/keys" "$work/tmp"
rm -rf "$work/made" "$work/failed"
mkdir -p "$work/made" "$work/failed"
record() { echo "$work/keys/$(echo "$1" | tr '/:' '__')"; }

# One line: skip it when its file is there and its record matches.
run_line() { # path kind format
  local path=$1 kind=$2 format=$3 dest
  case $path in
    *.pak:*) dest=$(member_dir "${path%%:*}")/${path#*:} ;;
    *) dest=$out/$path ;;
  esac
  local rec key
  rec=$(record "$path")
  key=$(key_of "$path" "$kind" "$format")
  if [ -e "$dest" ] && [ -f "$rec" ] && [ "$(cat "$rec")" = "$key" ]; then return 0; fi
  rm -f "$rec"
  if make_file "$path" "$kind" "$format" "$dest"; then
    printf '%s' "$key" >"$rec"
    : >"$work/made/$(echo "$path" | tr '/:' '__')"
  else
    echo "demo: could not make $path" >&2
    : >"$work/failed/$(echo "$path" | tr '/:' '__')"
  fi
}

# The lines, the long movies first so that they run beside everything else.
lines=()
while IFS=$'\t' read -r path kind format feature run; do
  case $path in '#'* | '') continue ;; esac
  lines+=("$path"$'\t'"$kind"$'\t'"$format")
done < <(grep -v '^#' "$manifest" | awk -F'\t' '{ print ($2 == "avi" || $2 == "apc" ? 0 : 1) "\t" $0 }' |
  sort -s -t$'\t' -k1,1 | cut -f2-)

skipped_paks=()
total=0
for line in "${lines[@]}"; do
  IFS=$'\t' read -r path kind format <<<"$line"
  total=$((total + 1))
  why=$(lacks "$path" "$kind")
  if [ -n "$why" ]; then
    case $path in *.pak:*) skipped_paks+=("${path%%:*}") ;; esac
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_line "$path" "$kind" "$format" &
done
wait

# A file an older manifest named, and this script made, goes with its
# record once the manifest no longer names it (the folder holds exactly the
# manifest's files). Its path is the first field of its record; a path out
# of the data folder is left alone.
declare -A current=()
for line in "${lines[@]}"; do current[$(record "${line%%$'\t'*}")]=1; done
for pak in $(printf '%s\n' "${lines[@]}" | cut -f1 | grep '\.pak:' | sed 's/:.*//' | sort -u); do
  current[$(record "$pak")]=1
done
for rec in "$work/keys"/*; do
  [ -f "$rec" ] && [ -z "${current[$rec]:-}" ] || continue
  first=$(head -n 1 "$rec")
  old=${first%%$'\t'*}
  [ "$old" != "$first" ] || old=  # an archive's record: no path
  case $old in
    '' | /* | *..*) ;;
    *.pak:*) rm -f "$(member_dir "${old%%:*}")/${old#*:}" ;;
    *) rm -f "$out/$old" ;;
  esac
  rm -f "$rec"
done
unset current

# The archives: packed again when a member's bytes or the member set changed.
paks=$(printf '%s\n' "${lines[@]}" | cut -f1 | grep '\.pak:' | sed 's/:.*//' | sort -u)
for pak in $paks; do
  skip=0
  for p in "${skipped_paks[@]}"; do [ "$p" = "$pak" ] && skip=1; done
  [ $skip = 0 ] || continue
  dir=$(member_dir "$pak")
  members=$(printf '%s\n' "${lines[@]}" | cut -f1 | grep -F "$pak:" | sed 's/^[^:]*://' | sort)
  # Files left in the members' folder by an older manifest are not packed.
  # (No "grep -q" in a pipe here: with pipefail its early exit can fail the
  # writer of the pipe.)
  declare -A wanted=()
  for m in $members; do wanted[$m]=1; done
  for f in "$dir"/*; do
    [ -e "$f" ] || continue
    [ -n "${wanted[${f##*/}]:-}" ] || rm -f "$f"
  done
  unset wanted
  # The archive's record is its members' bytes: a member made again the same
  # leaves it as it is.
  key="$h_mkpak $(cd "$dir" && sha1sum $members | hash_of -)"
  rec=$(record "$pak")
  total=$((total + 1))
  if [ -e "$out/$pak" ] && [ -f "$rec" ] && [ "$(cat "$rec")" = "$key" ]; then continue; fi
  mkdir -p "$(dirname "$out/$pak")"
  if "$build/mkpak" "$dir" "$out/$pak.part" >/dev/null && mv -f "$out/$pak.part" "$out/$pak"; then
    printf '%s' "$key" >"$rec"
    : >"$work/made/$(echo "$pak" | tr '/:' '__')"
  else
    rm -f "$out/$pak.part"
    echo "demo: could not pack $pak" >&2
    : >"$work/failed/$(echo "$pak" | tr '/:' '__')"
  fi
done

made=$(find "$work/made" -type f | wc -l)
failed=$(find "$work/failed" -type f | wc -l)
echo "demo: made $made of $total files in $out"
[ "$failed" -eq 0 ] || { echo "demo: $failed files failed" >&2; exit 1; }
