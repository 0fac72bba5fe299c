#!/usr/bin/env bash
# The bundled packs are what their script makes: it is run into a scratch folder and
# every pack it writes must equal the committed one byte for byte, and every committed
# pack must be one it writes. Skipped (77) without node and npm, which fetch the pinned
# public data.
#   rebuild_packs.sh BUILD_DIR WORK_DIR
set -uo pipefail
build=$1 work=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v node >/dev/null && command -v npm >/dev/null || { echo "SKIP: node and npm are needed"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
"$root/tools/mappack/make_bundled_packs.sh" "$build" "$work/packs" >"$work/run.log" 2>&1 || {
  cat "$work/run.log"
  echo "FAIL: make_bundled_packs.sh failed"
  exit 1
}
failed=0
for pack in "$root"/data/packs/*.zmap; do
  name=$(basename "$pack")
  if ! [ -f "$work/packs/$name" ]; then
    echo "FAIL: the script no longer makes $name"
    failed=1
  elif ! cmp -s "$pack" "$work/packs/$name"; then
    echo "FAIL: $name differs from the script's output ($(cmp "$pack" "$work/packs/$name" | head -1))"
    failed=1
  fi
done
for pack in "$work"/packs/*.zmap; do
  [ -f "$root/data/packs/$(basename "$pack")" ] || { echo "FAIL: $(basename "$pack") is made but not committed"; failed=1; }
done
[ "$failed" = 0 ] && echo "$(ls "$work"/packs/*.zmap | wc -l) packs rebuilt byte for byte"
exit "$failed"
