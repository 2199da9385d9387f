#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them: the recognition engine's, then
# the simulated game's. Prints one line per figure, "<name>: <ratio>x baseline (goal <= <goal>x)",
# the baseline being a memcpy of a 1440 x 840 picture measured in the same run. The recognition
# figures follow a line naming the vector path the searches took (the widest the processor has);
# --all-paths prints them for every path the processor has (avx2, sse2, plain), --path=NAME for one
# of them. Exits non-zero when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
# Google Benchmark, and OpenCV for the comparison figure only (never linked into the program).
bash scripts/setup.sh --native libbenchmark-dev libopencv-dev
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUILLET_BENCHMARKS=ON -DQUILLET_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target quillet-bench quillet-sim-bench >/dev/null
# The path options are the recognition benchmarks' own; everything else goes to both programs.
shared=()
for option in "$@"; do
  case $option in --all-paths | --path=*) ;; *) shared+=("$option") ;; esac
done
status=0
"$BUILD/bench/quillet-bench" "$@" || status=1
"$BUILD/bench/quillet-sim-bench" ${shared[@]+"${shared[@]}"} || status=1
exit $status
