#!/usr/bin/env bash
# Recordings: the size of each committed recording of a real game (tests/replay/recordings)
# per minute of play, and how fast the replay tool plays it back, in CPU seconds
# against the recorded seconds (a jump in the page plays the recording again from its
# start, so this is what a seek costs).
# Targets: a whole 150-second game in a few kilobytes (at most 8 KB); playback at
# least 200 times faster than the recording took.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_build zedividud-replay
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
measure_log="$work/log"

printf '%-24s %8s %10s %10s %12s %10s\n' recording bytes seconds "bytes/min" "play CPU s" "x realtime"
for file in "$root"/tests/replay/recordings/*.zrec; do
  line=$("$replay" --recording "$file")
  seconds=$(sed -n 's/.* to \([0-9.]*\) s: .*/\1/p' <<<"$line")
  bytes=$(stat -c %s "$file")
  measure cpu "$replay" --recording "$file"
  awk -v n="$(basename "$file")" -v b="$bytes" -v s="$seconds" -v c="$cpu" \
    'BEGIN { printf "%-24s %8d %10.1f %10.0f %12.4f %10.0f\n", n, b, s, b * 60 / s, c, (c > 0 ? s / c : 0) }'
done
echo "targets: a 150-second game at most 8192 bytes; playback at least 200 x realtime"

# Damaged recordings cost a player little: a gap of the longest bound (2^20 seam calls,
# then an entry the run does not take), and a header followed by 60 MiB of one-byte
# entries (read whole, then played to the first drift), in CPU and peak memory.
# Targets: the longest gap within 50 ms; memory at most 3 times the file.
good="$root/tests/replay/recordings/page-found.zrec"
header_bytes=$(LC_ALL=C awk 'BEGIN { RS = "\n\n" } { print length($0) + 2; exit }' "$good")
{ head -c "$header_bytes" "$good"; printf '\x80\x80\x80\x04'; } >"$work/gap.zrec"  # 2^20 calls, then a clock reading
{ head -c "$header_bytes" "$good"; head -c $((60 << 20)) /dev/zero | tr '\0' '\010'; } >"$work/flood.zrec"
python3 "$root/bench/rusage.py" "$work/gap.stats" "$work/gap.log" "$replay" --recording "$work/gap.zrec" || true
read -r _ gap_user gap_sys _ <"$work/gap.stats"
printf 'a gap of 2^20 seam calls: %.1f ms CPU (target at most 50)\n' \
  "$(awk -v u="$gap_user" -v s="$gap_sys" 'BEGIN { print (u + s) * 1000 }')"
python3 "$root/bench/rusage.py" "$work/flood.stats" "$work/flood.log" "$replay" --recording "$work/flood.zrec" || true
read -r _ flood_user flood_sys flood_kb <"$work/flood.stats"
flood_file_kb=$(( $(stat -c %s "$work/flood.zrec") / 1024 ))
printf '60 MiB of one-byte entries: peak RSS %d KB for a file of %d KB (%.1f times; target at most 3), %.2f s CPU\n' \
  "$flood_kb" "$flood_file_kb" "$(awk -v a="$flood_kb" -v b="$flood_file_kb" 'BEGIN { print a / b }')" \
  "$(awk -v u="$flood_user" -v s="$flood_sys" 'BEGIN { print u + s }')"
