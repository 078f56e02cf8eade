#!/usr/bin/env bash
# The web greeting in Firefox ESR: the whole show played once into a sound
# server of its own with two busy loops beside it and compared note by note with the headless
# WAV (tools/audio/measure_web_sync.sh --browser firefox). Targets: the first picture within
# 500 ms of the tap, every note found, whole and within 40 ms.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/targets.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$build/web/page.html" ] || { echo "web firefox skipped: no web build (make web)"; exit 0; }
command -v firefox-esr >/dev/null && command -v pulseaudio >/dev/null ||
  { echo "web firefox skipped: no firefox-esr or pulseaudio (tools/install-deps.sh)"; exit 0; }
figure() {
  local v
  v=$(grep -oE "$1" <<<"$out" | head -1 | grep -oE '[-+]?[0-9]+' | tail -1) || true
  echo "${v:-?}"
}
status=0
load=$(cut -d' ' -f1 /proc/loadavg)
out=$(YULORA="$build/yulora" DISK="$build/disk" WEB="$build/web" \
  sh "$root/tools/audio/measure_web_sync.sh" 2 --check 40 --browser firefox 2>&1) || status=$?
files=$(sed -n 's/^files in //p' <<<"$out")
if [ "$status" -eq 0 ]; then
  rm -rf "$files"
else
  kept=$(mktemp /tmp/yulora-web-firefox-run.XXXXXX.log)
  printf '%s\n' "$out" >"$kept"
  echo "web firefox run not clean (exit $status): its whole output is in $kept${files:+, its files in $files}"
fi
picture=$(figure '"firstPictureMs": [0-9]+')
printf 'web firefox (load %s) first picture %s ms after the tap (target 500), first note %s ms; %s of %s notes, %s with a gap inside, drift %s..%s ms (target within 40), page breaks %s: %s\n' \
  "$load" "$picture" "$(figure '"firstSoundMs": [0-9]+')" \
  "$(figure '[0-9]+ notes of')" "$(figure 'notes of [0-9]+')" "$(figure 'gaps inside a note: [0-9]+')" \
  "$(figure 'min [-+][0-9]+')" "$(figure 'max [-+][0-9]+')" "$(figure '"soundBreaks": [0-9]+')" \
  "$([ "$status" -eq 0 ] && echo clean || echo "not clean")"
at_most "web firefox first picture after the tap" "$picture" 500 ms
at_least "web firefox clean runs" "$([ "$status" -eq 0 ] && echo 1 || echo 0)" 1 runs
exit "$missed"
