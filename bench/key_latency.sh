#!/usr/bin/env bash
# Measures how soon the game's window shows its answer to a key ("2" at the title
# screen), under its own Xvfb. Needs a C++ compiler and the X11 headers (libx11-dev).
#   bench/key_latency.sh [path/to/zedividud] [rounds, default 5]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-build/src/platform/sdl/zedividud}
rounds=${2:-5}
[ -x "$game" ] || { echo "no game at $game (build first, or pass its path)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian: xvfb)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 2; }

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
c++ -std=c++20 -O2 -o "$work/key_latency" "$here/key_latency.cpp" -lX11

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

"$game" --mute --aspect square 2>/dev/null &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
"$work/key_latency" "$window" "$rounds"
