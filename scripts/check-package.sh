#!/usr/bin/env bash
# Checks the players' downloads, run by scripts/test.sh after the Wine tests: scripts/package.sh
# makes both zips into dist/; each holds exactly its files with the right sums and its own sum
# beside it; a second packaging and a relink of quillet.exe give the same bytes; the version
# resource read back from the exe (tools/package/read_version.py) is the version quillet.exe
# --version prints under Wine; the exe needs no DLL beyond Windows' own; the guide opened in
# headless Chromium describes every tab of the control window with its picture. The screenshot of
# the guide is kept as build-win64/package-check/guide.png. Ends with one summary line
# "package: N passed, N failed"; exits non-zero when a check failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=build-win64/package-check
version=$(tr -d '\r\n' <resources/version.txt)
tabs=(主线,日常 副本挑战 日常活动 喊话 挂机状态显示 技术支持 定时与通知)
files=(CHANGES.txt LICENSE.txt QuilletUpdate.sample.ini SHA256SUMS.txt THIRD-PARTY-NOTICES.txt quillet.exe 使用说明.html)
passed=0
failed=0

check() {  # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "package check failed: $what"
  fi
}

summary() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

rm -rf "$out" && mkdir -p "$out"
rm -f dist/Quillet-*.zip dist/Quillet-*.zip.sha256
check "scripts/package.sh makes the zips (see $out/package.log)" \
  bash -c "bash scripts/package.sh >'$out/package.log' 2>&1"
[ "$failed" -eq 0 ] || { cat "$out/package.log"; summary; }

