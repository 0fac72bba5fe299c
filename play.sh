#!/usr/bin/env bash
# Sets up, builds and starts the game. Options are passed on to zedividud.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target zedividud
exec build/src/platform/sdl/zedividud "$@"
