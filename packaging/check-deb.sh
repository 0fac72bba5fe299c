#!/usr/bin/env bash
# Builds the Debian package as a distribution does (dpkg-buildpackage on debian/, with
# the headless tests run by dh_auto_test) and checks it: lintian on the source and the
# binary packages with no errors and no warnings; `apt install` of the two .debs (the
# game, and zedividud-mappack, the map pack converter) puts every file in its place; the
# game's package needs no GDAL; the installed converter makes a pack that the installed
# replay tool plays, as do the bundled packs; the installed desktop entry and AppStream
# data are valid; and the game started by the desktop entry's Exec line shows its window
# under Xvfb.
#   packaging/check-deb.sh          leaves build-deb/zedividud_VERSION_ARCH.deb and
#                                   removes the package again if it was not installed;
#                                   build-deb/source-commit names the commit when the
#                                   tree had no changes (./release.sh then takes the .deb)
#   packaging/check-deb.sh --keep   leaves the package installed
# Needs root (or sudo) for apt. The build runs on a copy of the committed and working
# files in build-deb/, so it writes nothing into the tree and picks up no build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
keep=0
[ "${1:-}" = --keep ] && keep=1
as_root=()
[ "$(id -u)" = 0 ] || as_root=(sudo)
tools/install-deps.sh deb

out=build-deb
version=$(dpkg-parsechangelog -S Version)
source_copy=$out/zedividud-$version
# The commit the package is built from, if the tree is exactly that commit.
commit=""
if git rev-parse --verify -q HEAD >/dev/null 2>&1 && [ -z "$(git status --porcelain 2>/dev/null)" ]; then
  commit=$(git rev-parse HEAD)
fi
rm -rf "$out"
mkdir -p "$source_copy"
tar --exclude=./.git --exclude='./build*' --exclude='./obj-*' --exclude=./out --exclude=./tests/browser/node_modules \
  --exclude=./tools/mappack/sources/node_modules -cf - . |
  tar -xf - -C "$source_copy"

echo "== dpkg-buildpackage"
# The package's dates come from debian/changelog, as dpkg-buildpackage sets them when no
# SOURCE_DATE_EPOCH is given: the same .deb whether it is built alone (as CI does) or by
# ./release.sh, which dates its archives to the commit.
(cd "$source_copy" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -us -uc -j4) >"$out/build.log" 2>&1 || {
  tail -50 "$out/build.log"
  echo "FAIL: dpkg-buildpackage; the whole log is $out/build.log"
  exit 1
}
grep -E '^[0-9]+% tests passed|tests failed out of' "$out/build.log" || true
deb=$(echo "$out"/zedividud_"$version"_*.deb)
mappack_deb=$(echo "$out"/zedividud-mappack_"$version"_*.deb)
echo "built $deb and $mappack_deb"
if dpkg-deb -f "$deb" Depends | grep -qi gdal; then
  echo "FAIL: the game's package depends on GDAL: $(dpkg-deb -f "$deb" Depends)"
  exit 1
fi

echo "== lintian"
lintian_status=0
lintian --info --fail-on error,warning "$out"/zedividud_"$version"_*.changes >"$out/lintian.log" 2>&1 ||
  lintian_status=$?
# Lintian's note that it runs as root is about the machine, not the package.
grep -v '^running with root privileges is not recommended!$' "$out/lintian.log" || true
[ "$lintian_status" = 0 ] || { echo "FAIL: lintian"; exit 1; }

echo "== apt install ./$deb ./$mappack_deb"
was_installed=0 mappack_was_installed=0
dpkg-query -W -f='${Status}' zedividud 2>/dev/null | grep -q 'ok installed' && was_installed=1
dpkg-query -W -f='${Status}' zedividud-mappack 2>/dev/null | grep -q 'ok installed' && mappack_was_installed=1
"${as_root[@]}" apt-get install -y --reinstall "$PWD/$deb" "$PWD/$mappack_deb" >"$out/install.log" 2>&1 ||
  { cat "$out/install.log"; echo "FAIL: apt install"; exit 1; }
