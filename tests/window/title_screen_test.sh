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

# shellcheck source=xvfb_game.sh
source "$(dirname "$0")/xvfb_game.sh"
for tool in import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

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
