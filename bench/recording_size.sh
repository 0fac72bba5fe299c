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
