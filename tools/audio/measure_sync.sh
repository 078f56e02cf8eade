#!/bin/sh
# Plays one pass of the show in the window on a virtual display into a sound sink of its own
# (a PulseAudio null sink), records what the sink played, and compares it with the headless
# run's WAV (compare_sound.py).
#   measure_sync.sh [LOOPS] [--desktop] [--two-cores] [--song NAME] [--check MS] [OPTION...]
# LOOPS: busy loops to run beside it (default 2). --desktop: the sound server runs as a
# desktop's does with its default settings (not ahead of the programs, shared memory on)
# rather than as the computer's own real-time sound system. --two-cores: the show may use
# processors 0 and 1 only, and the busy loops all run on processor 0. --song NAME: play that
# song through the sound card alone (yulora play) instead of the show in the window.
# --check MS: exit 1 unless every note was played whole and within MS of where the first one
# put it, and the sound card's clock dropped no silence from a rest (the --audio-log it
# writes, kept beside the recording). With the show, how far its pictures lie from their
# sound is printed too (picture_offset.py). The other options go to both runs (--speaker flat).
# Needs xvfb-run, pulseaudio, parec and NumPy (tools/install-deps.sh). YULORA and DISK name
# the program and its disk (default: build/yulora and build/disk).
set -eu
loops=2
case "${1:-}" in [0-9]*) loops=$1 && shift ;; esac
song="" check="" server="" pin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop) server=desktop && shift ;;
    --two-cores) pin="taskset -c 0,1" && shift ;;
    --song) song=$2 && shift 2 ;;
    --check) check=$2 && shift 2 ;;
    *) break ;;
  esac
done
yulora=${YULORA:-build/yulora}
disk=${DISK:-build/disk}
here=$(dirname "$0")
out=$(mktemp -d /tmp/yulora-sync.XXXXXX)
keys='1\r\r\rE'
. "$here/sound_system.sh"
trap stop_sound_system EXIT
trap 'exit 1' INT TERM
start_sound_server "$out" $server
start_stamped_recorder "$out/rec.f32" "$out/stamps"
start_busy_loops "$loops" ${pin:+0}
if [ -n "$song" ]; then
  SDL_AUDIODRIVER=pulseaudio $pin "$yulora" play --song "$song" --audio-log "$out/audio.log" "$@"
else
  SDL_AUDIODRIVER=pulseaudio $pin xvfb-run -a "$yulora" --disk "$disk" --keys "$keys" --scale 1 \
    --audio-log "$out/audio.log" "$@"
fi
stop_sound_system
trap - EXIT
if [ -n "$song" ]; then
  "$yulora" play --headless --song "$song" --wav "$out/ref.wav" "$@"
else
  "$yulora" --headless --disk "$disk" --keys "$keys" --wav "$out/ref.wav" \
    --sound-log "$out/ref.log" "$@"
fi
status=0
/usr/bin/python3 "$here/compare_sound.py" "$out/ref.wav" "$out/rec.f32" \
  ${check:+--check "$check"} || status=$?
# Each correction of the sound card's clock is a line of the log.
dropped=$(awk '/dropped/ { sub(/.*dropped /, ""); sub(/ ms.*/, ""); d += $0 } END { printf "%.1f", d }' \
  "$out/audio.log")
echo "silence dropped by the sound card's clock: $dropped ms"
[ -n "$song" ] || /usr/bin/python3 "$here/picture_offset.py" "$out/ref.wav" "$out/ref.log" \
  "$out/rec.f32" "$out/stamps" "$out/audio.log" || true
[ -z "$check" ] || [ "$dropped" = 0.0 ] || { echo "silence was dropped from a rest" >&2 && status=1; }
echo "files in $out"
exit "$status"
