#!/usr/bin/env bash
# Builds a libFuzzer target with clang in build-fuzz/ and fuzzes it for SECONDS (default
# 60), starting from its seed corpus. TARGET is fuzz_keys (default: the whole program
# under arbitrary keys), fuzz_replay (the replay tool's command line and scripts) or
# fuzz_map_pack (the map-pack parser), fuzz_places_csv (the converter's CSV reader) or
# fuzz_trace (the class summary's reading of a playback trace). New inputs go to build-fuzz/fuzz-corpus/
# (fuzz-corpus-replay/, fuzz-corpus-map-pack/), crashes and broken
# invariants to build-fuzz/fuzz-artifacts/. Exits non-zero when the fuzzer finds a
# fault. Reproduce one with
#   build-fuzz/tests/fuzz/TARGET build-fuzz/fuzz-artifacts/crash-...
set -euo pipefail
seconds="${1:-60}"
target="${2:-fuzz_keys}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-fuzz"
jobs="${FUZZ_BUILD_JOBS:-4}"
case "$target" in
  fuzz_keys)
    seeds="$root/tests/fuzz/corpus" corpus="$build/fuzz-corpus"
    limits=(-timeout=60 -max_len=4096 -rss_limit_mb=2048) ;;
  fuzz_replay)
    # Inputs up to 1 MB (a script may hold 8, but nothing in the parser grows with it
    # beyond a line), each parsed within 2 s and 1 GB.
    seeds="$root/tests/fuzz/replay_corpus" corpus="$build/fuzz-corpus-replay"
    limits=(-timeout=2 -max_len=1048576 -rss_limit_mb=1024 -malloc_limit_mb=1024) ;;
  fuzz_map_pack)
    # Packs up to 64 KB, with the format's words in a dictionary.
    seeds="$root/tests/fuzz/map_pack_corpus" corpus="$build/fuzz-corpus-map-pack"
    limits=(-timeout=10 -max_len=65536 -rss_limit_mb=1024 -dict="$root/tests/fuzz/map_pack.dict") ;;
  fuzz_places_csv)
    # CSV files up to 64 KB, each read within 10 s.
    seeds="$root/tests/fuzz/places_csv_corpus" corpus="$build/fuzz-corpus-places-csv"
    limits=(-timeout=10 -max_len=65536 -rss_limit_mb=1024) ;;
  fuzz_trace)
    # Traces up to 64 KB (a whole game's is about 20 KB), each read within 10 s.
    seeds="$root/tests/fuzz/trace_corpus" corpus="$build/fuzz-corpus-trace"
    limits=(-timeout=10 -max_len=65536 -rss_limit_mb=1024) ;;
  *) echo "usage: $0 [SECONDS] [fuzz_keys|fuzz_replay|fuzz_map_pack|fuzz_places_csv|fuzz_trace]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DZEDIVIDUD_FUZZ=ON -DZEDIVIDUD_SANITIZE=ON -DZEDIVIDUD_SDL=OFF >/dev/null
cmake --build "$build" --target "$target" -j"$jobs"

mkdir -p "$corpus" "$build/fuzz-artifacts"
# A quarantine of 32 MB instead of 256: freed memory still waits through several whole
# runs before it is handed out again (a run frees a few MB), so a use after free within
# a run is still caught, but the allocator reuses memory the process already touched
# instead of faulting in fresh pages for every run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=32}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
log="$build/$target.log"
"$build/tests/fuzz/$target" -max_total_time="$seconds" "${limits[@]}" \
  -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
  "$corpus" "$seeds" 2>&1 | tee "$log"
[ "$target" = fuzz_keys ] || exit 0
# The rate over the whole run, seeds included (a speed figure: printed, not enforced).
awk '/^stat::number_of_executed_units:/ { n = $2 } /^stat::average_exec_per_sec:/ { r = $2 }
     END { if (r != "") printf "fuzzer: %d inputs in %s s, %d inputs a second (target: at least 1000, %s)\n",
                                n, "'"$seconds"'", r, (r >= 1000 ? "met" : "missed") }' "$log"
