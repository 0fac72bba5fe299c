#!/usr/bin/env bash
# Sets up, builds and starts the game. Options are passed on to zedividud.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target zedividud
exec build-play/src/platform/sdl/zedividud "$@"
