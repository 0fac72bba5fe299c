#!/usr/bin/env bash
# Plays real games in the window under an Xvfb of its own, typing with xdotool, and
# records them with --record: the recordings committed in tests/replay/recordings/.
# The player reads where the cross and the target are by playing the recording made so
# far (it is written as it goes) in the replay tool.
#   tests/window/record_games.sh BUILD-DIR OUT-DIR SCENARIO
# SCENARIO: found   cga, level 3: a place found, F1, ESC; the window is closed at the title
#           midnight  hercules, level 1, started at 23:58:50 local time: a place found,
#                   then the clock runs out past midnight; the window is closed at the end
#           assists   cga, level 2, started at 23:59:50 local time, with --time 300 --steps
#                   tap --keys wasdhq: a place found by taps of w a s d across midnight, h
#                   for help, q to stop; the window is closed at the title
set -euo pipefail
build=$(realpath "$1")
out=$(realpath "$2")
scenario=$3
game=$build/src/hosts/sdl/zedividud
replay=$build/tools/replay/zedividud-replay
close=$build/tests/window/close_window
work=$(mktemp -d)
xvfb= pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

# A POSIX TZ that makes the local time HH:MM:SS now.
zone_for() {
  local want now offset
  want=$(( 10#${1:0:2} * 3600 + 10#${1:3:2} * 60 + 10#${1:6:2} ))
  now=$(( $(date -u +%s) % 86400 ))
  offset=$(( (now - want + 86400) % 86400 ))   # local = UTC - offset
  printf 'REC%d:%02d:%02d' $((offset / 3600)) $((offset / 60 % 60)) $((offset % 60))
}

file=$out/window-$scenario.zrec
display=cga zone=UTC
assists=()
[ "$scenario" = midnight ] && display=hercules zone=$(zone_for 23:58:50)
[ "$scenario" = assists ] && zone=$(zone_for 23:59:50) assists=(--time 300 --steps tap --keys wasdhq)
TZ=$zone "$game" --mute --aspect square --display "$display" "${assists[@]}" --record "$file" 2>"$work/game.err" &
pid=$!
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
key() { xdotool key --window "$window" "$@"; }

# The window as it stands, one pixel a picture pixel: the last picture it showed.
shot() { import -window "$window" "$out/window-$scenario.shown.png"; }

state() { "$replay" --recording "$file" --final-state "$work/state" >/dev/null 2>&1 || true; cat "$work/state"; }
field() { awk -v n="$1" '$1 == n { print $2 }' "$work/state"; }

# Steers the cross to the target until the score grows: the same arrow within 0.23 s
# moves 5 units, a lone one 1. With "taps", by taps of w a s d instead: each moves 5,
# however slowly they follow.
find_place() {
  state >/dev/null
  local score dx dy
  score=$(field score)
  for _ in $(seq 400); do
    state >/dev/null
    [ "$(field score)" != "$score" ] && return 0
    dx=$(( $(field targetX) - $(field cursorX) ))
    dy=$(( $(field targetY) - $(field cursorY) ))
    if [ "${1:-}" = taps ]; then
      if [ "$dx" -ge 3 ]; then key d
      elif [ "$dx" -le -3 ]; then key a
      elif [ "$dy" -ge 3 ]; then key w
      elif [ "$dy" -le -3 ]; then key s
      fi
      sleep 0.3
    elif [ "$dx" -ge 3 ]; then key Right; sleep 0.12
    elif [ "$dx" -le -3 ]; then key Left; sleep 0.12
    elif [ "$dx" -ne 0 ]; then sleep 0.35; key $([ "$dx" -gt 0 ] && echo Right || echo Left); sleep 0.35
    elif [ "$dy" -ge 3 ]; then key Up; sleep 0.12
    elif [ "$dy" -le -3 ]; then key Down; sleep 0.12
    elif [ "$dy" -ne 0 ]; then sleep 0.35; key $([ "$dy" -gt 0 ] && echo Up || echo Down); sleep 0.35
    else sleep 0.2
    fi
  done
  echo "no place found" >&2
  return 1
}

sleep 3
case "$scenario" in
  assists)
    key 1; sleep 1; key 2; sleep 3
    find_place taps; sleep 4
    key h; sleep 4
    key q; sleep 8
    shot; "$close" "$window"
    ;;
  found)
    key 1; sleep 1; key 3; sleep 3
    find_place; sleep 4
    key F1; sleep 4
    key Escape; sleep 8
    shot; "$close" "$window"
    ;;
  midnight)
    key 1; sleep 1; key 1; sleep 3
    find_place
    # Wait for the time's-up screen, then a key brings the title back.
    for _ in $(seq 200); do state >/dev/null; [ "$(field timeLeft)" = -1 ] && break; sleep 1; done
    sleep 2; key space; sleep 8
    shot; "$close" "$window"
    ;;
esac
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$pid" || status=$?
pid=
sed 's/^/game: /' "$work/game.err" >&2
# The final picture of the recording must be the one the window showed last.
"$replay" --recording "$file" --final-snap "$work/final.pbm"
convert "$work/final.pbm" -negate "$work/final.png"
differ=$(compare -metric AE "$out/window-$scenario.shown.png" "$work/final.png" null: 2>&1 || true)
echo "$file: $(stat -c %s "$file") bytes, game status $status, $differ pixels differ from the window's last picture"
