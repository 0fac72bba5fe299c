#!/usr/bin/env bash
# compare_replays.sh must fail, and name the script, when a tool gives other results: here
# the same native tool, started at another time of day for every script without a --start
# of its own (and with a step twice as long for all).
#   tests/web/compare_finds_differences.sh NATIVE_TOOL
set -euo pipefail
native=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec %s --start 07:30:00 --step 0.001 "$@"\n' "$native" >"$work/other-replay"
chmod +x "$work/other-replay"
status=0
"$(dirname "$0")/compare_replays.sh" "$native" "$work/other-replay" >"$work/out" 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q '^DIFFERENT: title under other-replay ' "$work/out"; then
  echo "FAIL: compare_replays.sh gave status $status for a tool with other results:"
  cat "$work/out"
  exit 1
fi
echo "PASS: $(tail -1 "$work/out")"
