#!/usr/bin/env bash
# Map packs at the largest size the format is made for: a generated pack of 20,000
# places and 10,000 outline points (bench/make_big_pack.py).
#   - read, checked and on to the title screen, in-process (map_pack_bench, Google
#     Benchmark): target at most 100 ms;
#   - the far-enough check of every level alone: target well under a second (100 ms);
#   - choosing the next place at level 10, on the pack and on the built-in map: the pack
#     at most 1.5 times the built-in map's time a place;
#   - the page's program: the Node replay tool (build-web/, from ./web.sh build) from
#     process start to the title screen with the pack, wall time, WebAssembly compile
#     included: target at most 300 ms; and what the pack adds to a run without it.
# And the largest pack the format allows (100,000 outline points and 4,000 places, just
# under 1 MiB): its loading screen no longer than the built-in map's, its game screen
# drawn in at most 0.5 s, each against the built-in map
#   - in the replay tool's program, in-process (pack_screens_bench): CPU time, virtual
#     time, and the pace the window and the page add (their drawingPace for every paced
#     change of the display);
#   - in the window under Xvfb (bench/pack_window.sh; WINDOW_GAME, default
#     build-release/src/hosts/sdl/zedividud, skipped when it is missing);
#   - in the page in Chromium (bench/pack_page.mjs, on build-web/site; skipped without it
#     or without tests/browser's puppeteer-core).
set -euo pipefail
source "$(dirname "$0")/common.sh"
[ "$have_benchmark" = yes ] || { echo "map_pack.sh needs Google Benchmark (libbenchmark-dev)" >&2; exit 1; }
bench_build map_pack_bench pack_screens_bench zedividud-replay
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_big_pack.py" "$work/big.zmap" 20000 10000
python3 "$root/bench/make_big_pack.py" "$work/largest.zmap" 4000 100000
echo "pack: $(grep -c '^place' "$work/big.zmap") places, $(grep -c '^[0-9]' "$work/big.zmap") outline points," \
     "$(wc -c <"$work/big.zmap") bytes"

ZEDIVIDUD_BENCH_PACK="$work/big.zmap" "$build/bench/map_pack_bench" --benchmark_format=csv \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null >"$work/bench.csv"
median() {  # median NAME: real time of the benchmark's median, in its unit
  awk -F, -v name="\"$1_median\"" '$1 == name { print $3 }' "$work/bench.csv"
}
status=0
verdict() {  # verdict FIGURE LIMIT: "met" or "missed" (and the script fails)
  if awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo met; else echo missed; status=1; fi
}
read_ms="$(median readPack)"
check_ms="$(median farEnoughCheck)"
title_ms="$(median packToTitle)"
builtin_us="$(median nextPlace/builtin)"
pack_us="$(median nextPlace/pack)"
printf 'read and check the pack: %.2f ms\n' "$read_ms"
printf 'far-enough check, every level: %.2f ms (target: at most 100 ms, %s)\n' "$check_ms" "$(verdict "$check_ms" 100)"
printf 'pack to the title screen, in-process: %.2f ms (target: at most 100 ms, %s)\n' "$title_ms" \
       "$(verdict "$title_ms" 100)"
limit="$(awk -v b="$builtin_us" 'BEGIN { printf "%.3f", b * 1.5 }')"
printf 'next place at level 10: %.2f us on the pack, %.2f us built in (target: at most %.2f us, %s)\n' \
       "$pack_us" "$builtin_us" "$limit" "$(verdict "$pack_us" "$limit")"

echo "largest pack: $(grep -c '^place' "$work/largest.zmap") places, $(grep -c '^[0-9]' "$work/largest.zmap") outline points," \
     "$(wc -c <"$work/largest.zmap") bytes"
