#!/usr/bin/env bash
# Builds a sanitizer tree (scripts/build-sanitizer.sh) and runs its suites; any sanitizer report
# fails the run. Ends with one line "<tree>: N passed, N failed".
#   run-sanitizer-tests.sh asan    AddressSanitizer + UBSan on the native suites
#   run-sanitizer-tests.sh tsan    ThreadSanitizer on the threaded suites, the threads really
#                                  running side by side (QUILLET_SIM_CLOCK=concurrent), the
#                                  start/stop hammer, and the check that a planted race is caught
#   run-sanitizer-tests.sh KIND --list-targets    the programs the tree needs
# QUILLET_HAMMER_ROUNDS sets the hammer's rounds in the ThreadSanitizer tree (default 25).
set -uo pipefail
cd "$(dirname "$0")/.."

kind=${1:-}
case "$kind" in
  # The routine suite plays whole days of quest chains; under AddressSanitizer it alone takes
  # longer than the rest together. The hammer plays every routine under the sanitizers instead.
  asan)
    tree=build-asan
    suites=(test_platform test_engine test_gamewindow test_quiz test_run test_app test_sim test_resources test_hammer test_soak)
    ;;
  tsan)
    tree=build-tsan
    suites=(test_platform test_engine test_gamewindow test_run test_app test_hammer)
    ;;
  *) echo "usage: $0 asan|tsan [--list-targets]" >&2; exit 2 ;;
esac
targets=("${suites[@]}")
[ "$kind" = tsan ] && targets+=(planted_race)
if [ "${2:-}" = "--list-targets" ]; then
  echo "${targets[*]}"
  exit 0
fi

# Two game hours of the soak (a lost game window and its recovery among them): the whole program
# under AddressSanitizer plays some seventeen times slower than natively.
[ "$kind" = asan ] && export QUILLET_SOAK_HOURS=${QUILLET_SOAK_HOURS:-2}

# Only the threaded tests of these suites run under ThreadSanitizer: the rest are single-threaded
# and are covered by the AddressSanitizer tree.
declare -A filters=(
  [tsan:test_platform]='VirtualClock*'
  [tsan:test_engine]='RunControl*:KeyInputTest*:MouseInputTest*:Templates*:Digits*:FrozenGame*:ActivityLogTest*'
  [tsan:test_gamewindow]='BackgroundTest*:GeometryWatchTest*'
)

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=0:exitcode=86
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86
# A run slot keeps its last thread, ended, until the next start replaces it (as the program does):
# such threads are not joined at exit, which ThreadSanitizer would call a leak.
export TSAN_OPTIONS=halt_on_error=1:exitcode=86:second_deadlock_stack=1:report_thread_leaks=0
# Under ThreadSanitizer the game plays some twenty times slower: the hammer's stops come within a
# minute of game time of each start (start-up, the escort block, the quiz, the bank load, the watcher).
[ "$kind" = tsan ] && export QUILLET_SIM_CLOCK=concurrent QUILLET_HAMMER_ROUNDS=${QUILLET_HAMMER_ROUNDS:-25} \
  QUILLET_HAMMER_LONGEST_MS=${QUILLET_HAMMER_LONGEST_MS:-60000}

start=$(date +%s)
if ! bash scripts/build-sanitizer.sh "$kind" "${targets[@]}"; then
  echo "$tree: 0 passed, 1 failed (build)"
  exit 1
fi
echo "$tree: built in $(( $(date +%s) - start )) s"

results=$tree/test-results
rm -rf "$results" && mkdir -p "$results"
passed=0
failed=0
status=0
for suite in "${suites[@]}"; do
  filter=${filters[$kind:$suite]:-*}
  log=$results/$suite.log
  t0=$(date +%s)
  GTEST_OUTPUT="xml:$results/$suite.xml" nice "$tree/tests/$suite" --gtest_filter="$filter" >"$log" 2>&1
  rc=$?
  t=$(grep -o -m1 'tests="[0-9]*"' "$results/$suite.xml" 2>/dev/null | tr -dc 0-9)
  x=$(grep -o -m1 'failures="[0-9]*"' "$results/$suite.xml" 2>/dev/null | tr -dc 0-9)
  d=$(grep -o -m1 'disabled="[0-9]*"' "$results/$suite.xml" 2>/dev/null | tr -dc 0-9)
  passed=$((passed + ${t:-0} - ${x:-0} - ${d:-0}))
  failed=$((failed + ${x:-0}))
  report=$(grep -m1 -E '^(==[0-9]+==ERROR|WARNING: ThreadSanitizer|SUMMARY: (Address|UndefinedBehavior|Thread)Sanitizer)|runtime error:' "$log")
  if [ "$rc" -ne 0 ]; then
    status=1
    # A sanitizer ends the program in the middle of a test: count that as a failure of its own.
    [ "${x:-0}" -gt 0 ] && [ -z "$report" ] || failed=$((failed + 1))
    echo "$tree: $suite FAILED (exit $rc) after $(( $(date +%s) - t0 )) s${report:+: $report}"
    grep -E 'Sanitizer|runtime error|^\[  FAILED|Failure|hammer' "$log" | head -40
  else
    echo "$tree: $suite ${t:-0} tests passed in $(( $(date +%s) - t0 )) s"
  fi
  grep -h '^start/stop hammer' "$log"
done

if [ "$kind" = tsan ]; then
  # The sanitizer must see two threads of the project's own machinery race: a run that reports
  # nothing here is blind, whatever the suites above said.
  log=$results/planted_race.log
  QUILLET_SIM_CLOCK=concurrent "$tree/tests/planted_race" >"$log" 2>&1
  rc=$?
  if [ "$rc" -eq 86 ] && grep -q 'WARNING: ThreadSanitizer: data race' "$log"; then
    echo "$tree: planted race reported, as it must be"
    passed=$((passed + 1))
  else
    echo "$tree: planted race NOT reported (exit $rc): ThreadSanitizer does not see the threads overlap"
    cat "$log"
    failed=$((failed + 1))
    status=1
  fi
fi

echo "$tree: $passed passed, $failed failed ($(( $(date +%s) - start )) s)"
exit "$status"
