# Sourced by the window benches (idle_cpu.sh, window_soak.sh): what they need, and how
# they read a process's CPU time. Sets hz (clock ticks a second) and ASAN_OPTIONS.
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
