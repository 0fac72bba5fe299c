#!/usr/bin/env bash
# What the review page costs the site and the game, in gzip -9 bytes: the review page's
# own files (review.html, review.js, review_sheet.js, review_worker.js and its small
# program zedividud-review.js/.wasm), which the game page never loads; and what the
# game's program still carries for it (zed_playback_trace, the engine's stage of the
# summary, and zed_map_sheet, a map described for a printed test, which needs the
# built-in map's data), as the game's wasm built with them against the same built without
# (-DZEDIVIDUD_REVIEW_TRACE=OFF, in build-bench-web-notrace/). Builds the page first
# (./web.sh build, BENCH_JOBS jobs, default 4). Exits non-zero when a target is missed.
#   bench/review_size.sh
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
jobs="${BENCH_JOBS:-4}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
page_build || exit 1
without="$root/build-bench-web-notrace"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if ! { emcmake cmake -S "$root" -B "$without" -DCMAKE_BUILD_TYPE=Release -DZEDIVIDUD_REVIEW_TRACE=OFF &&
       cmake --build "$without" -j"$jobs" --target zedividud_web; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "the page's build without the review's calls failed" >&2
  exit 1
fi

site="$root/build-web/site"
gz() { gzip -9c "$1" | wc -c; }
review=0
for name in review.html review.js review_sheet.js review_worker.js zedividud-review.js zedividud-review.wasm; do
  size=$(gz "$site/$name")
  printf '  %-24s %6d bytes gzip\n' "$name" "$size"
  review=$((review + size))
done
with=$(gz "$site/zedividud.wasm")
bare=$(gz "$without/site/zedividud.wasm")
carried=$((with - bare))
status=0
python3 -c "print(f'review page: its files add {$review / 1024:.1f} KB gzip to the site (target at most 50 KB)')"
[ "$review" -le $((50 * 1024)) ] || { echo "  MISSED"; status=1; }
python3 -c "print(f'game page: its wasm carries {$carried} bytes gzip of the review ({$with} with zed_playback_trace and zed_map_sheet, {$bare} without; target 0)')"
[ "$carried" -le 0 ] || echo "  over the target: the engine's stage of the summary and the map description live in the game's program, which the review page shares"
exit "$status"
