#!/usr/bin/env bash
# The reader's verdict is the same in every build: damaged copies of committed
# recordings (make_mutants.py: cuts, changed bytes, numbers at the ends of 64 bits and
# ones a 32-bit sum would bring into range) are played by the native replay tool and
# the one built for Node, which must give the same exit status, output and messages.
#   tests/web/compare_mutants.sh NATIVE_TOOL NODE_TOOL RECORDING...
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 NATIVE_TOOL NODE_TOOL RECORDING..." >&2; exit 2; }
native=$(realpath "$1") node_tool=$(realpath "$2")
shift 2
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for recording in "$@"; do python3 "$here/make_mutants.py" "$recording" "$work/mutants" >/dev/null || exit 1; done
cd "$work" || exit 1
count=0 differ=0
declare -A statuses
for mutant in mutants/*.zrec; do
  "$native" --recording "$mutant" >native.out 2>native.err
  echo "status $?" >>native.out
  node --no-experimental-fetch "$node_tool" --recording "$mutant" >node.out 2>node.err
  echo "status $?" >>node.out
  count=$((count + 1))
  status=$(tail -1 native.out)
  statuses[$status]=$((${statuses[$status]:-0} + 1))
  if ! cmp -s native.out node.out || ! cmp -s native.err node.err; then
    differ=$((differ + 1))
    echo "DIFFERENT: $(basename "$mutant")"
    diff native.out node.out | head -5
    diff native.err node.err | head -5
  fi
done
summary=$(for s in "${!statuses[@]}"; do echo -n "${statuses[$s]} with $s, "; done)
if [ "$differ" -ne 0 ]; then
  echo "$differ of $count damaged recordings judged differently under Node"
  exit 1
fi
echo "$count damaged recordings (${summary%, }): the same status, output and messages natively and under Node"
