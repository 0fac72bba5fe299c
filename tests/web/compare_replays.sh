#!/usr/bin/env bash
# Runs every replay script, and every committed recording (../recordings/*.zrec beside the
# scripts, which must match every checksum), through the native replay tool and the one built for Node, each
# in a fresh folder with the options of the script's "#! args" lines, and checks that both
# give the same exit status, standard output, standard error and files, byte for byte.
#   tests/web/compare_replays.sh NATIVE_TOOL NODE_TOOL.js [SCRIPTS_FOLDER]
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 NATIVE_TOOL NODE_TOOL.js [SCRIPTS_FOLDER]" >&2
  exit 2
fi
native=$(realpath "$1")
web=$(realpath "$2")
scripts=$(realpath "${3:-$(dirname "$0")/../replay/scripts}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run FOLDER COMMAND...: output and status beside the files the run writes
  local dir=$1 status=0
  shift
  mkdir -p "$dir/files"
  (cd "$dir/files" && "$@" >../stdout 2>../stderr) || status=$?
  echo "$status" >"$dir/status"
}

count=0 files=0 failed=0
for script in "$scripts"/*.replay; do
  name=$(basename "$script" .replay)
  args=()
  while IFS= read -r line; do
    read -ra more <<<"${line#\#! args }"
    args+=("${more[@]}")
  done < <(grep '^#! args ' "$script" || true)
  run "$work/$name/native" "$native" "${args[@]}" "$script"
  run "$work/$name/node" node --no-experimental-fetch "$web" "${args[@]}" "$script"
  count=$((count + 1))
  files=$((files + $(find "$work/$name/native" -type f | wc -l)))
  if ! diff -r "$work/$name/native" "$work/$name/node" >"$work/$name.diff"; then
    failed=$((failed + 1))
    echo "DIFFERENT: $name (native status $(cat "$work/$name/native/status"), node $(cat "$work/$name/node/status"))"
    head -n 20 "$work/$name.diff"
  fi
done

# The committed recordings of real games: the same outputs, and every checksum matched.
recordings=0
for recording in "$scripts"/../recordings/*.zrec; do
  [ -e "$recording" ] || continue
  name=recording-$(basename "$recording" .zrec)
  args=(--recording "$(realpath "$recording")" --final-snap final.pbm --final-state state.txt --tones tones.log)
  run "$work/$name/native" "$native" "${args[@]}"
  run "$work/$name/node" node --no-experimental-fetch "$web" "${args[@]}"
  count=$((count + 1)) recordings=$((recordings + 1))
  files=$((files + $(find "$work/$name/native" -type f | wc -l)))
  if ! diff -r "$work/$name/native" "$work/$name/node" >"$work/$name.diff"; then
    failed=$((failed + 1))
    echo "DIFFERENT: $name (native status $(cat "$work/$name/native/status"), node $(cat "$work/$name/node/status"))"
    head -n 20 "$work/$name.diff"
  elif [ "$(cat "$work/$name/native/status")" != 0 ]; then
    failed=$((failed + 1))
    echo "DRIFT: $name: $(cat "$work/$name/native/stderr")"
  fi
done

if [ "$count" -eq 0 ]; then
  echo "no scripts in $scripts" >&2
  exit 1
fi
if [ "$failed" -ne 0 ]; then
  echo "$failed of $count scripts and recordings give different results under Node, or drift"
  exit 1
fi
echo "$count scripts and recordings ($recordings recordings, every checksum matched), $files files (output and status included): native and Node byte for byte the same"
