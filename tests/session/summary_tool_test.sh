#!/usr/bin/env bash
# zedividud-replay --summary through the tool: rows for every file given, good or bad,
# status 2 only for a bad command line or pack.
#   summary_tool_test.sh REPLAY-TOOL SOURCE-ROOT WORK-DIR
set -uo pipefail
tool=$1 root=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
recordings=$root/tests/replay/recordings
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

head -c 300 "$recordings/page-midnight.zrec" >"$work/cut.zrec"
printf 'not a recording\n' >"$work/junk.zrec"
"$tool" --summary "$recordings/page-found.zrec" "$work/cut.zrec" "$work/junk.zrec" "$work/missing.zrec" \
  >"$work/out.csv" 2>"$work/err.txt"
status=$?
[ "$status" = 0 ] || fail "status $status for a mixed set, not 0: $(cat "$work/err.txt")"
[ "$(head -1 "$work/out.csv")" = $'pupil,class,file,verdict,game,map,level,assists,score,ended,place,asked_at,found_at,seconds,help,outcome,why\r' ] ||
  fail "header: $(head -1 "$work/out.csv")"
grep -q '^,,page-found.zrec,matches,1,builtin,2,,1,ESC,Gorinchem,0.0,7.4,7.4,0,found,' "$work/out.csv" || fail "no Gorinchem row"
grep -q '^,,cut.zrec,' "$work/out.csv" || fail "no row for the cut file"
grep -q '^,,junk.zrec,damaged,' "$work/out.csv" || fail "no damaged row"
grep -q '^,,missing.zrec,damaged,.*No such file' "$work/out.csv" || fail "no row for the missing file"
[ "$(grep -c $'\r$' "$work/out.csv")" = "$(wc -l <"$work/out.csv")" ] || fail "a line without CRLF"

for bad in "--summary" "--summary --map" "--summary --map $work/junk.zrec $recordings/page-found.zrec" \
  "--summary --final-snap x.pbm $recordings/page-found.zrec"; do
  # shellcheck disable=SC2086
  "$tool" $bad >/dev/null 2>"$work/err.txt"
  status=$?
  [ "$status" = 2 ] || fail "$bad: status $status, not 2"
  [ "$(wc -l <"$work/err.txt")" = 1 ] || fail "$bad: not one line: $(cat "$work/err.txt")"
done
[ "$failures" = 0 ] && echo "summary tool: all checks passed"
exit $((failures > 0))
