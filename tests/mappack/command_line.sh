#!/usr/bin/env bash
# zedividud-mappack as a teacher runs it: exit status 0 with a pack and a report of every
# row left out, 2 with one message for a bad option or input file, and an old pack kept
# whole when a conversion fails.
#   command_line.sh TOOL FIXTURES OUTDIR
set -uo pipefail
tool=$1 fixtures=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect STATUS TEXT ARGS...: the status, and TEXT in what the tool printed.
expect() {
  local status=$1 text=$2
  shift 2
  "$tool" "$@" >"$out/stdout" 2>"$out/stderr"
  local got=$?
  [ "$got" = "$status" ] || fail "$* ended with $got, not $status: $(cat "$out/stderr")"
  grep -qF -- "$text" "$out/stdout" "$out/stderr" || fail "$*: no \"$text\" in: $(cat "$out/stdout" "$out/stderr")"
}

outline=$fixtures/two_provinces.geojson
places=$fixtures/places.csv
expect 0 "Usage: zedividud-mappack" --help
expect 2 "missing --outline" --places "$places" --name Twee -o "$out/a.zmap"
expect 2 "unknown option \"--colour\"" --colour red
expect 2 "--points: expected a number" --points many
expect 2 "--clip: " --clip 5,52,4,53
expect 2 "--name: the name \"Provincie Gelderland\" has 20 characters; at most 17 fit" \
  --outline "$outline" --places "$places" --name "Provincie Gelderland" -o "$out/a.zmap"
expect 2 "no-such.geojson: there is no such file" \
  --outline "$out/no-such.geojson" --places "$places" --name Twee -o "$out/a.zmap"
printf 'naam,breedte,lengte\nA,52,5\n' >"$out/bad.csv"
expect 2 "bad.csv: line 1: the header line lacks the column(s) name, latitude, longitude, level or population" \
  --outline "$outline" --places "$out/bad.csv" --name Twee -o "$out/a.zmap"

expect 0 "6 places (levels 1 to 10: 2 0 0 0 1 0 1 1 0 1), 7 rows left out" \
  --outline "$outline" --places "$places" --name Twee --source "Made up" --licence "CC0" -o "$out/pack.zmap"
for line in 6 7 8 10 11 12 14; do
  grep -q "^$places:$line: left out: " "$out/stderr" || fail "row $line not reported: $(cat "$out/stderr")"
done
[ "$(head -1 "$out/pack.zmap")" = "ZEDIVIDUD-MAP 1" ] || fail "the pack's first line: $(head -1 "$out/pack.zmap")"
grep -qx "name Twee" "$out/pack.zmap" || fail "no name line"
grep -qx "source Made up" "$out/pack.zmap" || fail "no source line"
grep -qx "licence CC0" "$out/pack.zmap" || fail "no licence line"
grep -qx "place 8 [0-9]* [0-9]* Dorp, aan zee" "$out/pack.zmap" || fail "the quoted name"
grep -qx "place 10 [0-9]* [0-9]* Gdansk" "$out/pack.zmap" || fail "Gdańsk not written as Gdansk"
grep -qF "1 name written with the nearest letters the game's fonts have: ń as n" "$out/stderr" || fail "no letter summary"
[ "$(grep -c '^ring$' "$out/pack.zmap")" = 3 ] || fail "three rings expected"

# A failed conversion leaves the old pack as it was.
cp "$out/pack.zmap" "$out/before.zmap"
expect 2 "the outline needs more than 5 points" \
  --outline "$outline" --places "$places" --name Twee --points 5 -o "$out/pack.zmap"
cmp -s "$out/pack.zmap" "$out/before.zmap" || fail "the old pack was changed"
! ls "$out"/pack.zmap.part* >/dev/null 2>&1 || fail "a partial pack was left"

[ "$failed" = 0 ] && echo "command line: all checks passed"
exit "$failed"
