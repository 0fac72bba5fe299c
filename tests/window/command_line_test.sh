#!/usr/bin/env bash
# The windowed game's command line, and what it does without a display.
#   command_line_test.sh ZEDIVIDUD
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run ARGS...: runs the game without a display; sets rc, out, err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# A wrong command line: the reason and a pointer to --help, nothing else, status 2.
try_help="Try 'zedividud --help' for more information."
for args in '--bogus|unknown option "--bogus"' "--scale|option --scale needs a value" \
            '--aspect 16:9|unknown aspect "16:9" (4:3 or square)'; do
  reason=${args#*|}
  # shellcheck disable=SC2086
  run ${args%%|*}
  [ "$rc" = 2 ] || fail "${args%%|*}: exit $rc, not 2"
  [ "$err" = "zedividud: $reason"$'\n'"$try_help" ] || fail "${args%%|*}: stderr '$err'"
  [ -z "$out" ] || fail "${args%%|*}: stdout '$out'"
done

# A map pack is checked before any window opens: a bad or missing one is one line naming
# the file (and the line and the fault), status 2, even without a display.
printf 'ZEDIVIDUD-MAP 1\nname Ei\nring\n450 5100\n660 5100\n450 5100\nend\n' >"$work/short.zmap"
run --map "$work/short.zmap"
[ "$rc" = 2 ] || fail "bad pack: exit $rc, not 2"
[ "$err" = "zedividud: $work/short.zmap:3: the ring that begins on line 3 has 3 points; a ring needs at least 3 corners and its closing point" ] ||
  fail "bad pack: stderr '$err'"
run --map "$work/none.zmap"
[ "$rc" = 2 ] || fail "missing pack: exit $rc, not 2"
[ "$err" = "zedividud: cannot read $work/none.zmap: No such file or directory" ] || fail "missing pack: stderr '$err'"

# Bad inputs and outputs, refused before any window opens: one line naming what is
# wrong, status 2, and no file changed. An output that names an input is the same file
# by device and inode, whatever its name.
cp "$(dirname "$0")/../../data/packs/belgie.zmap" "$work/pack.zmap"
ln "$work/pack.zmap" "$work/hard.zmap"
ln -s "$work/pack.zmap" "$work/soft.zmap"
pack_sum=$(sha256sum <"$work/pack.zmap")
head -c $((64 * 1024 * 1024 + 10)) /dev/zero >"$work/huge.zrec"
for case in \
  "--play /dev/zero|cannot read the recording /dev/zero: the file is larger than 67108864 bytes, the most it may have" \
  "--play $work/huge.zrec|cannot read the recording $work/huge.zrec: the file is larger than 67108864 bytes" \
  "--play $work|cannot read the recording $work: Is a directory" \
  "--play /dev/null|cannot play /dev/null: the file is empty" \
  "--map /dev/zero|/dev/zero: the file is larger than 1048576 bytes, the most it may have" \
  "--map $work/pack.zmap --record $work/pack.zmap|cannot write the recording $work/pack.zmap: it is the map pack given with --map" \
  "--map $work/pack.zmap --record $work/hard.zmap|cannot write the recording $work/hard.zmap: it is the map pack" \
  "--map $work/soft.zmap --record $work/./pack.zmap|cannot write the recording $work/./pack.zmap: it is the map pack" \
  "--record $work/no/such/game.zrec|cannot write the recording $work/no/such/game.zrec: No such file or directory"; do
  args=${case%%|*} reason=${case#*|}
  # shellcheck disable=SC2086
  run $args
  [ "$rc" = 2 ] || fail "$args: exit $rc, not 2 ($err)"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$args: stderr is not one line: '$err'"
  [[ $err == "zedividud: $reason"* ]] || fail "$args: stderr '$err'"
done
[ "$(sha256sum <"$work/pack.zmap")" = "$pack_sum" ] || fail "the map pack was overwritten"

# A run that cannot start (no display) keeps the recording the file held, and leaves
# nothing beside it.
printf 'an earlier recording' >"$work/old.zrec"
run --record "$work/old.zrec"
[ "$rc" = 1 ] || fail "--record without a display: exit $rc, not 1"
[ "$(cat "$work/old.zrec")" = "an earlier recording" ] || fail "--record lost the earlier recording"
[ -z "$(find "$work" -name '.old.zrec.*')" ] || fail "--record left a file beside the recording"

run --help
[ "$rc" = 0 ] && grep -q '^usage: zedividud' <<<"$out" || fail "--help: exit $rc, output '$out'"

run --version
[ "$rc" = 0 ] && grep -q '^zedividud [0-9]' <<<"$out" || fail "--version: exit $rc, output '$out'"

# No display: one clear line, status 1 (whatever the sound would have been).
for args in "" "--mute" "--display text"; do
  # shellcheck disable=SC2086
  run $args
  [ "$rc" = 1 ] || fail "no display ($args): exit $rc, not 1"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "no display ($args): stderr is not one line: '$err'"
  grep -q '^zedividud: cannot open a window: no display' <<<"$err" || fail "no display ($args): '$err'"
done

# A display that cannot be reached, or a video driver that cannot start: one line of
# ours naming the real cause, whatever the libraries print, status 1.
for case in "SDL_VIDEODRIVER=bogus DISPLAY=:99|SDL_VIDEODRIVER names no video driver of this SDL: \"bogus\"" \
            "SDL_VIDEODRIVER=kmsdrm DISPLAY=:99|the video driver \"kmsdrm\" cannot start" \
            "WAYLAND_DISPLAY=bogus XDG_RUNTIME_DIR=|the Wayland display bogus cannot be reached" \
            "DISPLAY=:987|the display :987 cannot be reached"; do
  settings=${case%%|*} reason=${case#*|}
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $settings timeout 20 "$game" --mute >"$work/out" 2>"$work/err"
  rc=$?
  err=$(cat "$work/err")
  [ "$rc" = 1 ] || fail "$settings: exit $rc, not 1"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$settings: stderr is not one line: '$err'"
  grep -qF "zedividud: cannot open a window: $reason" <<<"$err" || fail "$settings: '$err'"
done

[ "$failed" = 0 ] && echo PASS
exit "$failed"
