#!/usr/bin/env bash
# The windowed game under Xvfb: the title screen appears pixel for pixel as the
# headless program draws it, with square pixels and in the 4:3 window (see
# window_reference.cpp for how the random dots are allowed for), and closing the
# window or SIGTERM ends the game at once with status 0; the amber monitor shows amber
# and the picture tube's look its scan lines (see look_check.cpp).
#   title_screen_test.sh ZEDIVIDUD WINDOW_REFERENCE CLOSE_WINDOW LOOK_CHECK
# Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail
game=$1 reference=$2 closer=$3 look=$4

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err"; exit 1; }

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
unset SDL_VIDEODRIVER

start_game() {
  "$game" --mute "$@" 2>"$work/game.err" &
  pid=$!
}

# The game's window once it is shown (it stays hidden until its first picture).
find_window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Sets status to the exit status of the game, which must end within 5 seconds.
await_game() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    status="still running after 5 s"
  else
    wait "$pid"
    status=$?
  fi
  pid=
}

# check_title LABEL REFERENCE-OPTIONS: the window of the running game shows the
# title screen (the loading screen passes first; a few tries allow for a slow start).
check_title() {
  local label=$1 matched=
  shift
  sleep 1.5
  for _ in 1 2 3 4 5; do
    import -window "$window" "$work/shot.png" 2>>"$work/import.log" &&
      convert "$work/shot.png" -colorspace gray -depth 8 "pgm:$work/shot.pgm" &&
      "$reference" "$@" "$work/shot.pgm" >"$work/compare.txt" 2>&1 && { matched=yes; break; }
    sleep 1
  done
  [ -n "$matched" ] || fail "$label: the window does not show the title screen: $(cat "$work/compare.txt" 2>/dev/null)"
  echo "$label: $(cat "$work/compare.txt")"
}

# 1. Square pixels, one window pixel per picture pixel; then the close button.
start_game --aspect square --scale 1
window=$(find_window) || fail "no window appeared"
check_title "square"
"$closer" "$window" || fail "could not ask the window to close"
await_game
[ "$status" = 0 ] || fail "closing the window: exit status $status, not 0"

# 2. The default 4:3 window (640x480); then SIGTERM.
start_game
window=$(find_window) || fail "no window appeared the second time"
check_title "4:3" --tall
kill -TERM "$pid"
await_game
[ "$status" = 0 ] || fail "SIGTERM: exit status $status, not 0"

# check_look LABEL KIND: the window of the running game passes look_check KIND.
check_look() {
  local label=$1 kind=$2 matched=
  sleep 1.5
  for _ in 1 2 3 4 5; do
    import -window "$window" "$work/shot.png" 2>>"$work/import.log" &&
      convert "$work/shot.png" -depth 8 "ppm:$work/shot.ppm" &&
      "$look" "$kind" "$work/shot.ppm" >"$work/look.txt" 2>&1 && { matched=yes; break; }
    sleep 1
  done
  [ -n "$matched" ] || fail "$label: $(cat "$work/look.txt" 2>/dev/null)"
  echo "$label: $(cat "$work/look.txt")"
  kill -TERM "$pid"
  await_game
}

# 3. The amber monitor; 4. the picture tube at scale 2 (picture rows 4.8 window rows high).
start_game --monitor amber
window=$(find_window) || fail "no window appeared with --monitor amber"
check_look "--monitor amber" amber
start_game --crt --scale 2
window=$(find_window) || fail "no window appeared with --crt"
check_look "--crt" scan-lines
echo "PASS"
