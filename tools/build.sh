#!/usr/bin/env bash
# Builds targets of one build tree quietly: on a terminal one line of progress rewritten in
# place ([37/99] and what is being built), a line when it is done, the errors when it fails.
# usage: tools/build.sh BUILD_DIR [TARGET...]   (JOBS sets the parallel jobs)
set -uo pipefail
dir=$1
shift
log=$dir/build.log
targets=()
for t in "$@"; do targets+=(--target "$t"); done
start=$(date +%s)
tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j "${JOBS:-$(nproc)}" "${targets[@]}" 2>&1 | tee "$log" |
  awk -v tty="$tty" -v width="$(tput cols 2>/dev/null || echo 80)" '
    # Ninja: "[37/99] Building CXX object ..."; make: "[ 37%] Building ...".
    tty && match($0, /^\[ *[0-9]+(\/[0-9]+|%)\] /) {
      line = $0
      sub(/ object /, " ", line)
      sub(/CMakeFiles\/[^ ]*\.dir\//, "", line)
      printf "\r\033[K%s", substr(line, 1, width - 1); fflush()
    }
    END { if (tty) printf "\r\033[K"; fflush() }'
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ]; then
  warnings=$(grep -c 'warning:' "$log")
  note=""
  [ "$warnings" -gt 0 ] && note=", $warnings warnings (see $log)"
  echo "built $dir${*:+ ($*)} in $(($(date +%s) - start)) s$note"
else
  # Ninja marks each failed step; show from the first one on.
  if grep -q '^FAILED:' "$log"; then sed -n '/^FAILED:/,$p' "$log" | head -80; else tail -60 "$log"; fi
  echo "build of $dir failed; the whole log is $log"
  exit 1
fi
