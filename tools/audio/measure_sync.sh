#!/bin/sh
# Plays one pass of the show in the window on a virtual display into a real-time sound sink
# (a PulseAudio null sink), records what the sink played, and compares it with the headless
# run's WAV (compare_sound.py). Arguments: the number of busy loops to run beside it (default
# 2), then options for both runs (--speaker flat).
# Needs xvfb-run, pulseaudio, parec and NumPy (tools/install-deps.sh); run from the top of a
# built tree.
set -eu
loops=${1:-2}
[ $# -gt 0 ] && shift
out=$(mktemp -d /tmp/yulora-sync.XXXXXX)
export XDG_RUNTIME_DIR="$out/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
keys='1\r\r\rE'
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=rec rate=48000" \
  >"$out/pulseaudio.log" 2>&1 &
pids="$pids $!"
until pactl info >/dev/null 2>&1; do sleep 0.2; done
parec -d rec.monitor --format=float32le --rate=48000 --channels=1 --raw >"$out/rec.f32" &
pids="$pids $!"
i=0
while [ "$i" -lt "$loops" ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
SDL_AUDIODRIVER=pulseaudio xvfb-run -a build/yulora --disk build/disk --keys "$keys" --scale 1 "$@"
cleanup
build/yulora --headless --disk build/disk --keys "$keys" --wav "$out/ref.wav" "$@"
/usr/bin/python3 "$(dirname "$0")/compare_sound.py" "$out/ref.wav" "$out/rec.f32"
echo "files in $out"
