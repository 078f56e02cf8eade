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
# A sound server of its own, whatever the user's session has.
unset PULSE_SERVER PULSE_SINK PULSE_SOURCE
export XDG_RUNTIME_DIR="$out/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
keys='1\r\r\rE'
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
trap 'exit 1' INT TERM

# The sound server and the recorder stand for the computer's own sound system, which runs
# ahead of the programs: where the system allows, they run first, so that a busy computer
# measures the program rather than the measuring.
first=""
chrt -r 5 true 2>/dev/null && first="chrt -r 5"
$first pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=rec rate=48000" \
  >"$out/pulseaudio.log" 2>&1 &
server=$!
pids="$pids $server"
tries=0
until pactl info >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "the sound server did not start: $out/pulseaudio.log" >&2 && exit 1; }
  sleep 0.2
done
# The server runs only its output thread first; its main thread, which takes the program's
# sound off the socket, goes first too.
[ -z "$first" ] || chrt -a -r -p 5 "$server" >/dev/null 2>&1 || true
$first parec -d rec.monitor --format=float32le --rate=48000 --channels=1 --raw >"$out/rec.f32" &
pids="$pids $!"
i=0
while [ "$i" -lt "$loops" ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
if [ -n "$song" ]; then
  SDL_AUDIODRIVER=pulseaudio "$yulora" play --song "$song" "$@"
else
  SDL_AUDIODRIVER=pulseaudio xvfb-run -a "$yulora" --disk "$disk" --keys "$keys" --scale 1 "$@"
fi
cleanup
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
