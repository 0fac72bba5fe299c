# Sourced by the window tests: an Xvfb of their own, and the game started, found and
# awaited in it. Sets work (a scratch directory) and DISPLAY; the caller sets `game`.
# Exits 77 (skipped) when Xvfb is not installed.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }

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

# play_until_escape FILE: the window shows the recording with --play, and ESC stops it
# long before its end, with status 0.
play_until_escape() {
  local window
  start_game --play "$1"
  window=$(find_window) || fail "--play showed no window"
  sleep 2
  xdotool key --window "$window" Escape
  await_game
  [ "$status" = 0 ] || fail "--play stopped by ESC: status $status"
}
