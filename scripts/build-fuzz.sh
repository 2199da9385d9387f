#!/usr/bin/env bash
# Configures and builds the fuzz targets (fuzz/) with clang, libFuzzer and ASan+UBSan in
# build-fuzz/ (or the folder given first). Further arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
dir=${1:-build-fuzz}
[ $# -gt 0 ] && shift
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$dir/CMakeCache.txt" ] || CC=clang CXX=clang++ cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j2 --target fuzz_targets
