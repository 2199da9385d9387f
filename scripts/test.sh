#!/usr/bin/env bash
# Every test of the project: the native suites on the simulated desktop, the sanitizer trees,
# then the Windows build end to end under Wine and the players' zips made from it. Ends with one
# summary line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || { echo "setup failed"; exit 1; }

passed=0
failed=0
status=0

echo "== native build"
if bash scripts/build-native.sh; then
  echo "== native tests"
  rm -rf build/test-results && mkdir -p build/test-results
  GTEST_OUTPUT="xml:$PWD/build/test-results/" ctest --test-dir build -j2 --output-on-failure || status=1
  for f in build/test-results/*.xml; do
    [ -f "$f" ] || continue
    t=$(grep -o -m1 'tests="[0-9]*"' "$f" | tr -dc 0-9)
    x=$(grep -o -m1 'failures="[0-9]*"' "$f" | tr -dc 0-9)
    d=$(grep -o -m1 'disabled="[0-9]*"' "$f" | tr -dc 0-9)
    passed=$((passed + ${t:-0} - ${x:-0} - ${d:-0}))
    failed=$((failed + ${x:-0}))
  done
else
  echo "native build failed"
  status=1
  failed=$((failed + 1))
fi

# Every fuzz target's corpus replayed in the AddressSanitizer tree (the targets use its libraries).
echo "== fuzz corpora under AddressSanitizer"
if bash scripts/build-sanitizer.sh asan -DQUILLET_FUZZ=ON fuzz_targets >/dev/null; then
  fuzz_log=$(mktemp)
  bash scripts/replay-fuzz-corpora.sh build-asan 2>&1 | tee "$fuzz_log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  read -r p f < <(sed -n 's/^fuzz corpora: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$fuzz_log")
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-1}))
  rm -f "$fuzz_log"
else
  echo "fuzz targets: build failed"
  status=1
  failed=$((failed + 1))
fi

# The sanitizer trees (clang, build-asan/ and build-tsan/): what runs in each is listed in
# scripts/run-sanitizer-tests.sh. Any sanitizer report fails the run.
for kind in asan tsan; do
  echo "== sanitizer tree: $kind"
  san_log=$(mktemp)
  bash scripts/run-sanitizer-tests.sh "$kind" 2>&1 | tee "$san_log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  counted=0
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
    counted=1
  done < <(sed -n 's/^build-[a-z]*: \([0-9]*\) passed, \([0-9]*\) failed.*/\1 \2/p' "$san_log")
  [ "$counted" -eq 1 ] || failed=$((failed + 1))
  rm -f "$san_log"
done

if [ -x scripts/run-extra-tests.sh ]; then
  echo "== extra checks: the demo's run report in a headless browser"
  extra_log=$(mktemp)
  bash scripts/run-extra-tests.sh 2>&1 | tee "$extra_log"
  extra_status=${PIPESTATUS[0]}
  counted=0
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
    counted=1
  done < <(sed -n 's/^.*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$extra_log")
  if [ "$extra_status" -ne 0 ]; then
    status=1
    [ "$counted" -eq 1 ] || failed=$((failed + 1))
  fi
  rm -f "$extra_log"
fi

echo "== Windows build"
if bash scripts/build-windows.sh; then
  echo "== Windows tests under Wine"
  wine_log=$(mktemp)
  bash scripts/run-wine-tests.sh 2>&1 | tee "$wine_log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
  done < <(sed -n 's/^wine[^:]*: \([0-9]*\) passed, \([0-9]*\) failed.*/\1 \2/p' "$wine_log")
  rm -f "$wine_log"

  # The players' zips, made from these builds and the pictures the Wine run took of the control
  # window, and checked (scripts/check-package.sh).
  echo "== the players' downloads"
  package_log=$(mktemp)
  bash scripts/check-package.sh 2>&1 | tee "$package_log"
  package_status=${PIPESTATUS[0]}
  counted=0
  while read -r p f; do
    passed=$((passed + p))
    failed=$((failed + f))
    counted=1
  done < <(sed -n 's/^package: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$package_log")
  if [ "$package_status" -ne 0 ]; then
    status=1
    [ "$counted" -eq 1 ] || failed=$((failed + 1))
  fi
  rm -f "$package_log"
else
  echo "Windows build failed"
  status=1
  failed=$((failed + 1))
fi

[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
exit "$status"
