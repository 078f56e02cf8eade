#!/usr/bin/env bash
# The web greeting: its size (target: 600 KB at most), how soon it shows its first picture
# after opening and has started up behind its cover, how soon the show's first picture and
# first note come after a tap (target: 500 ms at most each), and how long the whole show takes
# in the page on the machine clock against the headless run.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/targets.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$build/web/page.html" ] || { echo "web page  skipped: no web build (make web)"; exit 0; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/yulora" create-disk --web "$tmp/greeting.html" --message "MERRY/CHRISTMAS/TO ALL" \
  --disk "$build/disk" --web-build "$build/web" >/dev/null
driver="python3 $root/tests/web/page_driver.py file://$tmp/greeting.html"
$driver "$tmp/open" --timing --timeout 60
$driver "$tmp/tap" --timeout 60 --step 'until:yuloraPage.report.startedUpMs !== undefined' \
  --step wait:0.5 --step press:cover --step wait:2 \
  --step 'eval:timing:[yuloraPage.report.timing.firstPictureMs, yuloraPage.report.timing.firstSoundMs, yuloraPage.report.startedUpMs]'
$driver "$tmp/test" --wait-report --timeout 120 --hooks '{"clock":"machine"}'
size=$(stat -c %s "$tmp/greeting.html")
painted=$(cat "$tmp/open/timing.txt")
ended=$(grep -o '"endedAtMs":[0-9]*' "$tmp/test/report.json" | cut -d: -f2)
mkdir -p "$tmp/disk"
cp "$build"/disk/X0*.HSL "$build/disk/X11C.HSL" "$tmp/disk/"
printf '"MERRY","CHRISTMAS","TO ALL"\r\n\x1a' >"$tmp/disk/NAME.DAT"
start=$(date +%s%N)
"$build/yulora" --headless --disk "$tmp/disk"
native=$(( ($(date +%s%N) - start) / 1000000 ))
awk -v s="$size" -v p="$painted" 'BEGIN { printf "web page  %.2f MB (target <= 0.6 MB); first picture painted %d ms after opening\n", s / 1e6, p }'
tap=$(tr -d '[] \n' <"$tmp/tap/timing.txt")
awk -F, '{ printf "web page  started up behind its cover %d ms after opening; after a tap: first picture %d ms, first note %d ms (target <= 500 ms each)\n", $3, $1, $2 }' <<<"$tap"
printf 'web page  one pass on the machine clock: %d ms from opening (headless native: %d ms)\n' "$ended" "$native"
at_most "web page size" "$size" 600000 bytes
at_most "web page first picture after a tap" "$(cut -d, -f1 <<<"$tap")" 500 ms
at_most "web page first note after a tap" "$(cut -d, -f2 <<<"$tap")" 500 ms
exit "$missed"
