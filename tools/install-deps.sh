#!/usr/bin/env bash
# Installs the Debian packages a task needs, when they are missing.
#   tools/install-deps.sh play   what building and playing needs
#   tools/install-deps.sh test   that, and what the tests need (the browser build too)
#   tools/install-deps.sh deb    play and the tests' packages, and what building and
#                                checking the Debian package needs (not the browser build)
#   tools/install-deps.sh ci     all of these, the fuzzer's compiler, clang-format,
#                                valgrind, and the cross compilers and qemu-user for the
#                                other processors
#   tools/install-deps.sh web    what the browser build and the Node replay tool need
set -euo pipefail

play_packages=(g++ cmake make pkg-config libsdl2-dev libfast-float-dev)
test_packages=(libgtest-dev xvfb xdotool x11-apps imagemagick libx11-dev chromium appstream desktop-file-utils)
deb_packages=(dpkg-dev debhelper lintian)
ci_packages=(clang clang-format libclang-rt-dev valgrind g++-aarch64-linux-gnu g++-arm-linux-gnueabihf
  g++-i686-linux-gnu qemu-user)
web_packages=(cmake make emscripten nodejs python3 libfast-float-dev)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  test) wanted=("${play_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
  deb) wanted=("${play_packages[@]}" "${test_packages[@]}" "${deb_packages[@]}") ;;
  ci) wanted=("${play_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${deb_packages[@]}" "${ci_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "usage: $0 play|test|deb|ci|web" >&2; exit 2 ;;
esac

missing=()
# The browser tests install puppeteer-core with npm; a Node.js from elsewhere brings its own.
case "${1:-play}" in
  test | ci) command -v npm >/dev/null || missing+=(npm) ;;
esac
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
