#!/usr/bin/env bash
# The replay tool on bad scripts and options, as a user meets them: each case's exit
# status and a part of its message, on one line, at most one line of 300 characters
# before the usage; no file written where nothing may run; no output on another output
# or on an input, however the file is reached.
#   bad_input_test.sh ZEDIVIDUD-REPLAY MAP-PACK RECORDING
set -uo pipefail
tool=$(realpath "$1") pack=$(realpath "$2") recording=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

long=$(head -c 5000000 /dev/zero | tr '\0' 'k')
sixty=$(printf 'k%.0s' $(seq 60))
printf '1 key 1\n' >ok.replay
printf '1 key %s\n' "$long" >long_key.replay
printf '1 hold UP 0.%s\n' "${long:0:1000000}" | tr k 3 >long_number.replay
printf '1 snap nul\0tail.txt\n' >nul.replay
printf '1 state carriage\rreturn.txt\n' >return.replay
printf '1 snap tab\tx.txt\n' >tab_ok.replay  # a tab separates fields: two names, refused by snap
printf '1 snap esc\033.txt\n' >escape.replay
printf '1 snap clash.txt\n2 state clash.txt\n' >twice.replay
printf '1 snap clash.txt\n' >clash.replay
printf '1 snap sub/../clash.txt\n' >clash_spelt.replay
printf '1 key 1\n100000000000000 key 2\n' >late.replay
printf '1 hold UP 5000000000\n' >long_hold.replay
printf '1 autoplay 4294967294.5\n' >late_default.replay
printf '1 state self.replay\n' >self.replay

