#!/usr/bin/env bash
# Runs every end-to-end program of build-win64/tests/wine under Wine on a virtual X display, once
# on a 24-bit display (32 bits per pixel to Windows) and once on a 16-bit one, and checks that
# quillet.exe starts. Prints each program's failed checks and one summary line per program and
# display; exits non-zero when anything failed, crashed or hung.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win64

export WINEPREFIX=$build/wineprefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no prompts to install .NET or the HTML engine
export LC_ALL=C.UTF-8                     # Chinese arguments reach Wine intact
logs=$build/wine-logs

# A TZ value whose local time reads HOUR:00 now (the offset east of UTC, as POSIX writes it).
clock_reading() {
  local now offset
  now=$(( $(date -u +%s) % 86400 ))
  offset=$(( ($1 * 3600 - now + 86400) % 86400 ))
  printf 'QLT-%02d:%02d:%02d' $((offset / 3600)) $((offset % 3600 / 60)) $((offset % 60))
}

# Everything that talks to Wine runs on one display, in one wine server that ends with it: a server
# left from a session without a display would refuse to make windows.
on_display() {
  local depth=$1 status=0 label
  label="$depth-bit display"
  [ "$depth" = 24 ] && label="32-bit display"

  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: making the Wine prefix $WINEPREFIX"
    timeout 300 wine wineboot -i >"$logs/wineboot.log" 2>&1 || { echo "wineboot failed, see $logs/wineboot.log"; return 1; }
  fi
  # The game's captions are drawn in SimSun; Debian's stand-in is the bitmap-carrying Sharp face.
  timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 宋体 /t REG_SZ \
    /d "WenQuanYi Zen Hei Sharp" /f >>"$logs/setup.log" 2>&1 || { echo "could not map the font"; status=1; }
  # Xvfb runs no window manager: Wine places and maximises its windows itself, so that a maximised
  # window is where Windows says it is (the screen copy of the capture relies on it).
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >>"$logs/setup.log" 2>&1 || { echo "could not set up window placement"; status=1; }
  # A program that crashes writes its backtrace to its log and ends, instead of waiting behind
  # Wine's crash dialog, which would cover the game for every later check.
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >>"$logs/setup.log" 2>&1 || { echo "could not turn off the crash dialog"; status=1; }

  local version seen
  version="Quillet $(tr -d '\r\n' <"$root/resources/version.txt")"
  seen=$(timeout 60 wine "$build/app/win32/quillet.exe" --version 2>>"$logs/quillet.log" | tr -d '\r')
  if [ "$seen" = "$version" ]; then
    echo "wine quillet.exe --version, $label: 1 passed, 0 failed"
  else
    echo "wine quillet.exe --version, $label: 0 passed, 1 failed (printed \"$seen\")"
    status=1
  fi

  local program name output code summary limit clock
  for program in "$build"/tests/wine/*_test.exe; do
    name=$(basename "$program" .exe)
    # The day of play (quillet.exe playing the routines) runs on the 32-bit display only: it takes
    # minutes, and the 16-bit display's pictures are proven by the quiz of wine_e2e_test.
    [ "$name" = wine_play_test ] && [ "$depth" != 24 ] && continue
    # The end-to-end scenarios have two minutes each, the day of play a few minutes for each
    # routine; the other programs are quick.
    limit=300
    [ "$name" = wine_e2e_test ] && limit=900
    [ "$name" = wine_play_test ] && limit=1500
    # The control window's player scenarios (real quillet.exe runs typed into, closed and scaled).
    [ "$name" = wine_control_window_test ] && limit=600
    # The day of play meets the late world boss in its hour: Wine gives a program the local time of
    # the TZ it was started with, and the programs it starts (the test browser, quillet.exe) inherit it.
    clock=()
    [ "$name" = wine_play_test ] && clock=(env "TZ=$(clock_reading 22)")
    output=$(cd "$build/tests/wine" && "${clock[@]}" timeout "$limit" wine "$program" 2>>"$logs/$name-$depth.log" | tr -d '\r')
    code=$?
    printf '%s\n' "$output" | grep -v '^wine: [0-9]* passed, [0-9]* failed$' | sed '/^$/d'
    summary=$(printf '%s\n' "$output" | sed -n 's/^wine: \([0-9]* passed, [0-9]* failed\)$/\1/p' | tail -1)
    if [ "$code" -eq 124 ]; then
      echo "$name, $label: 0 passed, 1 failed (timed out after $limit s)"
      status=1
    elif [ -z "$summary" ]; then
      echo "$name, $label: 0 passed, 1 failed (no summary, exit code $code)"
      status=1
    else
      echo "$name, $label: $summary"
      if [ "$code" -ne 0 ]; then
        status=1
        case $summary in *" 0 failed") echo "$name, $label: 0 passed, 1 failed (exit code $code)" ;; esac
      fi
    fi
  done

  # Pictures the programs saved (the control window's tabs, the game after the quiz and after each
  # scenario of play) go with the logs.
  cp "$build"/tests/wine/*.png "$logs"/ 2>/dev/null
  timeout 60 wineserver -k >/dev/null 2>&1
  return $status
}

if [ "${1:-}" = "--on-display" ]; then
  on_display "$2"
  exit $?
fi

shopt -s nullglob
programs=("$build"/tests/wine/*_test.exe)
if [ ${#programs[@]} -eq 0 ] || [ ! -f "$build/app/win32/quillet.exe" ]; then
  echo "run-wine-tests: nothing to run in $build; build it first with scripts/build-windows.sh"
  exit 1
fi
mkdir -p "$logs"
rm -f "$logs"/*.png "$build"/tests/wine/*.png  # pictures of an earlier run would pass for this one's
# A server of this prefix still running from an earlier, interrupted run holds the old display.
timeout 60 wineserver -k >/dev/null 2>&1

status=0
for depth in 24 16; do
  timeout 2400 xvfb-run -a -s "-screen 0 1280x1024x$depth" bash "$0" --on-display "$depth"
  code=$?
  if [ "$code" -ne 0 ]; then
    status=1
    [ "$code" -eq 124 ] && echo "wine run on the $depth-bit display: 0 passed, 1 failed (timed out)"
  fi
  timeout 60 wineserver -k >/dev/null 2>&1
done
exit $status
