#!/usr/bin/env bash
# Every bundled map pack loads, shows its title screen with its region's name and plays a
# game at level 10 to its end in the replay tool: a steering player finds places until
# the time is up.
#   bundled_packs.sh REPLAY_TOOL PACKS_DIR WORK_DIR
set -uo pipefail
tool=$1 packs=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cat >"$work/game.replay" <<'END'
0.5 snap title.txt
1 key 1
2.5 key 0
3 autoplay 1500
1503 snap final.txt
1503 state final.state
END
failed=0 count=0
for pack in "$packs"/*.zmap; do
  name=$(basename "$pack" .zmap)
  mkdir -p "$work/$name"
  (cd "$work/$name" && "$tool" --map "$pack" ../game.replay >run.log 2>&1) || {
    echo "FAIL: $name: $(cat "$work/$name/run.log")"
    failed=1
    continue
  }
  count=$((count + 1))
  grep -qF "Topografie van" "$work/$name/title.txt" && grep -q "MAAK UW KEUZE" "$work/$name/title.txt" ||
    { echo "FAIL: $name: no title screen"; failed=1; }
  score=$(awk '$1 == "score" {print $2}' "$work/$name/final.state")
  grep -q "Tijd is om" "$work/$name/final.txt" || { echo "FAIL: $name: the game did not end"; failed=1; }
  [ "${score:-0}" -gt 100 ] || { echo "FAIL: $name: score ${score:-none}: places were not found"; failed=1; }
  echo "$name: played to the end, score $score"
done
[ "$count" -gt 0 ] || { echo "FAIL: no pack in $packs"; failed=1; }
exit "$failed"
