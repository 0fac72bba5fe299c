#!/usr/bin/env bash
# How soon the window's host sounds a tone after the game asks for it (see
# tone_latency.cpp): lone tones with the audio device awake, and the first tone after
# the device has rested, with the time its wake took (target for both: within 25 ms of
# the call). Runs on SDL's disk audio driver (real-time, into a scratch file) and its
# off-screen video driver, so it needs neither a sound card nor a display. Builds the
# bench program in the Release tree of the window (build-release/, or BENCH_BUILD_DIR).
#   bench/tone_latency.sh [TONES, default 50] [RESTS, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD_DIR:-$root/build-release}
log="$build/tone-latency-build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF &&
       cmake --build "$build" -j"${BENCH_JOBS:-4}" --target tone_latency; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "the build failed (log: $log)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" SDL_VIDEODRIVER=offscreen \
  "$build/bench/tone_latency" "${1:-50}" "${2:-5}"
