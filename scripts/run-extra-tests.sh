#!/usr/bin/env bash
# Checks beyond the native suites, run by scripts/test.sh after them: the demo's run report opened
# in a real headless browser (Debian's Chromium). The demo plays its default activities with
# --report into build/demo-output; Chromium loads the page from its file, and the screenshot it
# takes is kept there as report.png, beside the demo's pictures. Ends with one summary line
# "report in a headless browser: N passed, N failed"; exits non-zero when a check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${QUILLET_BUILD_DIR:-build}
out=$build/demo-output
passed=0
failed=0

check() {  # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "report check failed: $what"
  fi
}

summary() {
  echo "report in a headless browser: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

if [ ! -x "$build/app/demo/quillet-demo" ] || ! command -v chromium >/dev/null; then
  failed=1
  echo "report check failed: needs $build/app/demo/quillet-demo (scripts/build-native.sh) and chromium (scripts/setup.sh)"
  summary
fi

mkdir -p "$out"
rm -f "$out/report.html" "$out/report.png" "$out"/识别截图/miss-*.png
"$build/app/demo/quillet-demo" --output="$out" --report >"$out/demo.log" 2>&1
check "the demo runs and writes its report (see $out/demo.log)" test -s "$out/report.html"
check "the demo's last lines are the game's state at the end" \
  bash -c "tail -5 '$out/demo.log' | grep -c '^game at the end: ' | grep -qx 5"
check "the game at the end counts the five dungeons the demo ran" \
  bash -c "grep '^game at the end: dungeons today: ' '$out/demo.log' | grep -o '[^ ]* [12]/[12]' | wc -l | grep -qx 5"

# As the machine needs Chromium started: no sandbox as root, no GPU, none of the background
# connections that a closed network refuses, and a profile of its own.
profile=$(mktemp -d)
browser=(chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
         --disable-background-networking --disable-component-update --disable-sync
         --user-data-dir="$profile" --enable-logging=stderr --v=0 --hide-scrollbars)
page="file://$(cd "$out" && pwd)/report.html"
timeout 120 "${browser[@]}" --window-size=1280,2000 --screenshot="$out/report.png" "$page" \
  >"$out/chromium.log" 2>&1
code=$?
check "Chromium opens the page and takes its picture (exit code $code, see $out/chromium.log)" \
  bash -c "[ $code -eq 0 ] && [ \$(stat -c %s '$out/report.png' 2>/dev/null || echo 0) -gt 20000 ]"
# The page runs no script, so any console message is the browser's complaint about the page: an
# outside file it would not load, a part it could not read.
check "the page gives no console message (see $out/chromium.log)" \
  bash -c "! grep -q ':CONSOLE' '$out/chromium.log'"

timeout 120 "${browser[@]}" --dump-dom "$page" >"$out/report-dom.html" 2>/dev/null
pictures=$(ls "$out"/*.png "$out"/识别截图/*.png 2>/dev/null | grep -vc '/report.png$')
images=$(grep -o '<img ' "$out/report-dom.html" | wc -l)
check "the loaded page holds its sections and every picture ($images images for $pictures files)" \
  bash -c "grep -q 'The game at the end' '$out/report-dom.html' && grep -q 'Time line' '$out/report-dom.html' &&
           grep -q 'quiz: ' '$out/report-dom.html' && [ $images -ge $pictures ] && [ $pictures -gt 0 ]"
rm -rf "$profile"
echo "report: $out/report.html, its picture in a browser: $out/report.png"
summary
