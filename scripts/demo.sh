#!/usr/bin/env bash
# The headless demo: builds the native program and runs the bot against the simulated Velmora
# game in a simulated game browser. Prints the activity log as it goes and the path of a PNG of
# the game window at the end. Options go to quillet-demo (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# What the native build needs, installed when missing (Debian 12).
packages=(build-essential cmake ninja-build pkg-config libfreetype-dev fonts-wqy-zenhei libgtest-dev libcurl4-openssl-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "demo: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="${QUILLET_BUILD_DIR:-build}"  # the native build tree
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "demo: building quillet-demo"
cmake --build "$build" -j2 --target quillet-demo >/dev/null
exec "$build/app/demo/quillet-demo" --output="$build/demo-output" "$@"
