#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need,
# asking apt only for what is missing.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libflac-dev libvorbis-dev libmpg123-dev libsamplerate0-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-wqy-microhei
  libhwy-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev zlib1g-dev
  ffmpeg imagemagick xvfb x11-utils
  sox flac vorbis-tools lame mpg123
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
