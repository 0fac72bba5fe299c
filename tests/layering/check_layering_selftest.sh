#!/usr/bin/env bash
# The layering check finds each kind of offence on its own and lets innocent
# look-alikes pass.
#   check_layering_selftest.sh CHECK_LAYERING.SH
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {  # a fresh, clean source tree
  rm -rf "$work/src"
  mkdir -p "$work/src/mapdata" "$work/src/shell" "$work/src/game"
  printf 'zed_library(zedividud_game ${CMAKE_CURRENT_SOURCE_DIR})\n' >"$work/src/game/CMakeLists.txt"
  cat >"$work/src/game/clean.cpp" <<'CPP'
#include <cmath>
#include <string>
#include "platform/screen.h"
// time(), printf( and SDL_Delay in a comment do not count
float waitTick(zed::Screen& s) { float lastKeyTime = s.clockSeconds(); return std::floor(lastKeyTime); }
int runtime(int x) { return x; }
int t = runtime(1) + screen.time() + state->clock();
struct SearchState clock(Program& program);
SearchState time(Program& p) { return clock(p); }
CPP
}

tree
bash "$check" "$work" >"$work/out" 2>&1 || { echo "FAIL: a clean tree is refused:"; cat "$work/out"; failed=1; }

offences=(
  '#include <SDL.h>'
  '#include "SDL2/SDL_timer.h"'
  'void f() { SDL_Delay(1); }'
  '#include <chrono>'
  '#include <ctime>'
  '#include <random>'
  '#include <cstdio>'
  '#include <iostream>'
  '#include <fstream>'
  '#include <thread>'
  'auto n = std::chrono::steady_clock::now();'
  'int r = std::rand();'
  'int r = rand();'
  'long t = time(nullptr);'
  'long t = std::time(0);'
  'long c = clock();'
  'long c = std::clock();'
  'void f() { std::exit(0); }'
  'void f() { exit(EXIT_FAILURE); }'
  'void f() { printf("x"); }'
  'void f() { std::fprintf(stderr, "x"); }'
  'void f() { std::cout << 1; }'
  'void f() { std::this_thread::sleep_for(x); }'
  'const char* h = getenv("HOME");'
  'void f() { FILE* f = fopen("a", "r"); }'
  '#include <emscripten.h>'
  'EM_JS(void, f, (), {});'
  'void f() { emscripten_sleep(1); }'
)
for line in "${offences[@]}"; do
  for dir in mapdata shell game; do
    tree
    printf '%s\n' "$line" >"$work/src/$dir/bad.h"
    if bash "$check" "$work" >"$work/out" 2>&1; then
      echo "FAIL: not found in src/$dir: $line"
      failed=1
    elif ! grep -q "src/$dir/bad.h:1:" "$work/out"; then
      echo "FAIL: not reported at its line in src/$dir: $line"
      failed=1
    fi
  done
done

tree
printf 'target_link_libraries(zedividud_game PUBLIC SDL2::SDL2)\n' >>"$work/src/game/CMakeLists.txt"
bash "$check" "$work" >"$work/out" 2>&1 && { echo "FAIL: SDL2 linked in a CMakeLists is not found"; failed=1; }

# The shared platform layer and the hosts: each host's own code stays in its folder.
placed=(
  'src/platform/bad.h|#include <SDL.h>'
  'src/platform/bad.h|#include <emscripten.h>'
  'src/platform/headless/bad.h|void f() { SDL_Delay(1); }'
  'src/platform/sdl/bad.h|EM_JS(void, f, (), {});'
  'src/platform/web/bad.h|#include "SDL.h"'
)
for entry in "${placed[@]}"; do
  tree
  file=${entry%%|*}
  mkdir -p "$work/$(dirname "$file")"
  printf '%s\n' "${entry#*|}" >"$work/$file"
  if bash "$check" "$work" >"$work/out" 2>&1 || ! grep -q "$file:1:" "$work/out"; then
    echo "FAIL: not reported in $file: ${entry#*|}"
    failed=1
  fi
done
tree
mkdir -p "$work/src/platform/sdl" "$work/src/platform/web"
printf '#include <SDL.h>\n' >"$work/src/platform/sdl/host.cpp"
printf '#include <emscripten.h>\n' >"$work/src/platform/web/host.cpp"
bash "$check" "$work" >"$work/out" 2>&1 || { echo "FAIL: a host's own code in its own folder is refused:"; cat "$work/out"; failed=1; }

[ "$failed" = 0 ] && echo PASS
exit "$failed"
