#!/usr/bin/env bash
# A long session of the windowed game under keys typed at random: one key every 150 ms
# for MINUTES (default 10), drawn from the arrows (most of them), F1, letters, digits 1
# to 8, ENTER, SPACE and now and then ESC (never "9", which would end the program), so
# that the title screen, the level menu, the instructions, games, help sequences, finds
# and time's-up screens all come round. Prints, minute by minute, the game's share of one
# core and its resident size, then the whole run's CPU share and the growth of the
# resident size after the first minute against their targets. Runs the game muted under
# its own Xvfb; the keys come from one xdotool process.
#   bench/window_soak.sh [path/to/zedividud] [MINUTES]
set -euo pipefail

game=${1:-build-release/src/hosts/sdl/zedividud}
minutes=${2:-10}
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"
window_bench_needs "$game"

cpu_target=2.0      # % of one core over the whole run
growth_target=1024  # KB of resident size gained after the first minute
interval_ms=150

work=$(mktemp -d)
pid= typist= xvfb=
cleanup() {
  for p in $typist $pid $xvfb; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024
unset SDL_VIDEODRIVER

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

"$game" --mute 2>"$work/game.err" &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not appear: $(cat "$work/game.err")" >&2; exit 1; }
sleep 3  # past the loading screen

# The keys of the whole run, drawn at random (seeded by SOAK_SEED, default 1).
count=$((minutes * 60 * 1000 / interval_ms))
python3 - "$count" "${SOAK_SEED:-1}" >"$work/keys" <<'END'
import random, sys
count, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
arrows = ["Up", "Down", "Left", "Right"]
others = ["F1"] * 6 + list("abcdefghijklmnopqrstuvwxyz") + list("12345678") + ["Return", "space"] * 2 + ["Escape"]
print(" ".join(rng.choice(arrows) if rng.random() < 0.6 else rng.choice(others) for _ in range(count)))
END
# shellcheck disable=SC2046
xdotool key --window "$window" --delay "$interval_ms" $(cat "$work/keys") &
typist=$!

start=$(date +%s.%N)
c0=$(ticks "$pid")
first_rss=
previous=$c0
echo "soak of $game: a random key every $interval_ms ms for $minutes min, F1 among them (muted, Xvfb)"
for minute in $(seq "$minutes"); do
  sleep 60
  kill -0 "$pid" 2>/dev/null || { echo "the game ended in minute $minute: $(cat "$work/game.err")" >&2; exit 1; }
  now=$(ticks "$pid")
  rss=$(rss_kb "$pid")
  [ -n "$first_rss" ] || first_rss=$rss
  awk -v m="$minute" -v c=$((now - previous)) -v hz="$hz" -v r="$rss" \
    'BEGIN { printf "minute %2d: %5.2f%% of a core, %6.1f MB resident\n", m, 100 * c / hz / 60, r / 1024 }'
  previous=$now
done
end=$(date +%s.%N)
c1=$(ticks "$pid")
last_rss=$(rss_kb "$pid")
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
kill "$typist" 2>/dev/null || true
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

awk -v c=$((c1 - c0)) -v hz="$hz" -v t0="$start" -v t1="$end" -v r1="$first_rss" -v r2="$last_rss" \
    -v peak="$peak" -v ct="$cpu_target" -v gt="$growth_target" '
  BEGIN {
    share = 100 * c / hz / (t1 - t0); growth = r2 - r1
    printf "CPU: %.2f%% of a core over %.0f s (target at most %.1f%%): %s\n", share, t1 - t0, ct,
           share <= ct ? "met" : "missed"
    printf "memory: %.1f MB resident after the first minute, %.1f MB at the end, %+d KB (target at most %+d KB): %s; peak %.1f MB\n",
           r1 / 1024, r2 / 1024, growth, gt, growth <= gt ? "met" : "missed", peak / 1024
    exit (share > ct || growth > gt) ? 1 : 0
  }'
