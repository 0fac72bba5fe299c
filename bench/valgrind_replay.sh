#!/usr/bin/env bash
# One short replay under valgrind memcheck, on the Release build without sanitizers:
# the loading screen, the title screen, the level menu, a few seconds of a game steered
# by the autoplayer, ESC (twice: an ESC that the announcement of a new place takes out
# of the buffer stops the game only at its next move), and "9" to end the program. Exits non-zero on any memcheck
# error or leak, or when the program did not end by itself with status 0.
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
bench_build zedividud-replay
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/short.txt" <<'SCRIPT'
2 key 1
3 key 5
4 autoplay 6
10 key ESC
11 key ESC
13 key 9
SCRIPT

status=0
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --track-origins=yes --log-file="$work/valgrind.log" \
  "$replay" --until 15 "$work/short.txt" >"$work/out.txt" 2>&1 || status=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|in use at exit' "$work/valgrind.log" | sed 's/^==[0-9]*== /  /'
echo "  replay: $(tail -n 1 "$work/out.txt")"
if [ "$status" -ne 0 ]; then
  echo "FAIL: valgrind or the replay exited with $status" >&2
  cat "$work/valgrind.log" "$work/out.txt" >&2
  exit 1
fi
if ! grep -q '^ended at .* status 0$' "$work/out.txt"; then
  echo "FAIL: the program did not end by itself with status 0" >&2
  exit 1
fi
echo "valgrind: no errors"
