#!/usr/bin/env bash
# The worked example of docs/map-packs.md ("Een eigen kaart maken / Make your own map"),
# its commands exactly as written there, on a small copy of the two downloads: curl and
# unzip take the copies from fixtures/worked_example/, and zedividud is the replay
# tool playing a game at level 10 on the pack made.
#   worked_example.sh MAPPACK REPLAY DOC FIXTURES WORK_DIR
set -euo pipefail
mappack=$(realpath "$1") replay=$(realpath "$2") doc=$(realpath "$3") fixtures=$(realpath "$4") work=$(realpath -m "$5")
rm -rf "$work" && mkdir -p "$work" && cd "$work"

commands=$(sed -n '/<!-- worked example: begin -->/,/<!-- worked example: end -->/p' "$doc" | sed '/^```/d; /^<!--/d')
[ -n "$commands" ] || { echo "FAIL: no worked example in $doc"; exit 1; }

curl() { cp "$fixtures/worked_example/$(basename "${@: -1}" .zip)"* .; }
unzip() { [ -e NL.txt ]; }
zedividud-mappack() { "$mappack" "$@"; }
zedividud() {
  printf '1 key 1\n2.5 key 0\n3 autoplay 600\n603 state final.state\n603 snap final.txt\n' >game.replay
  "$replay" "$@" game.replay >play.log
}
# shellcheck disable=SC2034
eval "$commands" 2>stderr | tee stdout

failed=0
fail() { echo "FAIL: $*"; failed=1; }
grep -q "^wrote utrecht.zmap" stdout || fail "no pack written: $(cat stderr)"
grep -q '"admin" (text): "Netherlands"' stdout || fail "--list-fields: $(cat stdout)"
grep -qx "name Utrecht" utrecht.zmap || fail "the pack's name"
grep -q "^place 1 .* Utrecht$" utrecht.zmap || fail "Utrecht is not at level 1"
! grep -q "Arnhem\|Kleinegehucht\|Provincie" utrecht.zmap || fail "a place outside, too small or no place"
grep -q "Tijd is om" final.txt || fail "the game did not play to its end"
score=$(awk '$1 == "score" {print $2}' final.state)
[ "${score:-0}" -gt 50 ] || fail "score ${score:-none}: no place was found"
[ "$failed" = 0 ] && echo "worked example: made utrecht.zmap and played it (score $score)"
exit "$failed"
