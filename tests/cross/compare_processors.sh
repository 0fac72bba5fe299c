#!/usr/bin/env bash
# Builds the replay tool for aarch64, armhf and i686 with Debian's cross compilers (only
# the tool and its libraries: no tests, no SDL), runs each under qemu-user and checks
# that every replay script gives what it gives on x86-64, byte for byte, and under Node
# when the Node tool is given (tests/web/compare_replays.sh compares).
#   tests/cross/compare_processors.sh [NATIVE_TOOL [NODE_TOOL.js]]
# Without NATIVE_TOOL, the reference is built too, in build-cross/native. The builds are
# kept in build-cross/ and only brought up to date on the next run.
# ZEDIVIDUD_JOBS sets the parallel jobs of the builds (default: all processors).
set -euo pipefail
if [ $# -gt 2 ]; then
  echo "usage: $0 [NATIVE_TOOL [NODE_TOOL.js]]" >&2
  exit 2
fi
given=()
for tool in "$@"; do
  [ -f "$tool" ] || { echo "$0: no replay tool $tool" >&2; exit 2; }
  given+=("$(realpath "$tool")")
done
set -- "${given[@]}"
cd "$(dirname "$0")/../.."
jobs="${ZEDIVIDUD_JOBS:-$(nproc)}"
root=build-cross

# build FOLDER [CMAKE OPTIONS...]: the replay tool, optimised as Debian builds packages
# (-O2). The compilers' output goes to FOLDER/build.log and is shown when a build fails.
build() {
  local dir=$1
  shift
  mkdir -p "$dir"
  { cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DZEDIVIDUD_SDL=OFF -DZEDIVIDUD_TESTS=OFF "$@" &&
      cmake --build "$dir" -j"$jobs" --target zedividud-replay; } >"$dir/build.log" 2>&1 || {
    tail -40 "$dir/build.log"
    echo "$0: the build in $dir failed; the whole log is $dir/build.log" >&2
    exit 1
  }
}

if [ $# -ge 1 ]; then
  native=$1
else
  build "$root/native"
  native="$root/native/tools/replay/zedividud-replay"
fi
case "$(uname -m)" in
  x86_64) ;;
  *) echo "$0: the reference must be the x86-64 tool; this is $(uname -m)" >&2; exit 2 ;;
esac

# Processor, compiler prefix and qemu-user program of each foreign build.
targets=(
  "aarch64 aarch64-linux-gnu qemu-aarch64"
  "armhf arm-linux-gnueabihf qemu-arm"
  "i686 i686-linux-gnu qemu-i386"
)
wrappers=()
for target in "${targets[@]}"; do
  read -r processor triplet qemu <<<"$target"
  for program in "$triplet-g++" "$qemu"; do
    command -v "$program" >/dev/null || { echo "$0: $program is missing (tools/install-deps.sh ci installs it)" >&2; exit 2; }
  done
  echo "== the replay tool for $processor"
  build "$root/$processor" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" \
    -DCMAKE_CXX_COMPILER="$triplet-g++"
  # The foreign tool under qemu-user, with the cross compiler's libraries as its root.
  wrapper="$PWD/$root/zedividud-replay-$processor"
  printf '#!/bin/sh\nexec %s -L /usr/%s %s "$@"\n' "$qemu" "$triplet" \
    "$PWD/$root/$processor/tools/replay/zedividud-replay" >"$wrapper"
  chmod +x "$wrapper"
  wrappers+=("$wrapper")
done

echo "== every replay script on each processor$([ $# -ge 2 ] && echo " and under Node") against x86-64"
tests/web/compare_replays.sh "$native" "${wrappers[@]}" ${2:+"$2"} tests/replay/scripts
