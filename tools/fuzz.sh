#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build. With 0 seconds each target runs once over its
# seed corpus and the regression inputs and nothing new is tried (what `make test` does);
# otherwise each fuzzes for that many seconds and its figures are printed at the end.
#   tools/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
summary=()
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  seeds=("$src/fuzz/corpus/$name" "$src/fuzz/regressions/$name")
  # The sprites' seeds are the sprites themselves, as the build draws them: no picture is
  # committed.
  [ "$name" = sprite_png ] && seeds+=("$build/art")
  inputs=()
  for d in "${seeds[@]}"; do [ -d "$d" ] && inputs+=("$d"); done
  if [ "$seconds" = 0 ]; then
    files=()
    for d in "${inputs[@]}"; do
      while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$d" -type f -print0)
    done
    if ! out=$("$target" "${files[@]}" 2>&1); then
      echo "$out" | tail -40
      echo "fuzz target $name failed on its corpus" >&2
      exit 1
    fi
    echo "fuzz $name: ${#files[@]} inputs ran clean"
    continue
  fi
  # New inputs go to the build's own corpus, never into the committed seeds.
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/"
  mkdir -p "$work" "$artifacts"
  log="$build/fuzz-$name.log"
  echo "fuzz $name: $seconds s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts$name-" "$work" "${inputs[@]}" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz target $name found a fault; the input is in $artifacts" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  corpus=$(echo "$last" | sed -n 's/.* corp: \([0-9]*\/[^ ]*\).*/\1/p')
  summary+=("$(printf '%-16s %10s runs  cov %6s  ft %6s  corpus %s' "$name" "$runs" "$cov" "$ft" "$corpus")")
done
if [ ${#summary[@]} -gt 0 ]; then
  echo "after $seconds s each:"
  printf '  %s\n' "${summary[@]}"
fi
