#!/usr/bin/env bash
# The class set's figures: zedividud-replay --summary over 1,000 recordings of whole
# 150-second games (copies of the committed page and window games, half each), in CPU
# seconds on one core; and, when the page is built (./web.sh build) and Debian's
# chromium is there, the review page (bench/review_page.mjs): 30 such recordings from
# the drop to the filled table, and the gzip size the review page adds to the site.
# Exits non-zero when a target is missed.
#   bench/class_summary.sh [COUNT]   (COUNT: recordings summarised, default 1000)
set -euo pipefail
source "$(dirname "$0")/common.sh"
count="${1:-1000}"
bench_build zedividud-replay

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The window's game as it records now (every wait sleeps); window-midnight.zrec, made
# by 1.0.0, is summarised alone below for comparison.
games=("$root/tests/replay/recordings/page-midnight.zrec" "$root/tests/replay/recordings/window-midnight-waits.zrec")
for ((i = 0; i < count; i++)); do
  cp "${games[i % 2]}" "$work/game-$i.zrec"
done
python3 "$root/bench/rusage.py" "$work/stats" "$work/summary.csv" "$replay" --summary "$work"/game-*.zrec
read -r wall user sys rss <"$work/stats"
rows=$(($(wc -l <"$work/summary.csv") - 1))
matching=$(grep -c ',matches,' "$work/summary.csv" || true)
cpu=$(python3 -c "print(f'{$user + $sys:.2f}')")
status=0
# Each kind alone too, and the window's game as 1.0.0 recorded it: ~14,000 seam calls a
# second of its time's-up screen, which a playback must answer one by one.
for ((i = 0; i < count / 2; i++)); do
  cp "$root/tests/replay/recordings/window-midnight.zrec" "$work/old-$i.zrec"
done
python3 "$root/bench/rusage.py" "$work/stats-old" /dev/null "$replay" --summary "$work"/old-*.zrec
read -r _ kuser ksys _ <"$work/stats-old"
python3 -c "print(f'  {$count // 2} copies of the window game made by 1.0.0 alone: {$kuser + $ksys:.2f} s CPU, {($kuser + $ksys) * 1000 / ($count // 2):.1f} ms a game')"
for kind in page window; do
  i=0
  [ "$kind" = window ] && i=1
  python3 "$root/bench/rusage.py" "$work/stats-$kind" /dev/null "$replay" --summary \
    $(for ((j = i; j < count; j += 2)); do echo "$work/game-$j.zrec"; done)
  read -r _ kuser ksys _ <"$work/stats-$kind"
  python3 -c "print(f'  {$count // 2} copies of the $kind game alone: {$kuser + $ksys:.2f} s CPU, {($kuser + $ksys) * 1000 / ($count // 2):.1f} ms a game')"
done
echo "--summary over $count whole games: $rows rows ($matching matching), ${cpu} s CPU (wall ${wall} s), peak RSS ${rss} KB (target at most 10 s)"
python3 -c "import sys; sys.exit(0 if $user + $sys <= 10 else 1)" || { echo "  MISSED"; status=1; }
[ "$matching" = "$rows" ] || { echo "  not every row matches"; status=1; }

site="$root/build-web/site"
if [ -f "$site/review.html" ] && command -v chromium >/dev/null && [ -d "$root/tests/browser/node_modules/puppeteer-core" ]; then
  node "$root/bench/review_page.mjs" "$site" "${games[@]}" || status=1
else
  echo "review page: not measured (needs ./web.sh build, chromium and tests/browser's npm ci)"
fi
exit "$status"
