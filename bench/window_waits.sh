#!/usr/bin/env bash
# What the window's waits cost with keys pending, and how many seam calls a session
# makes, with and without --record; then how fast its recordings play back.
#  (a) the CPU share of the timed waits with keys typed during them: the driver message
#      (--display text, 10 s), the help blinks (F1) and the game's end with the
#      time's-up screen, each with and without --record;
#  (b) seam calls a second on each screen (title, instructions, level menu, a game, the
#      help, the game's end and the time's-up screen, the driver message), counted from
#      the --record file: each key typed as a marker is recorded with the call it came
#      in, so the calls between two markers over the time between them is the rate (the
#      wrapped host makes the calls the bare one does: tests/hosts/wrapped_host_test);
#  (c) playback speed (recorded seconds / wall seconds) of those recordings in the
#      native replay tool and, when built (./web.sh build), the one under Node.
# A session runs a whole game, so this takes about 7 minutes. Muted, under its own Xvfb.
#   bench/window_waits.sh [zedividud] [zedividud-replay] [zedividud-replay.js]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game=${1:-$root/build-release/src/hosts/sdl/zedividud}
replay=${2:-$root/build-release/tools/replay/zedividud-replay}
node_replay=${3:-$root/build-web/zedividud-replay.js}
# shellcheck source=window_common.sh
source "$root/bench/window_common.sh"
window_bench_needs "$game"
[ -x "$replay" ] || { echo "no replay tool at $replay" >&2; exit 2; }
# WINDOW_BENCH_WORK=DIR keeps the recordings and figures there; when DIR holds them from
# an earlier run, they are only reported again.
work=${WINDOW_BENCH_WORK:-$(mktemp -d)}
mkdir -p "$work"
keep=${WINDOW_BENCH_WORK:+yes}

xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; [ "$keep" = yes ] || rm -rf "$work"' EXIT
start_xvfb "$work" 1280x1024

use_perf=no
if command -v perf >/dev/null && perf stat -e task-clock -x, true >/dev/null 2>&1; then use_perf=yes; fi

missed=no
pid="" window=""
markers="$work/markers"  # one line a marker key: its wall time, and what it marks

start_game() {  # start_game ARGS...: the game, and its window
  : >"$markers"
  "$game" --mute "$@" 2>/dev/null &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^ZEDIVIDUD$' | head -1)
}
key() { xdotool key --window "$window" "$@"; }
mark() {  # mark KEY LABEL: types KEY as a marker of the span LABEL begins or ends
  echo "$(date +%s.%N) $2" >>"$markers"
  key "$1"
}
# cpu SECONDS: prints the CPU seconds the game takes over the next SECONDS
cpu() {
  if [ "$use_perf" = yes ]; then
    perf stat -e task-clock -x, -p "$pid" sleep "$1" 2>&1 >/dev/null | awk -F, '$3 ~ /task-clock/ { printf "%.6f", $1 / 1000 }'
  else
    local c0 c1
    c0=$(ticks "$pid")
    sleep "$1"
    c1=$(ticks "$pid")
    awk -v c=$((c1 - c0)) -v hz="$hz" 'BEGIN { printf "%.6f", c / hz }'
  fi
}
# span LABEL KEY SECONDS: a marker, the CPU over SECONDS, a marker; prints the CPU share
span() {
  local label=$1 k=$2 seconds=$3 used
  mark "$k" "$label"
  used=$(cpu "$seconds")
  mark "$k" "$label"
  echo "$label $(awk -v u="$used" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * u / s }')" >>"$work/cpu"
}
end_game() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# A session through every screen, a whole game at level 1 to its time's-up screen.
session() {  # session TAG [--record FILE]
  local tag=$1 recording=${3:-}
  shift
  : >"$work/cpu"
  start_game "$@"
  sleep 3.5  # the title screen's dots
  span title x 3
  key 2; sleep 1.5
  span instructions x 3
  key Escape; sleep 2.5
  key 1; sleep 1
  span "level menu" x 3
  key 1
  local started
  started=$(date +%s.%N)
  sleep 4
  span game Right 5
  key F1; sleep 0.2
  span help a 1.4  # keys pending through the blinks
  # The game ends about 150 s after it started. With --record, the file shows when the
  # time's-up screen's 3 s wait has slept its first 24 clock steps; the bare session
  # waits as long as the recorded one did. Keys are typed all through the span, which
  # ends before the prompt (1.6 s later).
  if [ "$recording" ]; then
    sleep 140
    python3 "$root/bench/recording_calls.py" --watch "$recording"
    awk -v s="$started" -v now="$(date +%s.%N)" 'BEGIN { print now - s }' >"$work/time-up-offset"
  else
    sleep "$(awk -v s="$started" -v now="$(date +%s.%N)" -v o="$(cat "$work/time-up-offset" 2>/dev/null || echo 151)" \
      'BEGIN { print s + o - now }')"
  fi
  (for _ in 1 2 3; do sleep 0.3; key z; done) &
  local typing=$!
  span "time's up" y 1.1
  wait "$typing"
  sleep 1
  cp "$markers" "$work/markers-$tag"
  cp "$work/cpu" "$work/cpu-$tag"
  end_game
}