# case STATUS MESSAGE-PART ARGS...: runs the tool and checks its status and stderr.
case_() {
  local status=$1 part=$2 got first
  shift 2
  rm -f ./*.txt ./*.log
  "$tool" "$@" >out 2>err
  got=$?
  first=$(head -1 err)
  if [ "$got" != "$status" ] || { [ -n "$part" ] && ! grep -qF -- "$part" err; } || [ "${#first}" -gt 300 ] ||
     { [ "$status" = 2 ] && ls ./*.txt ./*.log >/dev/null 2>&1; }; then
    echo "FAIL: $* (${#first} characters): exit $got, expected $status with \"$part\""
    head -c 300 err | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok: exit $got: ${first:0:120}"
  fi
}

case_ 2 "unknown key \"$sixty\"..." long_key.replay
case_ 2 "at most 64 characters" long_number.replay
case_ 2 'file name "nul\x00tail.txt" holds a control character' nul.replay
case_ 2 'file name "carriage\x0Dreturn.txt" holds' return.replay
case_ 2 "snap takes one file name" tab_ok.replay
case_ 2 'holds a control character' escape.replay
case_ 2 'holds a control character' --tones "$(printf 'a\nb.log')" ok.replay
case_ 2 'twice.replay:2: "clash.txt" is also the file of line 1' twice.replay
case_ 2 '"same.log" is also the --tones file' --tones same.log --dump-map same.log ok.replay
case_ 2 'clash.replay:1: "clash.txt" is also the --tones file' --tones clash.txt clash.replay
case_ 2 'is also the --tones file' --tones ./clash.txt clash_spelt.replay
case_ 2 '"ok.replay" is the script itself' --dump-map ok.replay ok.replay
case_ 2 'is the script itself' self.replay
case_ 0 '' --tones /dev/null --dump-map /dev/null ok.replay
grep -qx "stopped at 2.0000" out || { echo "FAIL: the run on /dev/null twice did not run"; failures=$((failures + 1)); }
case_ 2 'late.replay:2: time 100000000000000 lies beyond 4294967296 s' late.replay
case_ 2 "long_hold.replay:1: the line's end at 5000000001 lies beyond" long_hold.replay
case_ 2 'late_default.replay:1: one second after this line' late_default.replay
case_ 2 '--until 4294967296 lies beyond 4294967296 s' --until 4294967296 ok.replay
case_ 2 '--until 5000000 lies beyond 4194304 s, where the virtual clock'"'"'s step of 5e-07 s' --step 0.0000005 --until 5000000 ok.replay
# An empty script stops at 1 s, beyond a run whose step is too small to count.
: >empty.replay
case_ 2 'the default stop at 1 s lies beyond' --step 0.00000000000000000000000000000000000000080027 empty.replay
case_ 2 "bad value \"${long:0:60}\"... for --until" --until "${long:0:100000}" ok.replay
case_ 2 "at most 64 characters" --step "0.$(printf '0%.0s' $(seq 70))1" ok.replay
case_ 2 "cannot read the script /dev/zero: the file is larger than 8388608 bytes" /dev/zero
# The assists: a bad value names the option and what it may be; with a recording they
# are the recording's own.
case_ 2 '--steps: unknown steps "fast" (hold or tap)' --steps fast ok.replay
case_ 2 '--keys: keys "w,a,s" must name 4 to 7 keys' --keys w,a,s ok.replay
case_ 2 "--keys: keys \"${long:0:60}\"..." --keys "${long:0:100000}" ok.replay
case_ 2 'keys name SPACE, which switches the step with steps tap' --steps tap --keys w,a,s,d,SPACE ok.replay
case_ 2 '--time cannot be given with --recording (the recording fixes it)' --time 300 --recording ok.replay
# A file name is shown whole up to the longest path (4096 bytes), so that it can be found.
case_ 2 "cannot read the script $sixty$sixty: No such file" "$sixty$sixty"
# The standard output on a full disk: exit 1, as for a file.
"$tool" ok.replay >/dev/full 2>err
got=$?
if [ "$got" = 1 ] && grep -q "cannot write standard output: No space left on device" err; then
  echo "ok: exit 1: $(head -1 err)"
else
  echo "FAIL: stdout on /dev/full: exit $got: $(head -c 300 err)"
  failures=$((failures + 1))
fi

# The same file reached by other names: hard links, a symbolic link to a file not there
# yet, the --map pack, the recording. Each is refused before anything is written, and
# the inputs stay as they were.
# same STATUS MESSAGE-PART SETUP ARGS...: SETUP runs in a fresh folder first.
same() {
  local status=$1 part=$2 setup=$3 got before after
  shift 3
  rm -rf same && mkdir same && (cd same && cp "$pack" pack.zmap && cp "$recording" game.zrec &&
    printf '1 key 1\n' >run.replay && eval "$setup")
  before=$(cd same && find . | sort && cat pack.zmap game.zrec run.replay | sha256sum)
  (cd same && "$tool" "$@" >../out 2>../err)
  got=$?
  after=$(cd same && find . | sort && cat pack.zmap game.zrec run.replay | sha256sum)
  if [ "$got" != "$status" ] || { [ -n "$part" ] && ! grep -qF -- "$part" err; } || [ "$before" != "$after" ] ||
     { [ "$status" != 0 ] && [ "$(wc -l <err)" != 1 ]; }; then
    echo "FAIL: same file ($setup): $*: exit $got, expected $status with \"$part\"$([ "$before" != "$after" ] && echo ', files changed')"
    head -c 300 err | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok: exit $got: $(head -1 err | cut -c1-120)"
  fi
}
same 2 '"b.out" is also the --tones file' 'touch a.out && ln a.out b.out' --tones a.out --dump-map b.out run.replay
same 2 '"target.out" is also the --tones file' 'ln -s target.out link.out' --tones link.out --dump-map target.out run.replay
same 2 '"link.out" is also the --tones file' 'ln -s target.out link.out' --tones target.out --dump-map link.out run.replay
same 2 '"linked.replay" is the script itself' 'ln run.replay linked.replay' --tones linked.replay run.replay
same 2 '"pack.zmap" is the --map pack; it would be overwritten' '' --map pack.zmap --tones pack.zmap run.replay
same 2 '"p.out" is the --map pack' 'ln pack.zmap p.out' --map pack.zmap --dump-map p.out run.replay
same 2 '"sub/../pack.zmap" is the --map pack' 'mkdir sub' --map pack.zmap --tones sub/../pack.zmap run.replay
same 2 '"game.zrec" is the --recording file; it would be overwritten' '' --recording game.zrec --final-state game.zrec
same 2 '"g.txt" is the --recording file' 'ln -s game.zrec g.txt' --recording game.zrec --final-snap g.txt
same 2 '"s.out" is also the --final-snap file' 'ln -s s.out s.txt' --recording game.zrec --final-snap s.txt --final-state s.out
same 2 '"u.log" is also the --tones file' 'touch t.log && ln t.log u.log' --recording game.zrec --tones t.log --dump-map u.log
same 0 '' '' --recording game.zrec --tones /dev/null --final-state /dev/null

[ "$failures" = 0 ] && echo PASS || { echo "$failures failed"; exit 1; }
