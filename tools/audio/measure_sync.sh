#!/bin/sh
# Plays one pass of the show in the window on a virtual display into a real-time sound sink
# (a PulseAudio null sink), records what the sink played, and compares it with the headless
# run's WAV (compare_sound.py).
#   measure_sync.sh [LOOPS] [--song NAME] [--check MS] [OPTION...]
# LOOPS: busy loops to run beside it (default 2). --song NAME: play that song through the
# sound card alone (yulora play) instead of the show in the window. --check MS: exit 1 unless
# every note was played whole and within MS of where the first one put it. The other options
# go to both runs (--speaker flat).
# Needs xvfb-run, pulseaudio, parec and NumPy (tools/install-deps.sh). YULORA and DISK name
# the program and its disk (default: build/yulora and build/disk).
set -eu
loops=2
case "${1:-}" in [0-9]*) loops=$1 && shift ;; esac
song="" check=""
while [ $# -gt 0 ]; do
  case "$1" in
    --song) song=$2 && shift 2 ;;
    --check) check=$2 && shift 2 ;;
    *) break ;;
  esac
done
yulora=${YULORA:-build/yulora}
disk=${DISK:-build/disk}
out=$(mktemp -d /tmp/yulora-sync.XXXXXX)
keys='1\r\r\rE'
. "$(dirname "$0")/sound_system.sh"
trap stop_sound_system EXIT
trap 'exit 1' INT TERM
start_sound_server "$out"
start_recorder "$out/rec.f32"
start_busy_loops "$loops"
if [ -n "$song" ]; then
  SDL_AUDIODRIVER=pulseaudio "$yulora" play --song "$song" "$@"
else
  SDL_AUDIODRIVER=pulseaudio xvfb-run -a "$yulora" --disk "$disk" --keys "$keys" --scale 1 "$@"
fi
stop_sound_system
trap - EXIT
if [ -n "$song" ]; then
  "$yulora" play --headless --song "$song" --wav "$out/ref.wav" "$@"
else
  "$yulora" --headless --disk "$disk" --keys "$keys" --wav "$out/ref.wav" "$@"
fi
status=0
/usr/bin/python3 "$(dirname "$0")/compare_sound.py" "$out/ref.wav" "$out/rec.f32" \
  ${check:+--check "$check"} || status=$?
echo "files in $out"
exit "$status"
