#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when all is there.
set -euo pipefail
packages=(cmake ninja-build g++ make lld pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libcli11-dev xvfb xauth sox ccache
  libcairo2-dev libcups2-dev cups cups-daemon poppler-utils
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  emscripten node-acorn python3 python3-numpy chromium ffmpeg pulseaudio pulseaudio-utils
  desktop-file-utils appstream lintian dpkg-dev file man-db
  clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
