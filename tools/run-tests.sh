#!/usr/bin/env bash
# Runs the tests of one build tree and prints a short summary; failing tests in full.
# usage: tools/run-tests.sh BUILD_DIR LABEL   (JOBS sets the parallel jobs)
set -uo pipefail
dir=$1
label=$2
log=$dir/test.log
start=$(date +%s)
(cd "$dir" && ctest -j "${JOBS:-$(nproc)}" --output-on-failure) >"$log" 2>&1
status=$?
secs=$(($(date +%s) - start))
if [ $status -ne 0 ]; then
  # Everything but the passing tests' progress lines.
  grep -vE '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed )' "$log"
fi
# A skipped test says why: GoogleTest prints the reason on the line after "Skipped".
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     skip { print "  skipped " name ": " $0; skip = 0 }
     /: Skipped$/ { skip = 1 }' "$dir/Testing/Temporary/LastTest.log" 2>/dev/null
summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no test summary")
echo "$label: $summary, in $secs s (log: $log)"
exit $status
