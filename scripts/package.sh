#!/usr/bin/env bash
# Makes the players' downloads dist/Quillet-<version>-win64.zip and -win32.zip (with a .sha256
# beside each) from build-win64/ and build-win32/ (scripts/build-windows.sh) and the pictures of the
# control window that the Wine tests saved (scripts/run-wine-tests.sh); fails, naming what is
# missing, when either is not there. Options go to tools/package/make_package.py (--out DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 "$root/tools/package/make_package.py" --root "$root" "$@"
