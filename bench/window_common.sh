# Sourced by the window benches (idle_cpu.sh, window_soak.sh, window_waits.sh,
# key_latency.sh, pack_window.sh): what they need, their own X server, and how they read
# a process's CPU time. Sets hz (clock ticks a second) and ASAN_OPTIONS.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
hz=$(getconf CLK_TCK)

# window_bench_needs GAME: exits 2 unless the game, Xvfb and xdotool are there.
window_bench_needs() {
  [ -x "$1" ] || { echo "no game at $1 (build first, or pass its path)" >&2; exit 2; }
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian: xvfb)" >&2; exit 2; }
  command -v xdotool >/dev/null || { echo "xdotool is not installed (Debian: xdotool)" >&2; exit 2; }
}

# CPU ticks (user + system) of a process so far, all threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# start_xvfb WORK WIDTHxHEIGHT: starts an Xvfb of its own on a display it picks itself,
# sets xvfb to its process and exports DISPLAY; exits 1 with Xvfb's words if it does not
# start. The caller's EXIT trap kills "$xvfb".
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$1/display")"
}
