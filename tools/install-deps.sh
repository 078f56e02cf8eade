#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs; quiet when all is there.
# usage: tools/install-deps.sh [program|web|all]
#   program: what building and running the program takes (`make run`, `make program`)
#   web: that and Emscripten, for the program in the browser (`make web`)
#   all (the default): also the tests, the fuzz build and the package
set -euo pipefail
# python3 draws the pictures at build time; libcsv reads the recipient lists of `yulora greetings`;
# GMime composes their mails and libcurl sends them; zopfli compresses what a web page holds.
# binaryen's wasm-dis shows the page's program to the build, which finds what waits in it;
# terser minifies the page's own script.
# The tests run the greetings' cluster job on a Slurm of their own (slurm-wlm, munge) and the
# README's GNU parallel line (parallel).
program=(cmake ninja-build g++ make lld pkg-config ccache python3 libcli11-dev
  libsdl2-dev libpng-dev zlib1g-dev libcairo2-dev libcups2-dev libnotify-dev libcsv-dev nettle-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libcurl4-openssl-dev libgmime-3.0-dev
  libzopfli-dev)
web=(emscripten node-acorn binaryen terser)
rest=(libgtest-dev xvfb xauth sox cups cups-daemon poppler-utils python3 python3-numpy chromium ffmpeg pulseaudio pulseaudio-utils
  firefox-esr python3-websocket
  desktop-file-utils appstream lintian dpkg-dev file man-db
  dbus-daemon python3-dbus python3-gi python3-aiosmtpd openssl
  clang-14 libclang-rt-14-dev
  slurm-wlm munge parallel)
case "${1:-all}" in
  program) packages=("${program[@]}") ;;
  web) packages=("${program[@]}" "${web[@]}") ;;
  all) packages=("${program[@]}" "${web[@]}" "${rest[@]}") ;;
  *) echo "usage: $0 [program|web|all]" >&2; exit 2 ;;
esac
# Each name once (a group may list one another group lists too), and the count said is the
# count of the names said.
missing=()
declare -A seen=()
for p in "${packages[@]}"; do
  [ -z "${seen[$p]:-}" ] || continue
  seen[$p]=1
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "missing ${#missing[@]} Debian packages: ${missing[*]}"
echo "apt-get: reading the package lists (needs the network)..."
$sudo apt-get update -qq
total=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
echo "apt-get: downloading and installing $total packages with their dependencies..."
# One line, rewritten in place on a terminal: what apt-get is at, and how far.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}" 2>&1 | tee "$log" |
  awk -v total="$total" -v tty="$([ -t 1 ] && echo 1 || echo 0)" '
    /^Get:/ { got++; what = sprintf("downloaded %d of %d", got, total) }
    /^Unpacking / { unpacked++; what = sprintf("unpacked %d of %d: %s", unpacked, total, $2) }
    /^Setting up / { set++; what = sprintf("set up %d of %d: %s", set, total, $3) }
    what != "" && tty { printf "\r\033[K  %s", what; fflush() }
    END { if (tty) printf "\r\033[K"; fflush() }'; then
  tail -30 "$log"
  echo "apt-get failed; see its output above"
  exit 1
fi
echo "installed ${#missing[@]} packages (with dependencies, $total)"
