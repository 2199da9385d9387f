#!/usr/bin/env bash
# The soak: unattended play of the whole program against the simulated game in virtual time, every
# activity ticked and the loop on, with seeded faults (lost clicks, the game window lost and found
# again, the browser closed and reopened, the game frozen, notices, the display depth changing).
# Fails on a stuck run, memory that grows, a log file past its rotation, or a game day that did
# less than the game's rules had it owe (each ticked activity's limits, the timed events and quizzes
# within its span). Prints its seed first and the figures per routine and per day at the end.
#   bash scripts/soak.sh [--seed N] [--hours H] [--size WxH] [--keep] [--pictures MIN] [--miss-pictures]
# Defaults: a seed from the clock, 24 game hours, the game window at 1000x600. --keep leaves the log file, the game's events and
# pictures of the game's screen (every MIN game minutes, 60 by default, and at each problem);
# --miss-pictures also has the program save its pictures of the misses it acts on (slow).
set -euo pipefail
cd "$(dirname "$0")/.."

seed=""
hours=24
keep=0
pictures=60
misses=0
size=1000x600
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --seed=*) seed="${1#*=}"; shift ;;
    --hours) hours="$2"; shift 2 ;;
    --hours=*) hours="${1#*=}"; shift ;;
    --size) size="$2"; shift 2 ;;
    --size=*) size="${1#*=}"; shift ;;
    --keep) keep=1; shift ;;
    --pictures) pictures="$2"; shift 2 ;;
    --pictures=*) pictures="${1#*=}"; shift ;;
    --miss-pictures) misses=1; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$seed" ] || seed=$(( $(date +%s) % 100000 ))
if ! [[ $size =~ ^([0-9]+)x([0-9]+)$ ]]; then echo "soak: --size takes WxH, e.g. 1440x840" >&2; exit 2; fi
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
echo "soak: seed $seed, $hours game hours at $size (rerun: bash scripts/soak.sh --seed $seed --hours $hours --size $size)"

bash scripts/setup.sh --native >/dev/null
build="${QUILLET_BUILD_DIR:-build}"
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target test_soak >/dev/null

QUILLET_SOAK_SEED=$seed QUILLET_SOAK_HOURS=$hours QUILLET_SOAK_WIDTH=$width QUILLET_SOAK_HEIGHT=$height QUILLET_SOAK_PROGRESS=1 QUILLET_SOAK_KEEP=$keep \
  QUILLET_SOAK_PICTURE_MINUTES=$pictures QUILLET_SOAK_MISS_PICTURES=$misses \
  exec "$build/tests/test_soak" --gtest_brief=1
