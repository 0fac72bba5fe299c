#!/usr/bin/env bash
# The AppStream data on its own, and then installed beside the desktop entry and the
# icon as a package lays them out, where its launchable must name that desktop entry.
#   validate_appstream.sh APPSTREAMCLI PACKAGING_DIR APPSTREAM_ID
set -euo pipefail
appstreamcli=$1 packaging=$2 id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$appstreamcli" validate --no-net "$packaging/$id.metainfo.xml"

share=$work/usr/share
mkdir -p "$share/metainfo" "$share/applications" "$share/icons/hicolor/scalable/apps"
cp "$packaging/$id.metainfo.xml" "$share/metainfo/"
cp "$packaging/$id.desktop" "$share/applications/"
cp "$packaging/zedividud.svg" "$share/icons/hicolor/scalable/apps/"
"$appstreamcli" validate-tree --no-net "$work"
