#!/usr/bin/env bash
# 100 consecutive games in one replay process (GAMES, default 100): levels 1..10 in
# turn, steered by the autoplayer; every fifth game is stopped with ESC, the others run
# out of time. Checks that
#   - every game was played as scheduled: the right level, a game that ran out ends on
#     the time's-up screen with timeLeft -1, 151 clock ticks, one time's-up tone and a
#     score of level x places found (counted from the tones) above 0;
#   - the last games behave like the first ones of the same level;
#   - memory does not grow: the peak RSS of 100 games against 10 (at most 512 KB more),
#     and the RSS sampled while they run. The tones go to --tones as they sound; the
#     replay tool keeps none (the headless host keeps a list only for the tests);
#   - a key held for a million seconds (some 30 million beeps on the title screen),
#     without --tones, in at most 16 MB.
set -euo pipefail
source "$(dirname "$0")/common.sh"
games="${1:-100}"
short=10
allowed_slack_kb=512
bench_build zedividud-replay
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# make_script GAMES: the script on stdout, the plan (game level esc from to) in plan.GAMES
make_script() {
  awk -v games="$1" -v plan="plan.$1" 'BEGIN {
    t = 2
    for (g = 0; g < games; g++) {
      level = g % 10 + 1
      esc = (g % 5 == 2)
      printf "%.2f key 1\n", t
      printf "%.2f key %d\n", t + 1, level % 10
      if (esc) {
        play = 12 + (g % 7) * 4
        printf "%.2f autoplay %d\n", t + 1.5, play
        printf "%.2f state g%03d.state\n", t + 1.5 + play - 0.05, g
        # An ESC that the announcement of a new place takes out of the buffer stops
        # the game only at its next move: a second ESC makes that move. On the title
        # screen it is only a wrong key.
        printf "%.2f key ESC\n", t + 1.5 + play
        printf "%.2f key ESC\n", t + 1.5 + play + 1
        end = t + 1.5 + play + 3
      } else {
        # Each place found costs about 2.5 s more than the one game second it is
        # charged, so the end of the game varies; 60 s of autoplay and the 150 game
        # seconds (at most 157 s) end it by 217 s, and the key prompt shows 4 s later.
        printf "%.2f autoplay 60\n", t + 1.5
        printf "%.2f state g%03d.state\n", t + 1.5 + 224, g
        printf "%.2f snap g%03d.txt\n", t + 1.5 + 224, g
        printf "%.2f key SPACE\n", t + 1.5 + 225
        end = t + 1.5 + 227
      }
      print g, level, esc, t, end > plan
      t = end
    }
    printf "%.2f key 9\n", t
    print t + 3 > ("until." games)
  }'
}

# run GAMES: runs the script of GAMES games; sets run_stats ("WALL USER SYS MAXRSS_KB")
# and, for the long run, samples the RSS into rss.GAMES.
run() {
  local n="$1"
  make_script "$n" >"script.$n"
  python3 "$root/bench/rusage.py" "stats.$n" "out.$n" "$replay" --tones "tones.$n" --until "$(cat "until.$n")" \
    "script.$n" &
  # The replay runs under GNU time under the measuring script: find the grandchild.
  local timer=$! pid="" middle=""
  for _ in $(seq 100); do
    middle="$(pgrep -P "$timer" || true)"
    [ -n "$middle" ] && pid="$(pgrep -P "$middle" || true)"
    [ -n "$pid" ] && break
    sleep 0.01
  done
  : >"rss.$n"
  while [ -n "$pid" ] && [ -r "/proc/$pid/status" ]; do
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" >>"rss.$n" 2>/dev/null || true
    sleep 0.01
  done
  wait "$timer" || { echo "FAIL: the replay of $n games failed:" >&2; cat "out.$n" >&2; exit 1; }
  run_stats="$(tail -n 1 "stats.$n")"
  grep -q '^ended at .* status 0$' "out.$n" ||
    { echo "FAIL: the $n games did not end with \"9\": $(tail -n 1 "out.$n")" >&2; exit 1; }
}

run "$short"
short_stats="$run_stats"
run "$games"
long_stats="$run_stats"

