#!/usr/bin/env bash
# Sets up, builds and starts the game. Options are passed on to zedividud.
# The build is quiet: its output goes to build-play/build.log and is shown only when
# the build fails. The map pack converter is built beside the game when GDAL and GEOS
# are installed; when they are not, it says so.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
mkdir -p build-play
log=build-play/build.log
failed() {
  cat "$log" >&2
  echo "play.sh: the build failed; its output is above and in $log" >&2
  exit 1
}
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF >"$log" 2>&1 || failed
targets=(zedividud)
if reason=$(grep -o "zedividud-mappack left out: .*" "$log"); then
  echo "play.sh: the map pack converter ${reason#zedividud-mappack } (to build it:" \
    "sudo apt-get install libgdal-dev libgeos-dev, then ./play.sh again)" >&2
else
  targets+=(zedividud-mappack)
fi
cmake --build build-play -j"${ZEDIVIDUD_JOBS:-$(nproc)}" --target "${targets[@]}" >>"$log" 2>&1 || failed
[ "${#targets[@]}" = 1 ] || echo "play.sh: the map pack converter is build-play/tools/mappack/zedividud-mappack" >&2
exec build-play/src/hosts/sdl/zedividud "$@"
