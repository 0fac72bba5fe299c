#!/usr/bin/env bash
# Measures how soon the game's window shows the cross moved after an arrow key, as a
# distribution over many keys, under its own Xvfb (see key_latency.cpp). Targets: one
# frame at 60 Hz (16.7 ms) at the median, two (33.3 ms) at the 99th percentile; exits
# non-zero when one is missed. Needs a C++ compiler, the X11 headers (libx11-dev),
# Xvfb and xdotool.
#   bench/key_latency.sh [path/to/zedividud] [samples, default 200] [ms between keys, default 300]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
game=${1:-$root/build-release/src/hosts/sdl/zedividud}
samples=${2:-200}
spacing=${3:-300}
if [ ! -x "$game" ]; then
  echo "no game at $game; build a Release one first:" >&2
  echo "  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_TESTS=OFF" >&2
  echo "  cmake --build build-release -j4 --target zedividud" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian: xvfb)" >&2; exit 2; }
# shellcheck source=window_common.sh
source "$here/window_common.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 2; }

work=$(mktemp -d)
pid=
xvfb=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$work/key_latency" "$here/key_latency.cpp" -lX11

start_xvfb "$work" 1024x768

"$game" --mute --aspect square 2>"$work/game.err" &
pid=$!
window=
for _ in $(seq 300); do  # up to 30 s on a loaded machine
  window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the game ended:" >&2; cat "$work/game.err" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared within 30 s" >&2; exit 1; }
sleep 2  # the loading screen and the title screen's dots
# The whole run: about spacing x samples plus a new game every 110 s; the timeout
# only catches a hang.
timeout $((samples * (spacing + 300) / 1000 + 120)) "$work/key_latency" "$window" "$samples" "$spacing"
