#!/usr/bin/env bash
# Draws the application icon from the game's own outline: the 13 rings as the
# program converts them, white on black like the game screen.
#   tools/make_icon.sh BUILD_DIR > packaging/zedividud.svg
set -euo pipefail
build=${1:-build}
replay="$build/tools/replay/zedividud-replay"
map=$(mktemp)
trap 'rm -f "$map"' EXIT
echo "0 key 9" | "$replay" --dump-map "$map" - >/dev/null
awk -F'\t' '
  BEGIN {
    split("1 210 214 227 242 262 281 290 298 310 318 327 331", s, " ")
    for (i in s) ringStart[s[i]] = 1
  }
  $1 == "outline" { x[$2] = $3; y[$2] = $4; n = $2 }
  END {
    # Map units: x 335..720, y 5075..5355. Fit the height into 216 of the 256 pixels;
    # a degree of longitude is cos(52 degrees) = 0.616 of a degree of latitude here.
    minX = 335; maxY = 5355; sy = 216 / 280; sx = sy * 0.616
    ox = (256 - 385 * sx) / 2; oy = 20
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"
    print "  <rect width=\"256\" height=\"256\" rx=\"24\" fill=\"#000\"/>"
    printf "  <path fill=\"none\" stroke=\"#fff\" stroke-width=\"2.5\" stroke-linejoin=\"round\" d=\""
    for (i = 1; i <= n; i++) {
      px = ox + (x[i] - minX) * sx
      py = oy + (maxY - y[i]) * sy
      printf "%s%.1f %.1f", (i in ringStart) ? (i > 1 ? "Z M" : "M") : " L", px, py
    }
    print "Z\"/>"
    print "</svg>"
  }' "$map"