remove_package() {
  if [ "$keep" = 0 ] && [ "$mappack_was_installed" = 0 ]; then
    "${as_root[@]}" apt-get remove -y zedividud-mappack >/dev/null 2>&1 || true
  fi
  if [ "$keep" = 0 ] && [ "$was_installed" = 0 ]; then
    "${as_root[@]}" apt-get remove -y zedividud >/dev/null 2>&1 || true
  fi
}

id=org.zedividud.zedividud
failed=0
for file in /usr/games/zedividud /usr/games/zedividud-replay \
            /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/zedividud.svg \
            /usr/share/man/man6/zedividud.6.gz /usr/share/man/man6/zedividud-replay.6.gz \
            /usr/games/zedividud-mappack /usr/share/man/man6/zedividud-mappack.6.gz \
            /usr/share/zedividud/packs/README.md /usr/share/zedividud/packs/gelderland.zmap \
            /usr/share/doc/zedividud/copyright /usr/share/doc/zedividud/changelog.gz; do
  if dpkg -S "$file" >/dev/null 2>&1 && [ -e "$file" ]; then
    echo "  $file"
  else
    echo "FAIL: $file is not installed by the package"
    failed=1
  fi
done
if command -v man >/dev/null && ! man -w 6 zedividud-replay >/dev/null 2>&1; then
  echo "FAIL: man finds no zedividud-replay(6)"
  failed=1
fi
[ "$failed" = 0 ] || { remove_package; exit 1; }
echo "== the installed converter makes a pack; it and the bundled packs play in the installed replay tool"
root=$PWD packs_work=$(mktemp -d)
if ! (cd "$packs_work" &&
  /usr/games/zedividud-mappack --outline "$root/tests/mappack/fixtures/two_provinces.geojson" \
    --places "$root/tests/mappack/fixtures/places.csv" --name Twee -o twee.zmap >convert.log 2>&1); then
  cat "$packs_work/convert.log"
  echo "FAIL: the installed zedividud-mappack"
  failed=1
fi
mkdir -p "$packs_work/packs"
cp /usr/share/zedividud/packs/*.zmap "$packs_work/packs/"
[ ! -e "$packs_work/twee.zmap" ] || mv "$packs_work/twee.zmap" "$packs_work/packs/"
bash tests/mappack/bundled_packs.sh /usr/games/zedividud-replay "$packs_work/packs" "$packs_work/play" ||
  failed=1
rm -rf "$packs_work"
[ "$failed" = 0 ] || { remove_package; exit 1; }
desktop-file-validate /usr/share/applications/$id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml

echo "== the installed desktop entry starts the game under Xvfb"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/$id.desktop)
work=$(mktemp -d)
game= xvfb=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
  remove_package
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
# A desktop session's PATH (Debian's default for users), so the game is the one the
# package installed in /usr/games. The entry's Exec line has no field codes to expand.
# shellcheck disable=SC2086
(cd / && env -u SDL_VIDEODRIVER PATH=/usr/local/bin:/usr/bin:/bin:/usr/games $exec_line) \
  2>"$work/game.err" &
game=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
# The loading screen draws the outline and the places over some seconds.
sleep 3
colours=0
[ -n "$window" ] && colours=$(import -window "$window" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0)
if [ -z "$window" ] || ! kill -0 "$game" 2>/dev/null || [ "$colours" -lt 2 ]; then
  echo "FAIL: '$exec_line' from the desktop entry showed no window that stayed open and drew (colours: $colours)"
  sed 's/^/  game: /' "$work/game.err"
  exit 1
fi
import -window "$window" "$out/desktop-entry-start.png" 2>/dev/null || true
echo "  '$exec_line' shows its window, drawn in $colours colours ($out/desktop-entry-start.png)"
[ -z "$commit" ] || echo "$commit" >"$out/source-commit"
echo "PASS: $deb $mappack_deb"
