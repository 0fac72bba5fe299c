#!/usr/bin/env bash
# The assists in the window under Xvfb, as a player uses them: no clock, taps and the
# keys w a s d with h for help and q to stop, typed with xdotool and recorded with
# --record. The recording names them in its header, plays back in the replay tool with
# them and every checksum matching, and --play shows it; a bad value is refused before
# the window opens.
#   assist_recording_test.sh ZEDIVIDUD ZEDIVIDUD-REPLAY CLOSE_WINDOW
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
game=$1 replay=$2 closer=$3

# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"

"$game" --time 200 >"$work/out" 2>&1
[ $? = 2 ] && grep -q 'zedividud: --time: unknown time "200" (150, 300, 1500 or off)' "$work/out" ||
  fail "a bad --time: $(cat "$work/out")"
"$game" --steps tap --keys w,a,s,d,SPACE >"$work/out" 2>&1
[ $? = 2 ] && grep -q "keys name SPACE, which switches the step" "$work/out" || fail "SPACE twice: $(cat "$work/out")"

start_game --aspect square --time off --steps tap --keys wasdhq --record "$work/game.zrec"
window=$(find_window) || fail "no window appeared"
sleep 4
xdotool key --window "$window" 1; sleep 3
xdotool key --window "$window" 1; sleep 4
# Two taps of d move 5 each however slowly they come; space makes the next move 1.
xdotool key --window "$window" d; sleep 0.6
xdotool key --window "$window" d; sleep 0.6
xdotool key --window "$window" space; sleep 0.3
xdotool key --window "$window" d; sleep 0.3
xdotool key --window "$window" w; sleep 0.5
xdotool key --window "$window" h; sleep 4
xdotool key --window "$window" q; sleep 5
"$closer" "$window"
await_game
[ "$status" = 0 ] || fail "the recorded game ended with $status"

head -7 "$work/game.zrec" | grep -q "^ZEDIVIDUD RECORDING 2$" || fail "the header is not of format 2"
for line in "assist time off" "assist steps tap" "assist keys w,a,s,d,h,q"; do
  grep -aqx "$line" "$work/game.zrec" || fail "the header lacks \"$line\""
done
"$replay" --recording "$work/game.zrec" --final-state "$work/state.txt" >"$work/out" 2>&1 ||
  fail "playback: $(cat "$work/out")"
grep -q "checksums matched, ended status 0" "$work/out" || fail "playback: $(cat "$work/out")"
for want in "cursorX 451" "cursorY 5301" "tapStep 1" "timeLeft 0"; do
  grep -qx "$want" "$work/state.txt" || fail "the played-back state lacks $want: $(cat "$work/state.txt")"
done

play_until_escape "$work/game.zrec"
echo "recorded with the assists in $(stat -c %s "$work/game.zrec") bytes; played back with them, every checksum matching"
