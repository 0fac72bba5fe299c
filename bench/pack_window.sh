#!/usr/bin/env bash
# The loading screen and the game screen of a map pack in the window, under an Xvfb of
# its own, against the built-in map: the window records the session (--record) while
# xdotool plays it: the loading screen from the window's first picture until the title
# screen beeps for a wrong key (wall time, to about 0.05 s), the game screen from the
# recording's elapsed-time readings of two tones (bench/recording_times.py), to the
# microsecond.
#   bench/pack_window.sh GAME PACK      prints "builtin|pack loading S game S" lines
set -euo pipefail
game=$1 pack=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: needs Xvfb and xdotool" >&2; exit 2; }
[ -x "$game" ] || { echo "skipped: no window game at $game" >&2; exit 2; }
# shellcheck source=window_common.sh
source "$root/bench/window_common.sh"
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work: $work" >&2
xvfb= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" 1280x1024
unset SDL_VIDEODRIVER

session() {  # session LABEL [--map PACK]
  local label=$1 window=
  shift
  "$game" --mute "$@" --record "$work/$label.zrec" 2>"$work/$label.err" &
  pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window for $label: $(cat "$work/$label.err")" >&2; return 1; }
  # From the window's first picture (the loading screen) an "x" every 20 ms: the first
  # that the title screen takes (it empties the key buffer first) beeps, and the
  # recording, written as it goes, shows the beep.
  local shown done=
  shown=$(date +%s.%N)
  for _ in $(seq 600); do
    xdotool type --window "$window" --delay 0 x
    if python3 "$root/bench/recording_times.py" "$work/$label.zrec" 2>/dev/null | grep -q '^title_beep'; then
      done=$(date +%s.%N)
      break
    fi
    sleep 0.02
  done
  [ -n "$done" ] || { echo "no title screen for $label" >&2; return 1; }
  loading=$(awk -v a="$shown" -v b="$done" 'BEGIN { printf "%.2f", b - a }')
  sleep 1
  xdotool key --window "$window" 1
  sleep 1
  xdotool type --window "$window" --delay 1 x0
  sleep 3
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$label loading $loading $(python3 "$root/bench/recording_times.py" "$work/$label.zrec" | grep '^game')"
}
session builtin
[ -n "${BUILTIN_ONLY:-}" ] || session pack --map "$pack"
