#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test, among them the
# comparison of the native replay tool with the one built for Node (./web.sh build).
# ZEDIVIDUD_SKIP_WEB=1 leaves the browser build out (for a quick run; CI never does).
# ZEDIVIDUD_JOBS sets the parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")"
jobs="${ZEDIVIDUD_JOBS:-$(nproc)}"
tools/install-deps.sh test
node_replay=""
if [ "${ZEDIVIDUD_SKIP_WEB:-}" = 1 ]; then
  echo "ZEDIVIDUD_SKIP_WEB=1: the browser build and its replay comparison are left out"
else
  ZEDIVIDUD_JOBS="$jobs" ./web.sh build
  node_replay="$PWD/build-web/zedividud-replay.js"
fi
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DZEDIVIDUD_SANITIZE=ON -DZEDIVIDUD_NODE_REPLAY="$node_replay" >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"
