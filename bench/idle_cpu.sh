#!/usr/bin/env bash
# Measures how much of one CPU core the windowed game uses while it waits for a key:
# at the title screen (cga) and on the driver-message screen (--display text, which
# ends by itself after about 10 s), and, with xdotool, on the instructions screen and
# in a game at level 3 with no key
# pressed (the clock ticks and beeps every second). Also prints each run's peak resident
# size (target: at most 40 MB in a game). Runs the game under its own Xvfb.
#   bench/idle_cpu.sh [path/to/zedividud] [seconds to measure, default 4]
set -euo pipefail

game=${1:-build-release/src/platform/sdl/zedividud}
span=${2:-4}
[ -x "$game" ] || { echo "no game at $game (build first, or pass its path)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian: xvfb)" >&2; exit 2; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
hz=$(getconf CLK_TCK)

# The first free display number from :90 up.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

# CPU ticks (user + system) of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure LABEL SETTLE KEYS ARGS...: starts the game, lets it settle, types the keys
# (xdotool names, space-separated; "-" for none) and measures `span` seconds.
measure() {
  local label=$1 settle=$2 keys=$3
  shift 3
  "$game" "$@" 2>/dev/null &
  local pid=$!
  sleep "$settle"
  if [ "$keys" != - ]; then
    local window
    window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' | head -1)
    # shellcheck disable=SC2086
    xdotool key --window "$window" --delay 300 $keys
    sleep 2
  fi
  if ! kill -0 "$pid" 2>/dev/null; then echo "$label: the game ended early" >&2; return 1; fi
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(ticks "$pid")
  sleep "$span"
  t1=$(date +%s.%N); c1=$(ticks "$pid")
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v c=$((c1 - c0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v peak="$peak" '
    BEGIN {
      share = 100 * c / hz / (t1 - t0); mb = peak / 1024
      printf "%-28s %5.1f%% of one core over %.1f s, peak RSS %.1f MB\n", l, share, t1 - t0, mb
      exit (share > 5 || mb > 40) ? 1 : 0
    }' || missed=yes
}

missed=no
measure "title screen (cga)" 3 - --mute
measure "title screen (hercules)" 3 - --mute --display hercules
measure "driver message (text)" 2 - --mute --display text
if command -v xdotool >/dev/null; then
  measure "instructions screen (cga)" 3 "2" --mute
  measure "a game, no key (cga)" 3 "1 3" --mute
fi
echo "targets: at most 5% of one core and 40 MB resident"
[ "$missed" = no ] || { echo "a target was missed" >&2; exit 1; }
