#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/), one at a time and niced, each for the given seconds (default 120):
#   scripts/fuzz.sh                     every target
#   scripts/fuzz.sh bmp 600             one target for ten minutes
# The targets are built first in build-fuzz/ (QUILLET_FUZZ_BUILD names another tree). Inputs that
# reach new code go to <build>/fuzz-work/<target>/ (seeded from fuzz/corpus/<target>/); an input
# that finds a fault is written into fuzz/corpus/<target>/ as crash-*, leak-*, timeout-* or oom-*,
# to be kept there once the fault is fixed. Prints the executions and time of each run.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${QUILLET_FUZZ_BUILD:-build-fuzz}
seconds=${2:-120}
if [ $# -gt 0 ] && [ "$1" != all ]; then targets=("$1"); else
  targets=(); for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

bash scripts/build-fuzz.sh "$build" >/dev/null || { echo "fuzz: build of $build failed" >&2; exit 1; }
failed=0
for t in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$t
  [ -x "$binary" ] || { echo "fuzz $t: no such target ($binary)" >&2; failed=1; continue; }
  work=$build/fuzz-work/$t
  mkdir -p "$work" "fuzz/corpus/$t"
  log=$build/fuzz-work/$t.log
  start=$(date +%s)
  # Slow inputs (a whole bank drawn) and runaway memory count as faults too.
  nice "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="fuzz/corpus/$t/" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  [ -n "$runs" ] || runs=$(grep -o '#[0-9]*' "$log" | tail -1 | tr -d '#')
  echo "fuzz $t: ${runs:-?} executions in $(( $(date +%s) - start )) s, corpus $(ls "$work" | wc -l) inputs," \
       "$( [ $status -eq 0 ] && echo "no fault" || echo "FAULT (exit $status), see $log")"
  [ $status -eq 0 ] || failed=1
done
exit $failed
