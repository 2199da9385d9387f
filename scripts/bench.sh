#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them: the recognition engine's, then
# the simulated game's. Prints one line per figure, "<name>: <ratio>x baseline (goal <= <goal>x)",
# the baseline being a memcpy of a 1440 x 840 picture measured in the same run. Exits non-zero
# when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
# Google Benchmark, and OpenCV for the comparison figure only (never linked into the program).
bash scripts/setup.sh --native libbenchmark-dev libopencv-dev
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUILLET_BENCHMARKS=ON -DQUILLET_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target quillet-bench quillet-sim-bench >/dev/null
status=0
"$BUILD/bench/quillet-bench" "$@" || status=1
"$BUILD/bench/quillet-sim-bench" "$@" || status=1
exit $status
