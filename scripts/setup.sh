#!/usr/bin/env bash
# Installs what building and testing Quillet needs on a Debian 12 machine, skipping what is
# already there. Run as root (or with sudo available).
#   setup.sh            everything: the native build and tests, the Windows cross build, Wine,
#                       Chromium for the checks of the demo's run report and the players' guide,
#                       python3 for the players' zips
#   setup.sh --native   only what the native build (the demo) needs
# Extra package names may follow.
set -euo pipefail

native=(build-essential cmake ninja-build ccache pkg-config
        libfreetype-dev libpng-dev fonts-wqy-zenhei libgtest-dev libcurl4-openssl-dev)
# xdotool: the Wine tests' real mouse and keys on the virtual display.
# libclang-rt-14-dev: clang's libFuzzer and sanitizer runtimes (fuzz/).
windows=(clang libclang-rt-14-dev libbenchmark-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 xvfb xauth xdotool)
browser=(chromium)
# python3: the players' zips and the check of the program's version resource (tools/package/).
package=(python3)

packages=("${native[@]}")
if [ "${1:-}" = "--native" ]; then
  shift
else
  packages+=("${windows[@]}" "${browser[@]}" "${package[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
