#!/usr/bin/env bash
# A greeting for everyone on a list: 200 web pages (target: 10 s at most), then a few videos
# recorded with both cores busy, as a rate against the show's own time.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/targets.sh"
[ -f "$build/web/page.html" ] || { echo "greetings skipped: no web build (make web)"; exit 0; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
words=(MERRY HAPPY JOLLY BRIGHT MERRIER SNOWY COSY CHEERY)
{
  echo "file,line1,line2,line3,email"
  letters=({A..Z})
  for i in $(seq 1 200); do
    # A name of letters for each: the typing screen takes no digits.
    name="${letters[i / 26]}${letters[i % 26]}"
    echo "friend-$i,${words[i % 8]},CHRISTMAS,\"TO $name\",friend$i@example.org"
  done
} >"$tmp/list.csv"
run() { "$build/yulora" greetings "$@" --disk "$build/disk" --web-build "$build/web" >/dev/null; }
# Others' work on the machine stretches the wall clock: the load says how busy it was.
load() { cut -d' ' -f1 /proc/loadavg; }

# Wall clock, and the processor time of the program, which a busy machine does not stretch.
TIMEFORMAT='%R s (processor: %U s user, %S s system)'
made=$({ time run "$tmp/list.csv" "$tmp/pages"; } 2>&1)
checked=$({ time run "$tmp/list.csv" "$tmp/pages"; } 2>&1)
echo "greetings 200 web pages in $made; target <= 10 s (load $(load))"
echo "greetings the same run again, all up to date: $checked"
at_most "greetings 200 web pages" "${made%% s*}" 10 s

videos=${GREETINGS_BENCH_VIDEOS:-4}
head -n $((videos + 1)) "$tmp/list.csv" >"$tmp/videos.csv"
TIMEFORMAT='%R %U %S'
times=$({ time run "$tmp/videos.csv" "$tmp/videos" --video -j 2; } 2>&1 | tail -1)
# The show's own length: the video's, as the file states it.
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$tmp/videos/friend-1.mp4")
# Each video against its share of the processor too: on a machine others load, the wall clock
# says little, the processor time of the recordings says what one free core does.
awk -v n="$videos" -v len="$length" -v t="$times" -v load="$(load)" 'BEGIN {
  split(t, f, " "); wall = f[1]; cpu = f[2] + f[3]
  printf "greetings %d videos of %.0f s each with -j 2 in %.1f s: %.1fx real time in all, %.1fx each; per processor second %.1fx (target >= 10x each; load %s)\n",
    n, len, wall, n * len / wall, n * len / wall / 2, n * len / cpu, load }'
at_least "greetings videos per processor second" \
  "$(awk -v n="$videos" -v len="$length" -v t="$times" 'BEGIN { split(t, f, " "); printf "%.1f", n * len / (f[2] + f[3]) }')" \
  10 "x real time"
exit "$missed"
