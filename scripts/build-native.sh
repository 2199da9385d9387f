#!/usr/bin/env bash
# Configures and builds the native (simulated desktop) tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache is shared by every clone and worktree: paths inside the tree are hashed
# relative to it.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build/CMakeCache.txt ] || cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j2
