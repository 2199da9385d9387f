#!/usr/bin/env bash
# Cross-compiles the Windows program with Debian's mingw-w64: build-win64 (x86_64, with the
# end-to-end programs that run under Wine) and build-win32 (i686, quillet.exe only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The compiler cache is shared by every clone and worktree: paths inside the tree are hashed
# relative to it.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

configure() {
  local dir=$1
  shift
  # A build folder keeps the generator it was first made with.
  if [ -f "$dir/CMakeCache.txt" ]; then
    nice cmake -S "$root" -B "$dir" "$@"
  else
    nice cmake -S "$root" -B "$dir" "${generator[@]}" "$@"
  fi
}

echo "== build-win64 (x86_64)"
configure "$root/build-win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DQUILLET_TESTS=ON
nice cmake --build "$root/build-win64" -j2

echo "== build-win32 (i686)"
configure "$root/build-win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DQUILLET_TESTS=OFF
nice cmake --build "$root/build-win32" -j2 --target quillet
