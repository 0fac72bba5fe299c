#!/usr/bin/env bash
# Builds a libFuzzer target with clang in build-fuzz/ and fuzzes for SECONDS (default
# 60), starting from its seed corpus: TARGET fuzz_keys (the default) plays the program
# with key streams, fuzz_map_pack feeds the map-pack parser. New inputs go to
# build-fuzz/TARGET-corpus/, crashes and broken invariants to build-fuzz/fuzz-artifacts/.
# Exits non-zero when the fuzzer finds a fault. Reproduce one with
#   build-fuzz/tests/fuzz/TARGET build-fuzz/fuzz-artifacts/crash-...
#   run.sh [SECONDS] [TARGET]
set -euo pipefail
seconds="${1:-60}"
target="${2:-fuzz_keys}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-fuzz"
jobs="${FUZZ_BUILD_JOBS:-4}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DZEDIVIDUD_FUZZ=ON -DZEDIVIDUD_SANITIZE=ON -DZEDIVIDUD_SDL=OFF >/dev/null
cmake --build "$build" --target "$target" -j"$jobs"

case "$target" in
  fuzz_keys) seeds="$root/tests/fuzz/corpus" corpus="$build/fuzz-corpus" extra=(-max_len=4096) ;;
  fuzz_map_pack) seeds="$root/tests/fuzz/map_pack_corpus" corpus="$build/fuzz_map_pack-corpus"
                 extra=(-max_len=16384 -dict="$root/tests/fuzz/map_pack.dict") ;;
  *) echo "run.sh: unknown target $target (fuzz_keys or fuzz_map_pack)" >&2; exit 2 ;;
esac
mkdir -p "$corpus" "$build/fuzz-artifacts"
# A quarantine of 32 MB instead of 256: freed memory still waits through several whole
# runs before it is handed out again (a run frees a few MB), so a use after free within
# a run is still caught, but the allocator reuses memory the process already touched
# instead of faulting in fresh pages for every run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=32}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
log="$build/$target.log"
"$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=60 "${extra[@]}" -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
  "$corpus" "$seeds" 2>&1 | tee "$log"
# The rate over the whole run, seeds included (a speed figure: printed, not enforced).
awk '/^stat::number_of_executed_units:/ { n = $2 } /^stat::average_exec_per_sec:/ { r = $2 }
     END { if (r != "") printf "'"$target"': %d inputs in %s s, %d inputs a second (target: at least 1000, %s)\n",
                                n, "'"$seconds"'", r, (r >= 1000 ? "met" : "missed") }' "$log"
