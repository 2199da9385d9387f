#!/usr/bin/env bash
# Fails when code built for Windows declares a thread_local object that has a destructor: MinGW's
# runtime frees such an object's storage before it destroys it, when the thread ends, and the
# program then crashes at random. Per-thread objects go through platform::PerThread instead; a
# thread_local may hold only a pointer or a plain number. The simulated desktop (platform/sim) and
# the native tests are built for Linux only.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

plain='(bool|char|int|unsigned|long|short|float|double|size_t|u?int(8|16|32|64)_t)'
found=$(git ls-files '*.cpp' '*.h' | grep -v -P '^(platform/sim/|tests/(?!wine/))' |
          xargs grep -n -P '^(?!\s*//).*\bthread_local\b' |
          grep -v -P "thread_local\s[^=;]*\*\s*\w+\s*[=;]" |
          grep -v -P "thread_local\s+(const\s+)?(unsigned\s+)?$plain\s+\w+\s*[=;{]")
if [ -n "$found" ]; then
  echo "thread_local objects in code built for Windows (use platform::PerThread):"
  echo "$found"
  exit 1
fi
echo "thread_local in code built for Windows: pointers and plain numbers only"
