#!/usr/bin/env bash
# A list of 10,000 on one processor: every page made (target: 20 s at most), then shared out in
# four shares and merged with nothing left to make (target: 2 s at most, without --verify).
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/targets.sh"
[ -f "$build/web/page.html" ] || { echo "greetings at scale skipped: no web build (make web)"; exit 0; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rows=${GREETINGS_BENCH_ROWS:-10000}
letters=({A..Z})
{
  echo "file,line1,line2,line3,email"
  for i in $(seq 1 "$rows"); do
    # Names of letters: the typing screen takes no digits.
    name="${letters[i / 676 % 26]}${letters[i / 26 % 26]}${letters[i % 26]}"
    echo "friend-$i,MERRY,CHRISTMAS,\"TO $name\",friend$i@example.org"
  done
} >"$tmp/list.csv"
run() { taskset -c 0 "$build/yulora" greetings "$tmp/list.csv" "$@" --disk "$build/disk" \
  --web-build "$build/web" >/dev/null; }
load() { cut -d' ' -f1 /proc/loadavg; }
seconds() { local start=$EPOCHREALTIME; "$@"; awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

made=$(seconds run "$tmp/one")
echo "greetings $rows pages on one processor in $made s; target <= 20 s (load $(load))"
at_most "greetings $rows pages on one processor" "$made" 20 s

for share in 0 1 2 3; do run "$tmp/shared" --shard "$share/4"; done
merged=$(seconds run "$tmp/shared")
verified=$(seconds run "$tmp/shared" --verify)
size=$(du -sh "$tmp/shared" | cut -f1)
echo "greetings merge of $rows rows with nothing to make in $merged s; target <= 2 s; with --verify (reading $size) $verified s (load $(load))"
at_most "greetings merge of $rows rows with nothing to make" "$merged" 2 s
exit "$missed"
