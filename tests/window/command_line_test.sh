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
