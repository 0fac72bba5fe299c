#!/usr/bin/env bash
# Writes the release of the committed tree into dist/ (emptied first):
#   zedividud-VERSION.tar.gz              the source, from git (git archive of HEAD)
#   zedividud-VERSION-web.zip             the page: index.html and its files at the root,
#                                         for any static web host or game-hosting site
#   zedividud_VERSION_ARCH.deb            the Debian package of the game (packaging/check-deb.sh)
#   zedividud-mappack_VERSION_ARCH.deb    the Debian package of the map pack converter
#   zedividud-replay-VERSION-node.zip     the replay tool for Node (.js, .wasm, README.md,
#                                         recordings.md)
#   SHA256SUMS                            sha256sum -c SHA256SUMS checks them
# The tree must be a git checkout with everything committed, so that every file comes
# from the source archive beside it. The page and the Node tool come from build-web/
# (./web.sh build, which only brings an existing build up to date); the package is taken
# from build-deb/ when check-deb.sh built and checked it there from this very commit,
# and is built and checked otherwise (this needs root or sudo for apt).
# ZEDIVIDUD_JOBS sets the parallel jobs of the builds (default: all processors).
set -euo pipefail
cd "$(dirname "$0")"
fail() {
  echo "release.sh: $*" >&2
  exit 1
}

git rev-parse --verify -q HEAD >/dev/null || fail "not a git checkout with a commit; the source archive comes from git"
[ -z "$(git status --porcelain)" ] ||
  fail "the tree has changes that are not committed (git status); commit them first, so that the release is the commit"
commit=$(git rev-parse HEAD)
version=$(sed -n 's/^project(zedividud VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version found in CMakeLists.txt"
tests/packaging/check_release_numbers.sh . "$version" org.zedividud.zedividud >/dev/null ||
  fail "the version numbers disagree: $(tests/packaging/check_release_numbers.sh . "$version" org.zedividud.zedividud)"
# Every archive gets the commit's time, so the same commit gives the same files.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)

echo "== the page and the replay tool for Node (build-web/)"
./web.sh build >/dev/null

echo "== the Debian package (build-deb/)"
if [ "$(cat build-deb/source-commit 2>/dev/null)" = "$commit" ] && ls build-deb/zedividud_"$version"_*.deb >/dev/null 2>&1; then
  echo "built and checked from $commit already"
else
  packaging/check-deb.sh
fi

dist=dist
rm -rf "$dist"
mkdir -p "$dist"

git archive --format=tar.gz --prefix="zedividud-$version/" -o "$dist/zedividud-$version.tar.gz" HEAD

# zip_folder ZIP FOLDER: the folder's files at the zip's root, in name order, dated to the commit.
zip_folder() {
  python3 - "$1" "$2" <<'END'
import os, sys, time, zipfile
target, folder = sys.argv[1], sys.argv[2]
date = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
names = sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name in names:
        info = zipfile.ZipInfo(name, date_time=max(date, (1980, 1, 1, 0, 0, 0)))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(os.path.join(folder, name), "rb") as f:
            archive.writestr(info, f.read())
print(len(names))
END
}

site=build-web/site
[ -f "$site/index.html" ] || fail "$site/index.html is missing after ./web.sh build"
files=$(zip_folder "$dist/zedividud-$version-web.zip" "$site")
[ "$files" -lt 1000 ] || fail "the page has $files files; game-hosting sites take fewer than 1,000"

node_tool=$(mktemp -d)
trap 'rm -rf "$node_tool"' EXIT
cp build-web/zedividud-replay.js build-web/zedividud-replay.wasm "$node_tool/"
tools/replay/node_readme.sh tools/replay/README.md >"$node_tool/README.md"
cp docs/recordings.md "$node_tool/recordings.md"
zip_folder "$dist/zedividud-replay-$version-node.zip" "$node_tool" >/dev/null

cp build-deb/zedividud_"$version"_*.deb build-deb/zedividud-mappack_"$version"_*.deb "$dist/"

(cd "$dist" && sha256sum -- *.tar.gz *.zip *.deb >SHA256SUMS)
echo "== the release of $commit in $dist/ (the page: $files files)"
(cd "$dist" && ls -l -- *.tar.gz *.zip *.deb SHA256SUMS | awk '{print "  " $5 "\t" $9}')
