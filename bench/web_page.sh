#!/usr/bin/env bash
# The web page's figures (bench/web_page.mjs): the site's gzip transfer size, navigation
# to the first picture, and the CPU of the page while it waits (the title screen; a game
# left alone, muted and with sound, against its targets), in Debian's headless
# Chromium; and whether a hidden tab keeps the game's clock. Builds the page first
# (./web.sh build, BENCH_JOBS jobs, default 4) and installs the browser tests' pinned
# puppeteer-core if it is missing. Exits non-zero when a target is missed.
#   bench/web_page.sh [LOADS]   (LOADS: page loads timed, default 7)
# WEB_BENCH_SPAN sets the seconds each wait is measured over (default 10).
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
command -v chromium >/dev/null || { echo "chromium is not installed (Debian: chromium)" >&2; exit 2; }
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
page_build || exit 1
if [ ! -d "$root/tests/browser/node_modules/puppeteer-core" ]; then
  (cd "$root/tests/browser" && npm ci --no-audit --no-fund >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
fi
WEB_BENCH_RUNS="${1:-${WEB_BENCH_RUNS:-7}}" exec node "$root/bench/web_page.mjs" "$root/build-web/site"