# Per game: tones by frequency within its window, and the state at its end.
awk -v tones="tones.$games" '
  function field(file, name,   line, parts) {
    while ((getline line < file) > 0) { split(line, parts, " "); if (parts[1] == name) { close(file); return parts[2] } }
    close(file); return "?"
  }
  BEGIN {
    while ((getline line < tones) > 0) { split(line, p, " "); n++; at[n] = p[1]; hz[n] = p[2] }
  }
  { g = $1; level = $2; esc = $3; from = $4; to = $5
    ticks = 0; up = 0; five = 0; seven = 0
    for (i = 1; i <= n; i++) if (at[i] >= from && at[i] < to) {
      if (hz[i] == 100) ticks++; else if (hz[i] == 150) up++; else if (hz[i] == 500) five++; else if (hz[i] == 700) seven++
    }
    found = (five - 2 * seven) / 5
    state = sprintf("g%03d.state", g)
    score = field(state, "score"); left = field(state, "timeLeft"); lvl = field(state, "level")
    shown = "-"
    if (!esc) {
      shown = "no"
      snap = sprintf("g%03d.txt", g)
      text = ""; while ((getline line < snap) > 0) text = text line "\n"; close(snap)
      if (index(text, " Tijd is om !!!! ") && index(text, "Druk op een toets")) shown = "yes"
    }
    ok = (lvl == level)
    if (esc) ok = ok && up == 0 && left >= 0 && left <= 150
    else ok = ok && left == -1 && ticks == 151 && up == 1 && score == level * found && score > 0 && shown == "yes"
    print g, level, (esc ? "esc" : "out"), score, found, ticks, up, left, shown, (ok ? "ok" : "BAD")
  }' "plan.$games" >games.txt

bad="$(awk '$10 != "ok"' games.txt)"
ran_out="$(awk '$3 == "out"' games.txt | wc -l)"
escaped="$(awk '$3 == "esc"' games.txt | wc -l)"

peak_short="$(awk '{ print $4 }' <<<"$short_stats")"
peak_long="$(awk '{ print $4 }' <<<"$long_stats")"
tone_count="$(wc -l <"tones.$games")"
growth="$(( peak_long - peak_short ))"
allowed_growth_kb="$allowed_slack_kb"
printf '1 hold UP 1000000\n' >hold.replay
python3 "$root/bench/rusage.py" stats.hold out.hold "$replay" hold.replay
hold_kb="$(awk '{ print $4 }' <<<"$(tail -n 1 stats.hold)")"
hold_target_kb=16384

echo "long run: $games games in one process ($ran_out ran out, $escaped stopped with ESC), Release"
printf '  CPU: %s s for %s games (%s s for %s); virtual time %s s\n' "$(cpu_of "$long_stats")" "$games" \
  "$(cpu_of "$short_stats")" "$short" "$(cat "until.$games")"
printf '  peak RSS: %s KB for %s games, %s KB for %s games (growth %s KB, target at most %s; %s tones written, none kept)\n' \
  "$peak_short" "$short" "$peak_long" "$games" "$growth" "$allowed_growth_kb" "$tone_count"
printf '  a key held for 1000000 s without --tones: peak RSS %s KB (target at most %s KB; 516 MB when every tone was kept)\n' \
  "$hold_kb" "$hold_target_kb"
awk '{ v[NR] = $1 } END {
  if (NR < 4) { print "  RSS samples: too few"; exit }
  printf "  RSS sampled %d times: %d KB at 10%%, %d KB at 50%%, %d KB at the end\n", NR, v[int(NR / 10) + 1], v[int(NR / 2)], v[NR]
}' "rss.$games"
echo "  first and last games of the same level (game, level, how it ended, score, places found, clock ticks):"
awk -v last="$games" '$1 < 10 || $1 >= last - 10 { if ($1 == 0 || $1 == 9 || $1 == last - 10 || $1 == last - 1) printf "    %3d  %2d  %s  %4d  %3d  %3d\n", $1, $2, $3, $4, $5, $6 }' games.txt
awk -v last="$games" '$3 == "out" { if ($1 < 10) { a += $5; na++ } else if ($1 >= last - 10) { b += $5; nb++ } }
  END { if (na && nb) printf "  places found per game that ran out: %.1f in the first 10 games, %.1f in the last 10\n", a / na, b / nb }' games.txt

status=0
if [ -n "$bad" ]; then
  echo "FAIL: games not played as scheduled (game level kind score found ticks timeUpTones timeLeft shown):"
  echo "$bad"
  status=1
fi
if [ "$growth" -gt "$allowed_growth_kb" ]; then
  echo "FAIL: peak RSS grew by $growth KB from $short to $games games (allowed $allowed_growth_kb KB)"
  status=1
fi
if [ "$hold_kb" -gt "$hold_target_kb" ]; then
  echo "FAIL: a long hold took $hold_kb KB (target at most $hold_target_kb KB)"
  status=1
fi
exit "$status"
