# Sourced by the bench scripts. Builds the Release tree (no sanitizers, no window, no
# tests; debug info kept so valgrind can name lines) and sets:
#   root    the source tree
#   build   the build tree (BENCH_BUILD_DIR, default build-bench/)
#   replay  the replay tool in it
# BENCH_JOBS (default 4) limits the build's parallel jobs.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build-bench}"
replay="$build/tools/replay/zedividud-replay"

# Google Benchmark present: the bench/*_bench.cpp programs are built too.
have_benchmark=no
for dir in /usr/lib/x86_64-linux-gnu/cmake/benchmark /usr/lib/cmake/benchmark /usr/local/lib/cmake/benchmark; do
  [ -d "$dir" ] && have_benchmark=yes
done

bench_build() {  # bench_build TARGET...
  local bench=OFF
  [ "$have_benchmark" = yes ] && bench=ON
  local log="$build/bench-build.log"
  mkdir -p "$build"
  if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DZEDIVIDUD_SANITIZE=OFF \
           -DZEDIVIDUD_SDL=OFF -DZEDIVIDUD_TESTS=OFF -DZEDIVIDUD_BENCH="$bench" &&
         cmake --build "$build" -j"${BENCH_JOBS:-4}" --target "$@"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "the Release build failed (log: $log)" >&2
    return 1
  fi
}

# CPU seconds (user + system, from getrusage, to the microsecond) and peak RSS of one
# command:
#   measure OUTVAR command...   sets OUTVAR to "WALL USER SYS MAXRSS_KB"; the command's
#   output goes to $measure_log. Fails when the command fails.
measure_log=/dev/null
page_build() {  # the page and the Node replay tool, in build-web/ (./web.sh build)
  local log
  log="$(mktemp)"
  if ! ZEDIVIDUD_JOBS="${BENCH_JOBS:-4}" "$root/web.sh" build >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "the page's build failed" >&2
    return 1
  fi
  rm -f "$log"
}

measure() {
  local var="$1" stats
  shift
  stats="$(mktemp)"
  if ! python3 "$root/bench/rusage.py" "$stats" "$measure_log" "$@"; then
    echo "failed: $*" >&2
    cat "$measure_log" >&2 2>/dev/null || true
    rm -f "$stats"
    return 1
  fi
  printf -v "$var" '%s' "$(cat "$stats")"
  rm -f "$stats"
}

cpu_of() { awk '{ printf "%.4f", $2 + $3 }' <<<"$1"; }  # user + sys of a measure result
