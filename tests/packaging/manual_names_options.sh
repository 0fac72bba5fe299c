#!/usr/bin/env bash
# Every option a program's --help names has its entry in the manual page, so the page
# cannot fall behind the program: MANUAL PROGRAM [ARGUMENTS...].
set -euo pipefail
manual="$1"
shift
help="$("$@" --help)"
# The options as --help lists them (the first column of its option lines), and as the
# manual does (roff writes - as \-).
options=$(sed -nE 's/^ +(--[a-z].*)$/\1/p' <<<"$help" | awk -F'  ' '{print $1}' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
manual_options=$(sed 's/\\-/-/g' "$manual" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
missing=$(comm -23 <(echo "$options") <(echo "$manual_options"))
if [ -n "$missing" ]; then
  echo "$(basename "$manual") lacks the option(s) that '$(basename "$1") --help' names:" $missing
  exit 1
fi
echo "$(basename "$manual"): every option of --help is described ($(wc -w <<<"$options") options)"
