#!/usr/bin/env bash
# Recording in the window under Xvfb, as a player does it: a session typed with xdotool
# and recorded with --record plays back in the replay tool with every checksum matching,
# its final picture is the one the window showed last (square pixels at scale 1), and
# --play shows it until ESC stops it; a file that cannot be written or played is refused
# before the window opens; one that fails as it goes is said at once.
#   recording_test.sh ZEDIVIDUD ZEDIVIDUD-REPLAY CLOSE_WINDOW
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
game=$1 replay=$2 closer=$3

# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
for tool in import convert compare; do
  command -v "$tool" >/dev/null || fail "ImageMagick's $tool is not installed"
done

# Refused before any window opens: status 2 and one line.
"$game" --record /nonexistent/folder/game.zrec >"$work/out" 2>&1
[ $? = 2 ] && grep -q "cannot write the recording /nonexistent/folder/game.zrec" "$work/out" ||
  fail "an unwritable --record: $(cat "$work/out")"
printf 'ZEDIVIDUD RECORDING 9\nprogram 9.0.0\n\n' >"$work/later.zrec"
"$game" --play "$work/later.zrec" >"$work/out" 2>&1
[ $? = 2 ] && grep -q "made by zedividud 9.0.0 in recording format 9" "$work/out" ||
  fail "a later format: $(cat "$work/out")"

# A recording that cannot be written is said at once; the game plays on, and ends with
# status 1.
start_game --record /dev/full
window=$(find_window) || fail "--record /dev/full: no window appeared"
sleep 1
grep -q "cannot write the recording /dev/full: No space left on device; the game goes on" "$work/game.err" ||
  fail "--record /dev/full was not said at once: $(cat "$work/game.err")"
"$closer" "$window"
await_game
[ "$status" = 1 ] || fail "--record /dev/full ended with $status, not 1"
grep -q "the recording /dev/full is incomplete" "$work/game.err" || fail "--record /dev/full: $(cat "$work/game.err")"

# A session: level 3, a few arrows, ESC back to the title; the window closed there.
start_game --aspect square --record "$work/game.zrec"
window=$(find_window) || fail "no window appeared"
# Each screen empties the key buffer once it has drawn its texts: the sleeps leave it
# time for that, also in a sanitized build.
sleep 4
xdotool key --window "$window" 1; sleep 3
xdotool key --window "$window" 3; sleep 4
xdotool key --window "$window" Right Right Right Up; sleep 1
xdotool key --window "$window" Escape; sleep 6
import -window "$window" "$work/shown.png" || fail "no screenshot"
"$closer" "$window"
await_game
[ "$status" = 0 ] || fail "the recorded game ended with $status"

"$replay" --recording "$work/game.zrec" --final-snap "$work/final.pbm" --final-state "$work/state.txt" \
  >"$work/out" 2>&1 || fail "playback: $(cat "$work/out")"
grep -q "checksums matched, ended status 0" "$work/out" || fail "playback: $(cat "$work/out")"
grep -qx "level 3" "$work/state.txt" || fail "the recorded game was not at level 3: $(cat "$work/state.txt")"
convert "$work/final.pbm" -negate "$work/final.png"
differ=$(compare -metric AE "$work/shown.png" "$work/final.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the final picture differs from the window's last in $differ pixels"

# --play shows it; ESC stops it long before its end.
play_until_escape "$work/game.zrec"
echo "recorded $(stat -c %s "$work/game.zrec") bytes; played back with every checksum matching; ESC stops --play"
