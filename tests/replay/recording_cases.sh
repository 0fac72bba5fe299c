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
body=$(LC_ALL=C awk 'BEGIN { RS = "\n\n" } { print length($0) + 2; exit }' "$good")  # the first byte after the header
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
head -c $((size - 4)) "$good" >end-cut.zrec  # inside the end entry's checksums
sed '1s/RECORDING 1/RECORDING 3/; s/^display .*/display vga/' "$good" >later-display.zrec
sed 's/$/\r/' "$good" | head -c "$body" >crlf.zrec
head -c "$body" "$good" >gap.zrec
printf '\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01' >>gap.zrec  # 2^63 calls on
head -c "$body" "$good" >huge-tick.zrec
printf '\x09\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x01' >>huge-tick.zrec  # a tick change of 2^63 - 1
{ head -c "$body" "$good"; head -c $((24 << 20)) /dev/zero | tr '\0' '\010'; } >flood.zrec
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
case_ pack.zrec 2 'made on the map pack "zeeland"'
case_ after-end.zrec 2 "more entries after the end of the run"
case_ /dev/zero 2 "cannot read the recording /dev/zero: the file is larger than 67108864 bytes, the most it may have"
case_ "$work" 2 "cannot read the recording $work: Is a directory"
head -c $((64 * 1024 * 1024 + 1)) /dev/zero >huge.zrec
case_ huge.zrec 2 "cannot read the recording huge.zrec: the file is larger than 67108864 bytes"
case_ end-cut.zrec 0 "cut short"
case_ later-display.zrec 2 "in recording format 3; this zedividud"
case_ crlf.zrec 2 "its lines end in CR LF"
case_ gap.zrec 2 "more than any session makes"
case_ huge-tick.zrec 2 "a clock reading outside the day"
case_ flood.zrec 3 "drift at"
case_ drift.zrec 3 "drift at"
case_ drift.zrec 3 "at the end differs"
# The map a recording is played on is read by the same reader, with its own limit.
status=0
"$tool" --map /dev/zero --recording good.zrec >out 2>err || status=$?
if [ "$status" != 2 ] || [ "$(cat err)" != "zedividud-replay: /dev/zero: the file is larger than 1048576 bytes, the most it may have" ]; then
  echo "FAIL: --map /dev/zero: status $status:"; cat err
  failed=1
fi
case_ assist-unknown.zrec 2 'the assist "colour" is unknown to this zedividud'
case_ assist-format1.zrec 2 "an assist line in a recording of format 1"
case_ assist-added.zrec 3 "drift at"
[ "$failed" = 0 ] && echo "every bad recording got its status and one line"
exit "$failed"
