#!/usr/bin/env bash
# The browser build: installs what is missing, builds with emscripten into build-web/.
#   ./web.sh                build, then say where the page and the Node replay tool are
#   ./web.sh build          only build (the tests use this)
#   ./web.sh serve [PORT]   serve build-web/site on 127.0.0.1 (default port 8000)
# ZEDIVIDUD_JOBS sets the parallel jobs of the build (default: all processors).
set -euo pipefail
cd "$(dirname "$0")"
build=build-web

build_web() {
  tools/install-deps.sh web
  # Debian's emscripten runs its tools under Node and finds their modules here.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"${ZEDIVIDUD_JOBS:-$(nproc)}"
}

case "${1:-}" in
  "")
    build_web
    echo "The page: $PWD/$build/site/index.html (./web.sh serve to open it in a browser)"
    echo "The replay tool: node --no-experimental-fetch $build/zedividud-replay.js [options] SCRIPT"
    ;;
  build)
    build_web
    ;;
  serve)
    port="${2:-8000}"
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "usage: $0 serve [PORT]" >&2; exit 2; }
    [ -d "$build/site" ] || build_web
    echo "Serving $build/site at http://127.0.0.1:$port/ (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
    ;;
  *)
    echo "usage: $0 [build | serve [PORT]]" >&2
    exit 2
    ;;
esac