driver() {  # driver TAG [--record FILE]: the driver message's 10 s, keys typed at 1 s
  local tag=$1
  shift
  : >"$work/cpu"
  start_game --display text "$@"
  sleep 0.7
  span "driver message" a 7
  cp "$markers" "$work/markers-$tag"
  cp "$work/cpu" "$work/cpu-$tag"
  sleep 3
  end_game
}

echo "the window's waits with keys pending, muted (Release build at $game; CPU from $([ "$use_perf" = yes ] && echo "perf's task-clock" || echo "clock ticks of 1/$hz s"))"
rm -f "$work/missed"
if [ ! -s "$work/cpu-driver-recorded" ]; then
  session recorded --record "$work/session.zrec"
  session bare
  driver driver-bare
  driver driver-recorded --record "$work/driver.zrec"
fi

echo
echo "(a) CPU share of one core over each span (target: the timed waits at most 1 %)"
printf "%-24s %10s %14s\n" span "bare" "--record"
for tag in "" driver-; do
  paste -d'|' "$work/cpu-${tag}bare" "$work/cpu-${tag}recorded" | while IFS='|' read -r bare recorded; do
    label=${bare% *}
    printf "%-24s %9s%% %13s%%\n" "$label" "${bare##* }" "${recorded##* }"
    case "$label" in
      help | "time's up" | "driver message")
        awk -v a="${bare##* }" -v b="${recorded##* }" 'BEGIN { exit (a > 1 || b > 1) }' || echo "missed" >>"$work/missed"
        ;;
    esac
  done
done

echo
echo "(b) seam calls a second on each screen, from the --record files (target: at most 100)"
# The keys that move between screens are recorded too; only the markers' calls are kept:
# title x x, "2", instructions x x, ESC, "1", menu x x, "1", game Right Right, F1, help a
# a, then z keys typed through the time's up between its markers y y.
session_keys() {  # session_keys RECORDING
  python3 "$root/bench/recording_calls.py" "$1" | awk '$1 == "key" && $3 != "7a" { print $2 }' |
    awk 'NR != 3 && NR != 6 && NR != 7 && NR != 10 && NR != 13' >"$work/calls"
}
pair_rates() {  # pair_rates MARKERS: rates from $work/calls
  paste -d' ' "$1" "$work/calls" | awk '
    NR % 2 == 1 { t = $1; c = $NF; next }
    { label = $2; for (i = 3; i < NF; ++i) label = label " " $i
      rate = ($NF - c) / ($1 - t)
      printf "%-24s %8.1f calls/s over %.1f s%s\n", label, rate, $1 - t, (rate > 100 ? "  (missed)" : "")
      if (rate > 100) missed = 1 }
    END { exit missed }'
}
session_keys "$work/session.zrec"
pair_rates "$work/markers-recorded" || echo "missed" >>"$work/missed"
python3 "$root/bench/recording_calls.py" "$work/driver.zrec" | awk '$1 == "key" { print $2 }' >"$work/calls"
pair_rates "$work/markers-driver-recorded" || echo "missed" >>"$work/missed"
for file in session driver; do
  python3 "$root/bench/recording_calls.py" "$work/$file.zrec" | tail -2 | paste -sd' ' |
    awk -v f="$file" '{ printf "%-24s %8d calls in %.1f recorded s: %.1f calls/s\n", f " (whole)", $2, $4, $2 / $4 }'
done

echo
echo "(c) playback speed, recorded seconds / wall seconds (target: at least 1,000x natively, 300x under Node)"
# The fastest of three runs; the tool's start-up (the fastest of three runs of --help:
# under Node, loading the module takes about 0.1 s) is taken off, as a viewer playing a
# whole class's games pays it once.
fastest() {  # fastest COMMAND...: the shortest wall time of three runs, in seconds
  local best="" t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$@" >"$work/last-run" 2>&1 || true
    t1=$(date +%s.%N)
    best=$(awk -v b="$best" -v t="$(awk -v a="$t0" -v z="$t1" 'BEGIN { print z - a }')" \
      'BEGIN { print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}
speed() {  # speed LABEL TARGET TOOL...: the tool is given --recording FILE ($file)
  local label=$1 target=$2 wall start line
  shift 2
  start=$(fastest "$@" --help)
  wall=$(fastest "$@" --recording "$work/$file.zrec")
  line=$(tail -1 "$work/last-run")
  awk -v l="$label" -v line="$line" -v wall="$wall" -v start="$start" -v target="$target" 'BEGIN {
    if (!match(line, / to [0-9.]+ s:/)) { printf "%-26s no playback: %s\n", l, line; exit 1 }
    s = substr(line, RSTART + 4, RLENGTH - 7) + 0
    run = wall - start; if (run < 0.001) run = 0.001
    x = s / run
    printf "%-26s %8.0fx (%.1f s in %.3f s, less %.3f s of start-up)%s\n", l, x, s, wall, start, (x < target ? "  (missed)" : "")
    exit (x < target) }' || echo "missed" >>"$work/missed"
}
for file in session driver; do
  speed "$file.zrec, native" 1000 "$replay"
  if [ -f "$node_replay" ]; then
    speed "$file.zrec, Node" 300 node --no-experimental-fetch "$node_replay"
  else
    echo "$file.zrec, Node: no $node_replay (./web.sh build first)"
  fi
done
[ ! -s "$work/missed" ] || { echo "a target was missed" >&2; exit 1; }
