#!/usr/bin/env bash
# How fast the program runs on the virtual clock, in CPU seconds (user + system):
#   - a whole 150-second game at level 10, steered by the replay tool's autoplayer,
#     up to the time's-up screen (target: well under 1 s);
#   - a game at level 3 left alone: its 150 seconds run out, then the time's-up
#     screen waits 4,000 virtual seconds for a key (target: those 4,000 s in at most
#     0.01 s; the run up to the wait is taken off);
#   - start-up to the title screen: the process with the loading screen only, and the
#     start-up alone in-process (startup_bench) (target: under 50 ms).
# The game's own figure is the full run minus a run that stops at the level menu.
set -euo pipefail
source "$(dirname "$0")/common.sh"
if [ "$have_benchmark" = yes ]; then bench_build zedividud-replay startup_bench; else bench_build zedividud-replay; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
measure_log="$work/log"

cat >"$work/game.txt" <<'SCRIPT'
# Title screen, level menu, level 10, the autoplayer for 160 s, then idle until
# time's up: each place found costs more than the one game second it is charged, so
# the game ends between 157 s and 320 s after its start.
2 key 1
3 key 0
4 autoplay 160
325 state end.state
SCRIPT
cat >"$work/menu.txt" <<'SCRIPT'
2 key 1
3 key 0
SCRIPT
cat >"$work/alone.txt" <<'SCRIPT'
# Title screen, level menu, level 3, no key: the game runs out about 154 s in and the
# time's-up screen then waits for a key.
2 key 1
3 key 3
170 state alone.state
SCRIPT
cat >"$work/title.txt" <<'SCRIPT'
0.05 snap title-screen.txt
SCRIPT

best() {  # best OUTVAR RUNS command...: the run with the least CPU of RUNS runs
  local var="$1" runs="$2" result best_result="" cpu best_cpu=""
  shift 2
  for _ in $(seq "$runs"); do
    measure result "$@"
    cpu="$(cpu_of "$result")"
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu="$cpu" best_result="$result"
    fi
  done
  printf -v "$var" '%s' "$best_result"
}

cd "$work"
best game 3 "$replay" --until 330 game.txt
grep -q '^timeLeft -1$' end.state || { echo "the game did not run out of time:" >&2; cat end.state >&2; exit 1; }
score="$(awk '$1 == "score" { print $2 }' end.state)"
best menu 3 "$replay" --until 4 menu.txt
best alone_short 5 "$replay" --until 170 alone.txt
grep -q '^timeLeft -1$' alone.state || { echo "the game left alone had not run out at 170 s:" >&2; cat alone.state >&2; exit 1; }
best alone_long 5 "$replay" --until 4170 alone.txt
best title 5 "$replay" --until 0.05 title.txt
grep -q "Plaatsenspel spelen" title-screen.txt || { echo "the title screen is not up at 0.05 virtual s" >&2; exit 1; }

game_cpu="$(cpu_of "$game")"
menu_cpu="$(cpu_of "$menu")"
title_cpu="$(cpu_of "$title")"
alone_long_cpu="$(cpu_of "$alone_long")"
idle_only="$(awk -v a="$alone_long_cpu" -v b="$(cpu_of "$alone_short")" 'BEGIN { d = a - b; printf "%.4f", d < 0 ? 0 : d }')"
game_only="$(awk -v a="$game_cpu" -v b="$menu_cpu" 'BEGIN { printf "%.3f", a - b }')"

echo "headless speed (Release, best of several runs, CPU = user + sys)"
printf '  150-second game at level 10, autoplay (score %s):\n' "$score"
printf '    whole process, 330 virtual s     %7s s CPU  (wall %s s, peak RSS %s KB)\n' "$game_cpu" \
  "$(awk '{ print $1 }' <<<"$game")" "$(awk '{ print $4 }' <<<"$game")"
printf '    the game alone (minus menus)     %7s s CPU  target: well under 1 s\n' "$game_only"
printf '  a game at level 3 left alone, then 4,000 virtual s on the time'"'"'s-up screen:\n'
printf '    whole process, 4170 virtual s    %7s s CPU\n' "$alone_long_cpu"
printf '    the 4,000 idle s alone           %7s s CPU  target: at most 0.01 s\n' "$idle_only"
printf '  start-up to the title screen:\n'
printf '    process, --until 0.05            %7s s CPU  (wall %s s)  target: under 0.050 s\n' "$title_cpu" \
  "$(awk '{ print $1 }' <<<"$title")"

if [ -x "$build/bench/startup_bench" ]; then
  echo "    in-process (startup_bench, Google Benchmark):"
  "$build/bench/startup_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/startUpToTitle/ && /(mean|median)/ { printf "      %-40s %s %s\n", $1, $2, $3 }'
fi

status=0
awk -v a="$game_only" 'BEGIN { exit !(a < 1.0) }' || { echo "FAIL: the game took $game_only s CPU"; status=1; }
awk -v a="$idle_only" 'BEGIN { exit !(a <= 0.01) }' || { echo "FAIL: 4,000 idle s took $idle_only s CPU"; status=1; }
awk -v a="$title_cpu" 'BEGIN { exit !(a < 0.05) }' || { echo "FAIL: start-up took $title_cpu s CPU"; status=1; }
exit "$status"
