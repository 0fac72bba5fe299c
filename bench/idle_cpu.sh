#!/usr/bin/env bash
# Measures what the windowed game costs while it waits: its share of one CPU core and
# its wake-ups per second (context switches of all its threads), over a few seconds on
# each screen that waits: the title screen and the level menu after their dots, the
# instructions, the driver message (--display text: its wait reads the clock, and it
# ends by itself after about 10 s), and a game at level 3 with no key pressed (the clock
# ticks every second), muted and with sound on through SDL's disk audio driver (which
# plays in real time into a file; the device wakes for each tick and rests between). Also prints each run's peak resident size. Runs the
# game under its own Xvfb; keys are typed with xdotool.
#   bench/idle_cpu.sh [path/to/zedividud] [seconds to measure, default 4]
set -euo pipefail

game=${1:-build-release/src/hosts/sdl/zedividud}
span=${2:-4}
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"
window_bench_needs "$game"
work=$(mktemp -d)

xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb "$work" 1280x1024

# With perf, the CPU time of the span is read to the microsecond instead (task-clock of
# all the process's threads); the clock ticks of 1/100 s resolve a few seconds only to
# about 0.25 % of a core.
use_perf=no
if command -v perf >/dev/null && perf stat -e task-clock -x, true >/dev/null 2>&1; then use_perf=yes; fi
# Context switches of all threads so far; threads that ended are not counted, so the
# figure is read only while the process runs.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

missed=no
# measure LABEL CPU% WAKEUPS SETTLE KEYS ARGS...: starts the game, lets it settle, types
# the keys (xdotool names, space-separated; "-" for none) and measures `span` seconds
# against the targets (a wake-up target of "-" is not checked).
measure() {
  local label=$1 cpu_target=$2 wake_target=$3 settle=$4 keys=$5
  shift 5
  "$game" "$@" 2>/dev/null &
  local pid=$!
  sleep "$settle"
  if [ "$keys" != - ]; then
    local window
    window=$(xdotool search --onlyvisible --name '^ZEDIVIDUD$' | head -1)
    # shellcheck disable=SC2086
    xdotool key --window "$window" --delay 300 $keys
    sleep 2
  fi
  if ! kill -0 "$pid" 2>/dev/null; then echo "$label: the game ended early" >&2; missed=yes; return 0; fi
  local t0 c0 s0 t1 c1 s1 cpu perf_switches=""
  t0=$(date +%s.%N); c0=$(ticks "$pid"); s0=$(switches "$pid")
  if [ "$use_perf" = yes ]; then
    # task-clock in milliseconds, as seconds; and the context switches, which count the
    # threads that ended meanwhile too (the audio device's, closed when it rests)
    local counts
    counts=$(perf stat -e task-clock,context-switches -x, -p "$pid" sleep "$span" 2>&1 >/dev/null)
    cpu=$(awk -F, '$3 ~ /task-clock/ { printf "%.6f", $1 / 1000 }' <<<"$counts")
    perf_switches=$(awk -F, '$3 ~ /context-switches/ { print $1 }' <<<"$counts")
  else
    sleep "$span"
  fi
  t1=$(date +%s.%N); c1=$(ticks "$pid"); s1=$(switches "$pid")
  [[ "${perf_switches:-}" =~ ^[0-9]+$ ]] && { s0=0; s1=$perf_switches; }
  [ -n "${cpu:-}" ] || cpu=$(awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.6f", c / hz }')
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v cpu="$cpu" -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" -v peak="$peak" \
      -v ct="$cpu_target" -v wt="$wake_target" '
    BEGIN {
      span = t1 - t0; share = 100 * cpu / span; rate = s / span; mb = peak / 1024
      wtext = wt == "-" ? "" : sprintf(" (at most %d)", wt)
      printf "%-36s %5.2f%% of a core (at most %.1f%%), %6.1f wake-ups/s%s, peak RSS %.1f MB\n",
             l, share, ct, rate, wtext, mb
      exit (share > ct || (wt != "-" && rate > wt) || mb > 40) ? 1 : 0
    }' || missed=yes
}

# Without perf a CPU share is counted in whole clock ticks (1/100 s), so a few seconds
# resolve it to about 0.25 % of a core: the low targets then need a longer span.
clock_text="CPU from perf's task-clock"
[ "$use_perf" = yes ] || clock_text="CPU in clock ticks of 1/$hz s"
echo "idle costs over ${span} s, whole process, all threads, $clock_text (Release build at $game)"
measure "title screen (cga), muted" 0.2 5 3 - --mute
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  measure "title screen (cga), sound on (disk)" 0.2 5 5 - --display cga
measure "title screen (hercules), muted" 0.2 5 3 - --mute --display hercules
measure "level menu, muted" 0.2 5 3 "1" --mute
measure "instructions, muted" 0.2 5 3 "2" --mute
measure "driver message (text), muted" 0.3 25 1 - --mute --display text
measure "a game with no key, muted" 0.5 30 3 "1 3" --mute
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
  measure "a game with no key, sound on (disk)" 0.5 50 3 "1 3"
echo "targets: CPU and wake-ups as listed; at most 40 MB resident"
[ "$missed" = no ] || { echo "a target was missed" >&2; exit 1; }