ZEDIVIDUD_BENCH_PACK="$work/largest.zmap" "$build/bench/pack_screens_bench" --benchmark_format=csv \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null >"$work/screens.csv"
screen() {  # screen NAME COLUMN: the median's field (3 real time in ms; the counters by name)
  awk -F, -v name="\"screenTime/$1_median\"" -v want="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i } }
    $1 == name { print (want ~ /^[0-9]+$/ ? $want : $(column[want])) }' "$work/screens.csv"
}
for part in loading game; do
  b_cpu=$(screen "${part}_builtin" 3) p_cpu=$(screen "${part}_pack" 3)
  b_pace=$(screen "${part}_builtin" paced_s) p_pace=$(screen "${part}_pack" paced_s)
  p_virtual=$(screen "${part}_pack" virtual_s)
  p_total=$(awk -v a="$p_pace" -v c="$p_cpu" 'BEGIN { printf "%.3f", a + c / 1000 }')
  b_total=$(awk -v a="$b_pace" -v c="$b_cpu" 'BEGIN { printf "%.3f", a + c / 1000 }')
  if [ "$part" = loading ]; then target=$b_total what="the built-in map's"; else target=0.5 what="0.5 s"; fi
  printf '%s screen, replay tool in-process: pack %.2f ms CPU, %.3f s virtual, %.3f s paced in the window and page; built in %.2f ms CPU, %.3f s paced; pack %s s (target: at most %s, %s s, %s)\n' \
         "$part" "$p_cpu" "$p_virtual" "$p_pace" "$b_cpu" "$b_pace" "$p_total" "$what" "$target" "$(verdict "$p_total" "$target")"
done
# figures LABEL FILE: "builtin loading S game S" and "pack ..." lines against the targets;
# the loading screen is timed to about 0.05 s, so the pack may be that much later.
figures() {
  local where=$1 file=$2 b_load p_load p_game
  b_load=$(awk '$1 == "builtin" { print $3 }' "$file")
  p_load=$(awk '$1 == "pack" { print $3 }' "$file")
  p_game=$(awk '$1 == "pack" { print $5 }' "$file")
  b_game=$(awk '$1 == "builtin" { print $5 }' "$file")
  limit=$(awk -v b="$b_load" 'BEGIN { printf "%.2f", b + 0.05 }')
  printf '%s: loading screen pack %s s, built in %s s (target: at most the built-in map'"'"'s, %s); game screen pack %s s, built in %s s (target: at most 0.5 s, %s)\n' \
         "$where" "$p_load" "$b_load" "$(verdict "$p_load" "$limit")" "$p_game" "$b_game" "$(verdict "$p_game" 0.5)"
}
window_game=${WINDOW_GAME:-$root/build-release/src/hosts/sdl/zedividud}
if [ -x "$window_game" ] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  "$root/bench/pack_window.sh" "$window_game" "$work/largest.zmap" 2>/dev/null >"$work/window.txt"
  figures "the window under Xvfb" "$work/window.txt"
else
  echo "the window: skipped (needs $window_game, Xvfb and xdotool; WINDOW_GAME names another build)"
fi
if [ -d "$root/build-web/site" ] && [ -d "$root/tests/browser/node_modules/puppeteer-core" ] && command -v chromium >/dev/null; then
  node "$root/bench/pack_page.mjs" "$root/build-web/site" "$work/largest.zmap" >"$work/page.txt"
  figures "the page in Chromium" "$work/page.txt"
else
  echo "the page in Chromium: skipped (needs ./web.sh build, chromium and npm ci in tests/browser)"
fi

node_tool="$root/build-web/zedividud-replay.js"
if [ -f "$node_tool" ] && command -v node >/dev/null; then
  printf '0.01 snap title.txt\n' >"$work/title.replay"
  cd "$work"
  fastest() {  # fastest RUNS command...: the least wall time of RUNS runs, in ms
    local runs="$1" best="" t
    shift
    for _ in $(seq "$runs"); do
      measure result "$@"
      t="$(awk '{ printf "%.1f", $1 * 1000 }' <<<"$result")"
      if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
    done
    echo "$best"
  }
  with="$(fastest 5 node --no-experimental-fetch "$node_tool" --map big.zmap title.replay)"
  grep -q 'MAAK UW KEUZE' title.txt || { echo "the Node run did not reach the title screen" >&2; exit 1; }
  without="$(fastest 5 node --no-experimental-fetch "$node_tool" title.replay)"
  printf 'the page (Node replay tool) to the title screen with the pack: %s ms, whole process (target: at most 300 ms, %s); the pack adds %.1f ms\n' \
         "$with" "$(verdict "$with" 300)" "$(awk -v a="$with" -v b="$without" 'BEGIN { print a - b }')"
else
  echo "the page: skipped (build the Node replay tool first: ./web.sh build)"
fi
exit "$status"
