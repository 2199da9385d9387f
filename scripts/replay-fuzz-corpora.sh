#!/usr/bin/env bash
# Replays every fuzz target's corpus (fuzz/corpus/<target>/: the seeds and every input that once
# found a fault) once through that target in a build tree that has them (QUILLET_FUZZ=ON),
# default build-asan/:
#   scripts/replay-fuzz-corpora.sh [build dir]
# Prints "fuzz corpora: N passed, M failed", counting targets (a target passes when every file of
# its corpus runs without a fault), and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
root=$PWD
case $build in /*) ;; *) build=$root/$build ;; esac
passed=0
failed=0
for dir in fuzz/corpus/*/; do
  t=$(basename "$dir")
  binary=$build/fuzz/fuzz_$t
  files=("$dir"*)
  if [ ! -x "$binary" ]; then
    echo "fuzz corpus $t: no target $binary (configure $build with -DQUILLET_FUZZ=ON)" >&2
    failed=$((failed + 1))
    continue
  fi
  log=$(mktemp)
  scratch=$(mktemp -d)
  # Files given as arguments are each run once; the target runs in a scratch folder.
  if (cd "$scratch" && "$binary" "${files[@]/#/$root/}") >"$log" 2>&1; then
    passed=$((passed + 1))
  else
    echo "fuzz corpus $t: FAILED (${#files[@]} files)" >&2
    grep -E 'Running:|ERROR|expectation failed|runtime error|SUMMARY' "$log" | tail -8 >&2
    failed=$((failed + 1))
  fi
  rm -rf "$log" "$scratch"
done
echo "fuzz corpora: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
