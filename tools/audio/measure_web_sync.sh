#!/bin/sh
# Plays a greeting page in headless Chromium (or Firefox ESR) into a real-time sound sink (a PulseAudio null
# sink of its own), records what the sink played, and compares it with the headless run's WAV
# of the same greeting (compare_sound.py), as measure_sync.sh does for the window.
#   measure_web_sync.sh [LOOPS] [--check MS] [--message "L1/L2/L3"] [--browser firefox]
# LOOPS: busy loops to run beside it (default 2). --check MS: exit 1 unless every note was
# played whole and within MS of where the first one put it, with no hard edge.
# Needs chromium, pulseaudio, parec and NumPy (tools/install-deps.sh). YULORA, DISK and WEB
# name the program, its disk and its web build (default: build/yulora, build/disk, build/web).
set -eu
loops=2
case "${1:-}" in [0-9]*) loops=$1 && shift ;; esac
check="" message="MERRY/CHRISTMAS/TO ALL" browser=chromium
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=$2 && shift 2 ;;
    --message) message=$2 && shift 2 ;;
    --browser) browser=$2 && shift 2 ;;
    *) echo "measure_web_sync.sh: unknown option $1" >&2 && exit 2 ;;
  esac
done
yulora=${YULORA:-build/yulora}
disk=${DISK:-build/disk}
web=${WEB:-build/web}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d /tmp/yulora-web-sync.XXXXXX)
"$yulora" create-disk --web "$out/greeting.html" --message "$message" --disk "$disk" \
  --web-build "$web" >/dev/null
mkdir "$out/disk"
for f in "$disk"/X*.HSL; do
  [ "$(basename "$f")" = X10C.HSL ] || cp "$f" "$out/disk/"
done
. "$here/sound_system.sh"
trap stop_sound_system EXIT
trap 'exit 1' INT TERM
start_sound_server "$out"
# A recorder kept waiting must not lose what the sink played: a second of room. (The sink then
# starts a new stream only at the end of its current block, up to that second: the page's
# firstHeardMs shows it, a sound card has no such wait.)
start_recorder "$out/rec.f32" --latency-msec=1000
start_busy_loops "$loops"
# A tap once the page has started up behind its cover, then the whole show: the page reports
# when it has ended.
/usr/bin/python3 "$here/../../tests/web/page_driver.py" "file://$out/greeting.html" "$out/page" --sound \
  --browser "$browser" \
  --timeout 600 --hooks '{}' --step 'until:yuloraPage.report.startedUpMs !== undefined' \
  --step wait:0.5 --step press:cover --step 'until:!!window.yuloraReport' \
  --step 'eval:timing:Object.assign({ startedUpMs: yuloraPage.report.startedUpMs,
    soundBreaks: window.yuloraReport.soundBreaks }, yuloraPage.report.timing)'
stop_sound_system
trap - EXIT
# The page's message is the greeting disk's NAME.DAT: the same show headless.
"$yulora" --headless --disk "$out/disk" --message "$message" --wav "$out/ref.wav"
status=0
/usr/bin/python3 "$here/compare_sound.py" "$out/ref.wav" "$out/rec.f32" \
  ${check:+--check "$check"} || status=$?
echo "page timing (ms; started up: from opening, the rest from the tap): $(cat "$out/page/timing.txt")"
echo "files in $out"
exit "$status"
