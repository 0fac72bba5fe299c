#!/usr/bin/env bash
# zedividud-replay --recording on files that are not whole, good recordings: each gets
# its exit status and one clear line, and none crashes.
#   recording_cases.sh TOOL GOOD-RECORDING
set -uo pipefail
tool=$(realpath "$1") good=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

size=$(stat -c %s "$good")
body=$(( $(grep -abo $'^$' "$good" | head -1 | cut -d: -f1) + 1 ))  # the first byte after the header
: >empty.zrec
head -c 3000 /dev/urandom >noise.zrec
head -c 30 "$good" >header-cut.zrec
head -c $(( (body + size) / 2 )) "$good" >body-cut.zrec
sed '1s/RECORDING 1/RECORDING 99/' "$good" >later.zrec
sed 's/^map builtin 00000000$/map zeeland 0badf00d/' "$good" >pack.zrec
# The last byte is part of the end's state checksum.
head -c $((size - 1)) "$good" >drift.zrec
printf '\x5a' >>drift.zrec
cp "$good" good.zrec
# Assists change play: one the program does not know refuses the file, one it knows is
# applied, so a game made without it drifts.
sed -e '1s/RECORDING 1/RECORDING 2/' -e 's/^\(start [0-9]*\)$/\1\nassist colour blind/' "$good" >assist-unknown.zrec
sed -e 's/^\(start [0-9]*\)$/\1\nassist time off/' "$good" >assist-format1.zrec
sed -e '1s/RECORDING 1/RECORDING 2/' -e 's/^\(start [0-9]*\)$/\1\nassist time off/' "$good" >assist-added.zrec
{ cat "$good"; printf '\x08'; } >after-end.zrec

failed=0
# case FILE STATUS TEXT: the run exits with STATUS and its output has TEXT.
case_() {
  local file=$1 want=$2 text=$3 status=0
  "$tool" --recording "$file" >out 2>err || status=$?
  if [ "$status" != "$want" ] || ! grep -qF -- "$text" out err; then
    echo "FAIL: $file: status $status (want $want), no \"$text\" in:"; cat out err
    failed=1
  fi
  if [ "$want" != 0 ] && [ "$(wc -l <err)" != 1 ]; then
    echo "FAIL: $file: not one line:"; cat err
    failed=1
  fi
}
case_ good.zrec 0 "checksums matched, ended"
case_ body-cut.zrec 0 "cut short"
case_ missing.zrec 2 "cannot read the recording missing.zrec: No such file or directory"
case_ empty.zrec 2 "cannot play empty.zrec: the file is empty"
case_ noise.zrec 2 "not a ZEDIVIDUD recording"
case_ header-cut.zrec 2 "the header is cut short"
case_ later.zrec 2 "in recording format 99; this zedividud"
case_ pack.zrec 2 "made on the map pack 'zeeland'"
case_ after-end.zrec 2 "more entries after the end of the run"
case_ drift.zrec 3 "drift at"
case_ drift.zrec 3 "at the end differs"
case_ assist-unknown.zrec 2 "the assist 'colour' is unknown to this zedividud"
case_ assist-format1.zrec 2 "an assist line in a recording of format 1"
case_ assist-added.zrec 3 "drift at"
[ "$failed" = 0 ] && echo "every bad recording got its status and one line"
exit "$failed"