for arch in win64 win32; do
  name=Quillet-$version-$arch
  zip=dist/$name.zip
  unpacked=$out/$arch
  check "$zip is there with its sum beside it" \
    bash -c "[ -s '$zip' ] && cd dist && sha256sum --quiet -c '$name.zip.sha256'"
  check "the packaging prints the zip's sum" \
    grep -q "^$(cut -d' ' -f1 "$zip.sha256" 2>/dev/null)  .*/$name.zip\$" "$out/package.log"
  python3 -c "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])" "$zip" "$unpacked" 2>/dev/null
  listed=$(python3 -c "import sys, zipfile; print('\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))" "$zip" 2>/dev/null)
  expected=$(printf "$name/%s\n" "${files[@]}")
  check "$zip holds exactly: ${files[*]} (holds: $(echo $listed))" [ "$listed" = "$expected" ]
  check "$zip: every file's sum in SHA256SUMS.txt is right and every file is listed" \
    bash -c "cd '$unpacked/$name' && sha256sum --quiet -c SHA256SUMS.txt &&
             [ \"\$(cut -d'*' -f2 SHA256SUMS.txt)\" = \"\$(ls | grep -vx SHA256SUMS.txt | LC_ALL=C sort)\" ]"

  exe=$unpacked/$name/quillet.exe
  resource=$(python3 tools/package/read_version.py "$exe" 2>&1)
  printf '%s\n' "$resource" >"$out/$arch-version-resource.txt"
  field() { printf '%s\n' "$resource" | sed -n "s/^$1=//p"; }
  fixed=$version
  while [ "$(tr -cd . <<<"$fixed" | wc -c)" -lt 3 ]; do fixed=$fixed.0; done
  check "$arch quillet.exe's version resource: product Quillet, version $version, description and copyright ($out/$arch-version-resource.txt)" \
    bash -c "[ '$(field ProductName)' = Quillet ] && [ '$(field FileVersion)' = '$version' ] &&
             [ '$(field ProductVersion)' = '$version' ] && [ '$(field FixedFileVersion)' = '$fixed' ] &&
             [ '$(field FixedProductVersion)' = '$fixed' ] && [ -n '$(field FileDescription)' ] &&
             [ -n '$(field LegalCopyright)' ]"
  [ "$arch" = win64 ] && win64_resource_version=$(field ProductVersion)
  [ "$arch" = win32 ] && win32_resource_version=$(field ProductVersion)
  prefix=x86_64-w64-mingw32
  [ "$arch" = win32 ] && prefix=i686-w64-mingw32
  # What a bare Windows has: a DLL of the compiler's runtime here would mean it was not linked in.
  imports=$($prefix-objdump -p "$exe" 2>/dev/null | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  echo "$imports" >"$out/$arch-imports.txt"
  check "$arch quillet.exe imports only Windows' own DLLs ($(echo $imports))" \
    bash -c "[ -n '$imports' ] && ! grep -vxE '(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|wininet|windowscodecs|msvcrt|shlwapi|comdlg32|version|uxtheme|dwmapi|shcore|api-ms-win-[a-z0-9-]+)\.dll' <<<'$imports'"
done

# The same builds packaged again, elsewhere: the same bytes.
second=$out/second
check "a second packaging gives byte-identical zips" \
  bash -c "bash scripts/package.sh --out '$second' >/dev/null 2>&1 &&
           cmp -s dist/Quillet-$version-win64.zip '$second/Quillet-$version-win64.zip' &&
           cmp -s dist/Quillet-$version-win32.zip '$second/Quillet-$version-win32.zip'"
# And the program linked again from the same objects: the same bytes (no time in the PE header).
for build in build-win64 build-win32; do
  exe=$build/app/win32/quillet.exe
  before=$(sha256sum "$exe" | cut -d' ' -f1)
  rm -f "$exe"
  cmake --build "$build" --target quillet >"$out/relink-$build.log" 2>&1
  check "$exe linked again is byte-identical (see $out/relink-$build.log)" \
    bash -c "[ -f '$exe' ] && [ \"\$(sha256sum '$exe' | cut -d' ' -f1)\" = '$before' ]"
done

# The version the program prints, under Wine (the prefix the Wine tests made).
printed=$(WINEPREFIX=$root/build-win64/wineprefix WINEDEBUG=-all timeout 60 \
          wine "$out/win64/Quillet-$version-win64/quillet.exe" --version 2>"$out/wine-version.log" | tr -d '\r')
WINEPREFIX=$root/build-win64/wineprefix timeout 60 wineserver -k >/dev/null 2>&1
check "quillet.exe --version under Wine (\"$printed\") names the version of both exes' resources" \
  bash -c "[ '$printed' = 'Quillet $version' ] && [ '$printed' = 'Quillet ${win64_resource_version:-}' ] &&
           [ '$printed' = 'Quillet ${win32_resource_version:-}' ]"

# The guide in a real browser: the page is loaded, its pictures decoded, its picture taken.
guide=$out/win64/Quillet-$version-win64/使用说明.html
check "the guide names the version and every tab of the control window" \
  bash -c "grep -q '<title>Quillet $version ' '$guide' && for t in ${tabs[*]}; do grep -q \"<h2 id=\\\"tab[0-6]\\\">[0-9]*\\. “\$t”页\" '$guide' || exit 1; done"
if command -v chromium >/dev/null; then
  profile=$(mktemp -d)
  browser=(chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
           --disable-background-networking --disable-component-update --disable-sync
           --user-data-dir="$profile" --enable-logging=stderr --v=0 --hide-scrollbars)
  page="file://$(cd "$(dirname "$guide")" && pwd)/使用说明.html"
  timeout 120 "${browser[@]}" --window-size=1000,11000 --screenshot="$out/guide.png" "$page" >"$out/chromium.log" 2>&1
  code=$?
  check "Chromium opens the guide and takes its picture (exit code $code, see $out/chromium.log)" \
    bash -c "[ $code -eq 0 ] && [ \$(stat -c %s '$out/guide.png' 2>/dev/null || echo 0) -gt 100000 ]"
  check "the guide gives no console message (see $out/chromium.log)" bash -c "! grep -q ':CONSOLE' '$out/chromium.log'"
  # A copy of the page that writes, once loaded, each picture's decoded size and what heads it.
  probe=$out/guide-probe.html
  { cat "$guide"
    echo "<script>addEventListener('load', () => { document.body.setAttribute('data-pictures',"
    echo "  [...document.images].map(i => i.previousElementSibling === null && i.closest('figure') ?"
    echo "    i.closest('figure').previousElementSibling.id + ':' + i.naturalWidth + 'x' + i.naturalHeight : '').join(' ')); });</script>"
  } >"$probe"
  timeout 120 "${browser[@]}" --virtual-time-budget=5000 --dump-dom "file://$(cd "$out" && pwd)/guide-probe.html" \
    >"$out/guide-dom.html" 2>/dev/null
  pictures=$(sed -n 's/.*data-pictures="\([^"]*\)".*/\1/p' "$out/guide-dom.html" | head -1)
  check "each tab's section in the loaded guide shows its picture of the control window ($pictures)" \
    bash -c "for t in 0 1 2 3 4 5 6; do grep -qE \"(^| )tab\$t:5[0-9][0-9]x[34][0-9][0-9]( |\\\$)\" <<<'$pictures' || exit 1; done"
  rm -rf "$profile"
else
  check "chromium is installed (scripts/setup.sh)" false
fi
echo "package: dist/Quillet-$version-win64.zip, dist/Quillet-$version-win32.zip; the guide in a browser: $out/guide.png"
summary
