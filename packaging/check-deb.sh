#!/usr/bin/env bash
# Builds the Debian package as a distribution does (dpkg-buildpackage on debian/, with
# the headless tests run by dh_auto_test) and checks it: lintian with no errors and no
# warnings, every file in its place, the AppStream data valid where it is installed,
# and the game started from the packaged desktop entry under Xvfb.
#   packaging/check-deb.sh      leaves build-deb/zedividud_VERSION_ARCH.deb
# The build runs on a copy of the source tree in build-deb/, so it writes nothing into
# the tree itself and picks up no build folder of a developer's.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh deb

out=build-deb
version=$(dpkg-parsechangelog -S Version)
source_copy=$out/zedividud-$version
rm -rf "$out"
mkdir -p "$source_copy"
tar --exclude=./.git --exclude='./build*' --exclude='./obj-*' --exclude=./out -cf - . |
  tar -xf - -C "$source_copy"

echo "== dpkg-buildpackage"
(cd "$source_copy" && dpkg-buildpackage -us -uc -b -j4) >"$out/build.log" 2>&1 || {
  tail -50 "$out/build.log"
  echo "FAIL: dpkg-buildpackage; the whole log is $out/build.log"
  exit 1
}
grep -E '^[0-9]+% tests passed|tests failed out of' "$out/build.log" || true
deb=$(echo "$out"/zedividud_"$version"_*.deb)
echo "built $deb"

echo "== lintian"
lintian --info --fail-on error,warning "$out"/zedividud_"$version"_*.changes

echo "== the files in their places"
root=$out/root
dpkg-deb -x "$deb" "$root"
id=org.zedividud.zedividud
failed=0
for file in usr/games/zedividud usr/games/zedividud-replay \
            usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/zedividud.svg \
            usr/share/man/man6/zedividud.6.gz usr/share/man/man6/zedividud-replay.6.gz \
            usr/share/doc/zedividud/copyright usr/share/doc/zedividud/changelog.gz; do
  [ -e "$root/$file" ] && echo "  /$file" || { echo "FAIL: /$file is not in the package"; failed=1; }
done
[ "$failed" = 0 ] || exit 1
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate-tree --no-net "$root"

echo "== the packaged desktop entry starts the game under Xvfb"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
work=$(mktemp -d)
game= xvfb=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
# The packaged game, found as a desktop finds it: by the Exec line, on the PATH.
# shellcheck disable=SC2086
DISPLAY=":$(head -1 "$work/display")" PATH="$PWD/$root/usr/games:$PATH" $exec_line 2>"$work/game.err" &
game=$!
window=
for _ in $(seq 100); do
  window=$(DISPLAY=":$(head -1 "$work/display")" xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
sleep 2
if [ -z "$window" ] || ! kill -0 "$game" 2>/dev/null; then
  echo "FAIL: '$exec_line' from the desktop entry showed no window that stayed open"
  sed 's/^/  game: /' "$work/game.err"
  exit 1
fi
echo "  '$exec_line' shows its window and runs"
sed 's/^/  game: /' "$work/game.err"
echo "PASS: $deb"
