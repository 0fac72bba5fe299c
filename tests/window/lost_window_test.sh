#!/usr/bin/env bash
# The windowed game under Xvfb loses its window from outside, not by a close: another
# client kills its X connection (xdotool windowkill, as xkill does) or destroys the
# window. Either way the game ends within 5 s with status 0 and prints nothing, as for
# a close (muted, so that no "no sound" line is expected either).
#   lost_window_test.sh ZEDIVIDUD CLOSE_WINDOW
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
game=$1 closer=$2
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"

# lose LABEL SETTLE KEYS HOW: starts the game, waits SETTLE seconds, types KEYS ("-" for
# none), then takes the window away: HOW is "kill" or "destroy".
lose() {
  local label=$1 settle=$2 keys=$3 how=$4 window
  start_game
  window=$(find_window) || fail "$label: no window appeared"
  sleep "$settle"
  # shellcheck disable=SC2086
  [ "$keys" = - ] || xdotool key --window "$window" --delay 300 $keys
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$label: the game ended before its window was taken"
  case $how in
    kill) xdotool windowkill "$window" || fail "$label: xdotool windowkill failed" ;;
    destroy) "$closer" --destroy "$window" || fail "$label: could not destroy the window" ;;
  esac
  await_game
  [ "$status" = 0 ] || fail "$label: exit status $status, not 0"
  [ -s "$work/game.err" ] && fail "$label: the game printed to stderr"
  echo "$label: status 0, nothing printed"
}

lose "connection killed on the title screen" 0 - kill
lose "window destroyed on the title screen, after its dots" 4 - destroy
lose "connection killed in a game" 1 "1 3" kill
lose "window destroyed in a game" 1 "1 3" destroy
echo "PASS"
