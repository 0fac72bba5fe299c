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
set -euo pipefail
source "$(dirname "$0")/common.sh"
[ "$have_benchmark" = yes ] || { echo "map_pack.sh needs Google Benchmark (libbenchmark-dev)" >&2; exit 1; }
bench_build map_pack_bench zedividud-replay
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_big_pack.py" "$work/big.zmap" 20000 10000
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
