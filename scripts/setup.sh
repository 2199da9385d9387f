#!/usr/bin/env bash
# Installs what building and testing Quillet needs on a Debian 12 machine, skipping what is
# already there. Run as root (or with sudo available). Extra package names may be passed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang
  libfreetype-dev fonts-wqy-zenhei libgtest-dev libbenchmark-dev libcurl4-openssl-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb xauth
  "$@"
)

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
