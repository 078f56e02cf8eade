#!/usr/bin/env bash
# Delivering a list: 10,000 rows made into one page, a link and a mail each (targets: 30 s at
# most on two cores, 100 MB of memory, the folder 10 MB beside the page and the preview), the
# preview's size and pictures, and mails sent to a mail server on loopback without a pace
# (target: 20 a second at least).
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/targets.sh"
[ -f "$build/web/page.html" ] || { echo "delivery skipped: no web build (make web)"; exit 0; }
tmp=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
rows=${DELIVERY_BENCH_ROWS:-10000}
words=(MERRY HAPPY JOLLY BRIGHT MERRIER SNOWY COSY CHEERY)
letters=({A..Z})
{
  echo "file,line1,line2,line3,email,name"
  for i in $(seq 1 "$rows"); do
    name="${letters[i / 26 % 26]}${letters[i % 26]}"
    echo "friend-$i,${words[i % 8]},CHRISTMAS,\"TO $name\",friend$i@example.org,Friend $i"
  done
} >"$tmp/list.csv"
load() { cut -d' ' -f1 /proc/loadavg; }

stats=$( { /usr/bin/time -f '%e %M' taskset -c 0,1 "$build/yulora" greetings "$tmp/list.csv" \
  "$tmp/out" --disk "$build/disk" --web-build "$build/web" --link https://cards.example.org/ \
  --mail --from "Santa <santa@example.org>" >/dev/null; } 2>&1 | tail -1)
folder=$(du -sb "$tmp/out" | cut -f1)
page=$(stat -c %s "$tmp/out/greeting.html")
preview=$(stat -c %s "$tmp/out/preview.gif")
seconds=${stats%% *}
memory=$(awk -v kb="${stats##* }" 'BEGIN { printf "%.0f", kb / 1024 }')
rest=$(awk -v f="$folder" -v p="$page" -v g="$preview" 'BEGIN { printf "%.1f", (f - p - g) / 1e6 }')
echo "delivery $rows rows with --link --mail on 2 cores in $seconds s, $memory MB of memory; the folder $rest MB beside the page and preview (targets <= 30 s, <= 100 MB, <= 10 MB; load $(load))"
at_most "delivery $rows rows prepared in" "$seconds" 30 s
at_most "delivery $rows rows prepared with" "$memory" 100 MB
at_most "delivery folder of $rows rows beside the page and preview" "$rest" 10 MB
pictures=$(ffprobe -v error -count_frames -show_entries stream=nb_read_frames,width,height \
  -show_entries format=duration -of default=nw=1 "$tmp/out/preview.gif" | tr '\n' ' ')
echo "delivery preview.gif: $preview bytes, $pictures(target <= 400000 bytes)"
at_most "delivery preview.gif" "$preview" 400000 bytes

# The mails to a server of the tests on loopback: STARTTLS and a login, as a provider asks.
sent=${DELIVERY_BENCH_MAILS:-500}
head -n $((sent + 1)) "$tmp/list.csv" >"$tmp/mails.csv"
"$build/yulora" greetings "$tmp/mails.csv" "$tmp/mails" --disk "$build/disk" \
  --web-build "$build/web" --link https://cards.example.org/ --mail \
  --from "Santa <santa@example.org>" >/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tmp/key.pem" -out "$tmp/cert.pem" -days 1 \
  -subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null
printf 'bench\n' >"$tmp/password"
/usr/bin/python3 "$root/tests/app/smtp_server.py" "$tmp/received" --ready "$tmp/ready" \
  --cert "$tmp/cert.pem" --key "$tmp/key.pem" --user santa --password-file "$tmp/password" \
  >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 300); do [ -f "$tmp/ready" ] && break; sleep 0.1; done
port=$(cut -d' ' -f2 "$tmp/ready")
start=$(date +%s.%N)
"$build/yulora" send "$tmp/mails" --smtp "smtp://localhost:$port" --user santa \
  --password-file "$tmp/password" --ca-file "$tmp/cert.pem" --per-minute 0 >/dev/null
end=$(date +%s.%N)
got=$(find "$tmp/received" -name '*.eml' | wc -l)
rate=$(awk -v n="$got" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", n / (b - a) }')
awk -v n="$got" -v a="$start" -v b="$end" -v size="$(stat -c %s "$tmp/received/1.eml")" -v load="$(load)" 'BEGIN {
  printf "delivery send: %d mails of %.0f KB through STARTTLS to loopback in %.1f s: %.0f a second (target >= 20; load %s)\n",
    n, size / 1024, b - a, n / (b - a), load }'
at_least "delivery mails sent a second" "$rate" 20 mails
at_least "delivery mails that arrived" "$got" "$sent" mails
exit "$missed"
