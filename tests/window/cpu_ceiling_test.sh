#!/usr/bin/env bash
# The windowed game under Xvfb sleeps through its timed waits (which read the clock but
# no keys) even when a key is waiting in the buffer: each case stays under 10 % of one
# core over the wait. The cases: a key typed into the driver message's ten seconds
# (--display text), and F1 followed by a letter in a game (the help sequence's blinks;
# the wait after "Tijd is om" is the same timed wait).
#   cpu_ceiling_test.sh ZEDIVIDUD
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
game=$1
# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
ceiling=10  # % of one core
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# within LABEL SECONDS: the game's CPU share over the next SECONDS is under the ceiling.
within() {
  local label=$1 seconds=$2 c0 c1
  c0=$(ticks "$pid") || fail "$label: the game ended early"
  sleep "$seconds"
  c1=$(ticks "$pid") || fail "$label: the game ended early"
  awk -v l="$label" -v c=$((c1 - c0)) -v hz="$hz" -v s="$seconds" -v top="$ceiling" '
    BEGIN { share = 100 * c / hz / s; printf "%s: %.1f%% of a core (under %d%%)\n", l, share, top
            exit share < top ? 0 : 1 }' || fail "$label: above the ceiling"
}

start_game --display text
window=$(find_window) || fail "driver message: no window appeared"
sleep 1.5
xdotool key --window "$window" a
within "driver message with a key waiting" 6
kill -TERM "$pid"; wait "$pid" 2>/dev/null; pid=

start_game
window=$(find_window) || fail "help: no window appeared"
sleep 4
xdotool key --window "$window" --delay 400 1 3
sleep 2
for round in 1 2 3; do
  xdotool key --window "$window" --delay 100 F1 x
  within "help sequence $round with a letter waiting" 1.8
  sleep 0.5
done
kill -TERM "$pid"; wait "$pid" 2>/dev/null; pid=
echo "PASS"
