#!/usr/bin/env bash
# Sets up, builds and starts the game. Options are passed on to zedividud.
# The build is quiet: its output goes to build-play/build.log and is shown only when
# the build fails.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
mkdir -p build-play
log=build-play/build.log
if ! { cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF &&
       cmake --build build-play -j"$(nproc)" --target zedividud; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed; its output is above and in $log" >&2
  exit 1
fi
exec build-play/src/hosts/sdl/zedividud "$@"
