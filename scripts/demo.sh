#!/usr/bin/env bash
# The headless demo: builds the native program and runs the bot against the simulated Velmora
# game in a simulated game browser. Prints the activity log as it goes and the path of a PNG of
# the game window at the end. Options go to quillet-demo (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --native

build="${QUILLET_BUILD_DIR:-build}"  # the native build tree
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "demo: building quillet-demo"
cmake --build "$build" -j2 --target quillet-demo >/dev/null
exec "$build/app/demo/quillet-demo" --output="$build/demo-output" "$@"
