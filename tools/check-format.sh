#!/usr/bin/env bash
# Names the C++ files that are not formatted as .clang-format says, with the number of
# lines clang-format would change in each; exit status 1 when there is one.
#   tools/check-format.sh              every C++ file in git
#   tools/check-format.sh REF          only the files changed since the branch left REF (e.g. main)
# Generated files are left alone (see `generated` below); a table drawn as art keeps its
# form between `// clang-format off` and `// clang-format on`.
# Without clang-format it says so and checks nothing; tools/install-deps.sh ci installs it.
set -uo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed; nothing checked (tools/install-deps.sh ci installs it)"
  exit 0
fi

# Made by the tools, which write them in their own form.
generated='^src/mapdata/builtin_rows\.cpp$'

if [ $# -gt 0 ]; then
  # Changed on this branch since it left REF, committed or not.
  base=$(git merge-base "$1" HEAD 2>/dev/null) || {
    echo "check-format: no common history with $1" >&2
    exit 2
  }
  files=$(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h')
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files -- '*.cpp' '*.h')
else  # a copy of the tree without its history
  files=$(find src tests tools bench -name '*.cpp' -o -name '*.h' | sort)
fi

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
status=0
checked=0
while IFS= read -r file; do
  [ -n "$file" ] && [ -f "$file" ] || continue
  grep -qE "$generated" <<<"$file" && continue
  checked=$((checked + 1))
  if ! clang-format --style=file "$file" >"$formatted"; then
    echo "check-format: clang-format failed on $file"
    status=1
    continue
  fi
  cmp -s "$file" "$formatted" && continue
  lines=$(diff "$file" "$formatted" | grep -c '^<')
  echo "not formatted: $file ($lines line$([ "$lines" = 1 ] || echo s) to change)"
  status=1
done <<<"$files"

if [ $status -eq 0 ]; then
  echo "check-format: $checked files formatted ($(clang-format --version | head -1))"
else
  echo "check-format: run clang-format -i on the files above"
fi
exit $status
