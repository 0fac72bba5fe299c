#!/usr/bin/env bash
# Runs every replay script, and every committed recording of a real game beside the
# scripts (../recordings/*.zrec, which must match every checksum under every tool),
# through a reference replay tool and one or more others, each in a fresh folder with
# the options of the script's "#! args" lines (@SCRIPTS@ standing for the scripts'
# folder), and checks that all
# give the reference's exit status, standard output, standard error and files, byte for
# byte. A tool ending in .js is the one built for Node and runs under node; any other is
# run as it is (a native tool, or a wrapper that starts a foreign one under qemu-user).
#   tests/web/compare_replays.sh REFERENCE_TOOL TOOL... [SCRIPTS_FOLDER]
# The last argument is the scripts folder when it is a folder (default: tests/replay/scripts).
set -euo pipefail
usage() {
  echo "usage: $0 REFERENCE_TOOL TOOL... [SCRIPTS_FOLDER]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
scripts=$(realpath "$(dirname "$0")/../replay/scripts")
if [ -d "${!#}" ]; then
  scripts=$(realpath "${!#}")
  set -- "${@:1:$#-1}"
  [ $# -ge 2 ] || usage
fi
tools=()
for tool in "$@"; do
  [ -f "$tool" ] || { echo "$0: no replay tool $tool" >&2; exit 2; }
  tools+=("$(realpath "$tool")")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name_of() {  # how the messages call a tool
  case $1 in
    *.js) echo "Node" ;;
    *) basename "$1" ;;
  esac
}

run() {  # run FOLDER TOOL ARGS...: output and status beside the files the run writes
  local dir=$1 tool=$2 status=0
  shift 2
  mkdir -p "$dir/files"
  case $tool in
    *.js) (cd "$dir/files" && node --no-experimental-fetch "$tool" "$@" >../stdout 2>../stderr) || status=$? ;;
    *) (cd "$dir/files" && "$tool" "$@" >../stdout 2>../stderr) || status=$? ;;
  esac
  echo "$status" >"$dir/status"
}

count=0 files=0 failed=0
for script in "$scripts"/*.replay; do
  name=$(basename "$script" .replay)
  args=()
  while IFS= read -r line; do
    line=${line//@SCRIPTS@/$scripts}
    read -ra more <<<"${line#\#! args }"
    args+=("${more[@]}")
  done < <(grep '^#! args ' "$script" || true)
  run "$work/$name/0" "${tools[0]}" "${args[@]}" "$script"
  count=$((count + 1))
  files=$((files + $(find "$work/$name/0" -type f | wc -l)))
  for ((i = 1; i < ${#tools[@]}; i++)); do
    run "$work/$name/$i" "${tools[$i]}" "${args[@]}" "$script"
    if ! diff -r "$work/$name/0" "$work/$name/$i" >"$work/$name.$i.diff"; then
      failed=$((failed + 1))
      echo "DIFFERENT: $name under $(name_of "${tools[$i]}") (status $(cat "$work/$name/$i/status"))" \
        "and $(name_of "${tools[0]}") (status $(cat "$work/$name/0/status"))"
      head -n 20 "$work/$name.$i.diff"
    fi
  done
done

# The committed recordings of real games beside the scripts (../recordings): the same
# outputs from every tool, and every checksum matched.
recordings=0
for recording in "$scripts"/../recordings/*.zrec; do
  [ -e "$recording" ] || continue
  name=recording-$(basename "$recording" .zrec)
  args=(--recording "$(realpath "$recording")" --final-snap final.pbm --final-state state.txt --tones tones.log)
  recordings=$((recordings + 1))
  for ((i = 0; i < ${#tools[@]}; i++)); do
    run "$work/$name/$i" "${tools[$i]}" "${args[@]}"
    if [ "$(cat "$work/$name/$i/status")" != 0 ]; then
      failed=$((failed + 1))
      echo "DRIFT: $name under $(name_of "${tools[$i]}"): $(cat "$work/$name/$i/stderr")"
    elif [ "$i" -gt 0 ] && ! diff -r "$work/$name/0" "$work/$name/$i" >"$work/$name.$i.diff"; then
      failed=$((failed + 1))
      echo "DIFFERENT: $name under $(name_of "${tools[$i]}") and $(name_of "${tools[0]}")"
      head -n 20 "$work/$name.$i.diff"
    fi
  done
  files=$((files + $(find "$work/$name/0" -type f | wc -l)))
done

if [ "$count" -eq 0 ]; then
  echo "no scripts in $scripts" >&2
  exit 1
fi
others=()
for tool in "${tools[@]:1}"; do others+=("$(name_of "$tool")"); done
if [ "$failed" -ne 0 ]; then
  echo "$failed runs of $count scripts and $recordings recordings differ from $(name_of "${tools[0]}") or drift (compared: ${others[*]})"
  exit 1
fi
echo "$count scripts and $recordings recordings (every checksum matched), $files files (output and status included): ${others[*]} byte for byte the same as $(name_of "${tools[0]}")"
