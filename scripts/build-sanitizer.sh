#!/usr/bin/env bash
# Configures and builds a sanitizer tree with clang:
#   build-sanitizer.sh asan [-DOPTION=...]... [target...]   AddressSanitizer + UBSan in build-asan/
#   build-sanitizer.sh tsan [-DOPTION=...]... [target...]   ThreadSanitizer in build-tsan/
# Without targets it builds the test programs that scripts/run-sanitizer-tests.sh runs in that tree.
# Options given are (re)applied to the tree's configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
# Shared compiler cache, paths hashed relative to the tree (as in build-native.sh).
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

kind=${1:-}
shift || true
case "$kind" in
  asan) tree=build-asan sanitize=address ;;
  tsan) tree=build-tsan sanitize=thread ;;
  *) echo "usage: $0 asan|tsan [-DOPTION=...]... [target...]" >&2; exit 2 ;;
esac

options=()
targets=()
for a in "$@"; do
  case "$a" in -D*) options+=("$a") ;; *) targets+=("$a") ;; esac
done
[ ${#targets[@]} -gt 0 ] || read -r -a targets <<<"$(bash scripts/run-sanitizer-tests.sh "$kind" --list-targets)"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$tree/CMakeCache.txt" ] || [ ${#options[@]} -gt 0 ]; then
  # -O1 keeps the stacks readable and the compile cheap.
  CC=clang CXX=clang++ cmake -S . -B "$tree" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DQUILLET_SANITIZE="$sanitize" "${options[@]}" >/dev/null
fi
cmake --build "$tree" -j2 --target "${targets[@]}"
