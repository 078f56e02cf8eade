#!/usr/bin/env bash
# The web greeting's sound on a busy computer, run after run: the page played in headless
# Chromium into a sound server of its own with two busy loops beside it, compared note by
# note with the headless WAV (tools/audio/measure_web_sync.sh). Target for each run (then
# "clean"): every note found, none with a gap inside, no hard edge the show lacks, drift
# within 40 ms; the first picture and note after the tap are printed beside it. The test holds
# one run to all of it; this says how many of several hold (target: every run), and keeps the
# whole output and the files of a run that did not. WEB_SOUND_BENCH_RUNS runs (default 3).
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/targets.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$build/web/page.html" ] || { echo "web sound skipped: no web build (make web)"; exit 0; }
command -v chromium >/dev/null && command -v pulseaudio >/dev/null ||
  { echo "web sound skipped: no chromium or pulseaudio (tools/install-deps.sh)"; exit 0; }
runs=${WEB_SOUND_BENCH_RUNS:-3}
# A figure of the last run, as measure_web_sync.sh prints it.
figure() {
  local v
  v=$(grep -oE "$1" <<<"$out" | head -1 | grep -oE '[-+]?[0-9]+' | tail -1) || true
  echo "${v:-?}"
}
clean=0
for run in $(seq 1 "$runs"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  status=0
  out=$(YULORA="$build/yulora" DISK="$build/disk" WEB="$build/web" \
    sh "$root/tools/audio/measure_web_sync.sh" 2 --check 40 2>&1) || status=$?
  files=$(sed -n 's/^files in //p' <<<"$out")
  if [ "$status" -eq 0 ]; then
    clean=$((clean + 1))
    rm -rf "$files"
  else
    kept=$(mktemp /tmp/yulora-web-sound-run-$run.XXXXXX.log)
    printf '%s\n' "$out" >"$kept"
    echo "web sound run $run not clean (exit $status): its whole output is in $kept${files:+, its files in $files}"
  fi
  printf 'web sound run %d (load %s): %s of %s notes, %s with a gap inside, %s hard edges at the device, drift %s..%s ms, page breaks %s, first picture %s ms, first note %s ms: %s\n' \
    "$run" "$load" "$(figure '[0-9]+ notes of')" "$(figure 'notes of [0-9]+')" \
    "$(figure 'gaps inside a note: [0-9]+')" "$(figure 'hard edges: [0-9]+')" \
    "$(figure 'min [-+][0-9]+')" "$(figure 'max [-+][0-9]+')" \
    "$(figure '"soundBreaks": [0-9]+')" "$(figure '"firstPictureMs": [0-9]+')" \
    "$(figure '"firstSoundMs": [0-9]+')" "$([ "$status" -eq 0 ] && echo clean || echo "not clean")"
done
echo "web sound $clean of $runs runs clean; target: every run"
at_least "web sound clean runs" "$clean" "$runs" "runs"
exit "$missed"
