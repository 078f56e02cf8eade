#!/usr/bin/env bash
# Builds targets of one build tree quietly: a line when it is done, the errors when it fails.
# usage: tools/build.sh BUILD_DIR [TARGET...]   (JOBS sets the parallel jobs)
set -uo pipefail
dir=$1
shift
log=$dir/build.log
targets=()
for t in "$@"; do targets+=(--target "$t"); done
start=$(date +%s)
if cmake --build "$dir" -j "${JOBS:-$(nproc)}" "${targets[@]}" >"$log" 2>&1; then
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
