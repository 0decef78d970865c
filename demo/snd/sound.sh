#!/bin/sh
# Makes one sound of the demo game: an effect, a stream or a CD-audio track.
# Every sound opens with a held note of its own pitch (the manifest lists
# it), so that a test can tell which file plays; then comes a short phrase
# on that note, or, for the looping storm, wind noise.
#
#   sound.sh NAME ENCODING RATE CHANNELS SECONDS PITCH OUT
#
# ENCODING: pcm16, pcm8 (unsigned), msadpcm, imaadpcm (RIFF WAVE by sox),
# or ogg, flac, mp3, wav (a track: 16-bit PCM from sox, encoded by ffmpeg).
# sox runs with -R and ffmpeg with its bit-exact flags and no metadata, so
# the bytes are the same on every run.
set -e
name=$1 enc=$2 rate=$3 ch=$4 secs=$5 hz=${6%Hz} out=$7
[ -n "$out" ] || { echo "usage: sound.sh NAME ENCODING RATE CHANNELS SECONDS PITCH OUT" >&2; exit 2; }
tmp=$out.part.wav
trap 'rm -f "$tmp"' EXIT

# The held note takes the first second (half of a one-second effect); the
# phrase fills the rest with notes of half a second on the chord of PITCH.
held=1
[ "$secs" -le 1 ] && held=0.5
set -- synth "$held" sine "$hz" vol 0.5 fade 0.01 "$held" 0.02
if [ "$name" = se_005 ]; then
  # The storm of the looping slot: wind noise after the note.
  set -- "$@" : synth "$(awk "BEGIN { print $secs - $held }")" brownnoise vol 0.4 fade 0.2 0 0.2
else
  rest=$(awk "BEGIN { print ($secs - $held) * 2 }")
  k=0
  while [ "$k" -lt "$rest" ]; do
    case $((k % 6)) in 0) f=1.25 ;; 1) f=1.5 ;; 2) f=2 ;; 3) f=1.5 ;; 4) f=1.25 ;; *) f=1 ;; esac
    set -- "$@" : synth 0.5 sine "$(awk "BEGIN { printf \"%.2f\", $hz * $f }")" vol 0.4 fade 0.02 0.5 0.05
    k=$((k + 1))
  done
fi

case $enc in
  pcm16) sox -R -D -n -r "$rate" -c "$ch" -b 16 -e signed-integer -t wav "$tmp" "$@" ;;
  pcm8) sox -R -D -n -r "$rate" -c "$ch" -b 8 -e unsigned-integer -t wav "$tmp" "$@" ;;
  msadpcm) sox -R -D -n -r "$rate" -c "$ch" -e ms-adpcm -t wav "$tmp" "$@" ;;
  imaadpcm) sox -R -D -n -r "$rate" -c "$ch" -e ima-adpcm -t wav "$tmp" "$@" ;;
  wav | ogg | flac | mp3)
    sox -R -D -n -r "$rate" -c "$ch" -b 16 -e signed-integer -t wav "$tmp" "$@"
    case $enc in
      wav) ;;
      *)
        case $enc in
          ogg) codec="-c:a libvorbis -q:a 3" ;;
          flac) codec="-c:a flac" ;;
          mp3) codec="-c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0" ;;
        esac
        # shellcheck disable=SC2086
        ffmpeg -nostdin -hide_banner -loglevel error -y -i "$tmp" -map_metadata -1 -fflags +bitexact \
          -flags:a +bitexact $codec -f "$enc" "$out.part.$enc"
        mv "$out.part.$enc" "$tmp"
        ;;
    esac
    ;;
  *) echo "sound.sh: unknown encoding $enc" >&2; exit 1 ;;
esac
mv "$tmp" "$out"
