#!/usr/bin/env bash
# The version in CMakeLists.txt is the one the Debian changelog, the newest AppStream
# release and the manual pages name, so that a new release cannot ship an old number.
#   check_release_numbers.sh SOURCE_DIR VERSION APPSTREAM_ID
set -uo pipefail
source=$1 version=$2 id=$3
failed=0
check() {  # check WHAT FOUND
  if [ "$2" != "$version" ]; then
    echo "FAIL: $1 names '${2}', CMakeLists.txt $version"
    failed=1
  fi
}

# "zedividud (1.0.0) unstable; urgency=medium": the first entry is the newest.
check debian/changelog "$(sed -n '1s/^zedividud (\([^)]*\)).*/\1/p' "$source/debian/changelog")"
# Releases are listed newest first.
check "the metainfo's newest release" \
  "$(grep -o '<release version="[^"]*"' "$source/packaging/$id.metainfo.xml" | head -1 | cut -d'"' -f2)"
for page in "$source"/packaging/*.6; do
  check "${page#"$source/"}" "$(sed -n '1s/^\.TH .* "zedividud \([^"]*\)".*/\1/p' "$page")"
done

[ "$failed" = 0 ] && echo PASS
exit "$failed"
