#!/usr/bin/env bash
# The replay tool's README as the Node zip ships it: the commands run the Node build
# (node --no-experimental-fetch zedividud-replay.js), and the recordings' description,
# which ships beside it in the zip, is linked there instead of in the source tree.
#   tools/replay/node_readme.sh tools/replay/README.md > README.md
set -euo pipefail
{
  echo "# zedividud-replay for Node"
  echo
  echo "This is the replay tool built for Node 18 or later. Run it from this folder as"
  echo "\`node --no-experimental-fetch zedividud-replay.js\` wherever the text below says"
  echo "\`zedividud-replay\` (the flag is needed on Node 18 and later); it takes the same options"
  echo "and scripts and writes the same files as the native tool. \`recordings.md\` beside this"
  echo "file describes the recordings it plays."
  echo
  sed -e '1{/^# /d}' -e '2{/^$/d}' \
    -e 's#(\.\./\.\./docs/recordings\.md)#(recordings.md)#g' \
    -e 's#\[docs/recordings\.md\]#[recordings.md]#g' \
    -e 's#^zedividud-replay #node --no-experimental-fetch zedividud-replay.js #' "$1"
}
