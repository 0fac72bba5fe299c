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
  rm -rf "$work/src" "$work/tools"
  mkdir -p "$work/src/machine" "$work/src/mapdata" "$work/src/shell" "$work/src/game"
  printf 'zed_library(zedividud_game ${CMAKE_CURRENT_SOURCE_DIR})\n' >"$work/src/game/CMakeLists.txt"
  cat >"$work/src/game/clean.cpp" <<'CPP'
#include <cmath>
#include <string>
#include "machine/screen.h"
#include "mapdata/map_data.h"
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

# The floors: no upward include, no host reaching into another, each host's own code
# in its own folder.
placed=(
  'src/machine/bad.h|#include <SDL.h>'
  'src/machine/bad.h|#include <chrono>'
  'src/machine/bad.h|#include "shell/startup.h"'
  'src/machine/bad.cpp|#include "hosts/common/view/look.h"'
  'src/machine/fonts/bad.cpp|#include "game/program.h"'
  'src/mapdata/bad.h|#include "game/program.h"'
  'src/game/bad.h|#include "shell/startup.h"'
  'src/game/bad.h|#include "hosts/sdl/sdl_host.h"'
  'src/hosts/common/bad.h|#include <emscripten.h>'
  'src/hosts/common/bad.h|#include "game/program.h"'
  'src/hosts/common/bad.h|#include "hosts/sdl/sdl_host.h"'
  'src/hosts/headless/bad.h|void f() { SDL_Delay(1); }'
  'src/hosts/headless/bad.h|#include "shell/startup.h"'
  'src/hosts/sdl/bad.h|EM_JS(void, f, (), {});'
  'src/hosts/sdl/bad.h|#include "hosts/web/web_host.h"'
  'src/hosts/sdl/sdl_host.cpp|#include "game/program.h"'
  'src/hosts/web/bad.h|#include "SDL.h"'
  'src/hosts/web/bad.h|#include "hosts/headless/headless_host.h"'
  # Angle brackets name a floor as quotes do.
  'src/machine/bad.h|#include <shell/startup.h>'
  'src/hosts/common/bad.h|#include <game/program.h>'
  'src/hosts/sdl/bad.h|#include <hosts/web/web_host.h>'
  # The session floor: above the shell, below the composition roots, no host's own code.
  'src/shell/bad.h|#include "session/session.h"'
  'src/hosts/common/bad.h|#include "session/map_load.h"'
  'src/hosts/sdl/sdl_host.cpp|#include "session/session.h"'
  'src/hosts/web/page_api.cpp|#include "game/program_state.h"'
  'src/session/bad.h|#include "hosts/sdl/sdl_host.h"'
  'src/session/bad.h|#include <hosts/web/page_bridge.h>'
  'src/session/bad.h|#include "hosts/headless/headless_host.h"'
  'src/session/bad.h|void f() { SDL_Delay(1); }'
  'src/session/bad.h|#include <emscripten.h>'
  # The tools: the replay tool up to the session and the headless host, the others
  # the machine, the map data and their own folder.
  'tools/replay/bad.cpp|#include "hosts/sdl/sdl_host.h"'
  'tools/replay/bad.cpp|#include <SDL.h>'
  'tools/replay/bad.cpp|#include "mappack/options.h"'
  'tools/mappack/bad.cpp|#include "shell/startup.h"'
  'tools/mappack/bad.cpp|#include <session/session.h>'
  'tools/mappack/bad.cpp|#include "replay/autoplay.h"'
  'tools/make_place_rows/bad.h|#include "hosts/common/view/look.h"'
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

# The link graph: a target links no library of a floor its folder may not include.
libraries() {  # the project's libraries, as the real tree defines them
  printf 'zed_library(zedividud_machine ${CMAKE_CURRENT_SOURCE_DIR})\n' >"$work/src/machine/CMakeLists.txt"
  printf 'zed_library(zedividud_shell ${CMAKE_CURRENT_SOURCE_DIR})\n' >"$work/src/shell/CMakeLists.txt"
  mkdir -p "$work/src/hosts/sdl" "$work/src/session" "$work/tools/mappack" "$work/tools/replay"
  printf 'zed_library(zedividud_host_common ${CMAKE_CURRENT_SOURCE_DIR}/common)\n' >"$work/src/hosts/CMakeLists.txt"
  printf 'add_library(zedividud_sdl STATIC host.cpp)\nadd_executable(zedividud main.cpp)\n' >"$work/src/hosts/sdl/CMakeLists.txt"
  printf 'zed_library(zedividud_session ${CMAKE_CURRENT_SOURCE_DIR})\n' >"$work/src/session/CMakeLists.txt"
  printf 'add_library(zedividud_mappack STATIC a.cpp)\n' >"$work/tools/mappack/CMakeLists.txt"
  printf 'add_library(zedividud_replay STATIC a.cpp)\n' >"$work/tools/replay/CMakeLists.txt"
}
links=(
  'src/game/CMakeLists.txt|target_link_libraries(zedividud_game PUBLIC zedividud_shell)'
  'src/hosts/CMakeLists.txt|target_link_libraries(zedividud_host_common PUBLIC zedividud_shell)'
  'src/hosts/sdl/CMakeLists.txt|target_link_libraries(zedividud_sdl PUBLIC zedividud_session)'
  'src/session/CMakeLists.txt|target_link_libraries(zedividud_session PUBLIC\n  zedividud_machine zedividud_sdl)'
  'tools/mappack/CMakeLists.txt|target_link_libraries(zedividud_mappack PUBLIC zedividud_session)'
  'tools/replay/CMakeLists.txt|target_link_libraries(zedividud_replay PUBLIC zedividud_sdl)'
)
for entry in "${links[@]}"; do
  tree
  libraries
  file=${entry%%|*}
  printf "${entry#*|}\n" >>"$work/$file"
  if bash "$check" "$work" >"$work/out" 2>&1 || ! grep -q "^$file:[0-9]*: " "$work/out"; then
    echo "FAIL: a link up the floors is not reported in $file: ${entry#*|}"
    cat "$work/out"
    failed=1
  fi
done
tree
libraries
printf 'target_link_libraries(zedividud PRIVATE zedividud_sdl zedividud_session)\n' >>"$work/src/hosts/sdl/CMakeLists.txt"
printf 'target_link_libraries(zedividud_session PUBLIC zedividud_shell # zedividud_sdl\n  zedividud_host_common)\n' >>"$work/src/session/CMakeLists.txt"
printf 'target_link_libraries(zedividud_replay PUBLIC zedividud_session)\n' >>"$work/tools/replay/CMakeLists.txt"
bash "$check" "$work" >"$work/out" 2>&1 || { echo "FAIL: a clean link graph is refused:"; cat "$work/out"; failed=1; }

# The class summary's reading stage, named in summary_reading.cmake, reaches no engine,
# and neither does the review page's program built from it.
reading_tree() {
  tree
  mkdir -p "$work/src/session" "$work/src/hosts/web"
  printf '# the reading stage\nset(sources class_summary.cpp summary_csv.cpp)\n' >"$work/src/session/summary_reading.cmake"
  printf '#include "session/class_summary.h"\n#include "mapdata/map_point.h"\n#include <string>\n' \
    >"$work/src/session/summary_csv.cpp"
  printf '#include <emscripten.h>\n#include "session/summary_csv.h"\n' >"$work/src/hosts/web/review_main.cpp"
}
reading_tree
bash "$check" "$work" >"$work/out" 2>&1 || { echo "FAIL: a clean reading stage is refused:"; cat "$work/out"; failed=1; }
reading_offences=(
  'src/session/summary_csv.h|#include "game/program.h"'
  'src/session/class_summary.cpp|#include <machine/screen.h>'
  'src/session/class_summary.h|#include "session/playback.h"'
  'src/hosts/web/review_main.cpp|#include "shell/startup.h"'
)
for entry in "${reading_offences[@]}"; do
  reading_tree
  file=${entry%%|*}
  printf '%s\n' "${entry#*|}" >"$work/$file"
  if bash "$check" "$work" >"$work/out" 2>&1 || ! grep -q "$file:1:" "$work/out"; then
    echo "FAIL: the reading stage's reach is not reported in $file: ${entry#*|}"
    failed=1
  fi
done

# What is allowed: a host's own code in its own folder, the floors below, the session
# and the shell in a host's composition root, and the tools' own floors.
tree
mkdir -p "$work/src/hosts/sdl" "$work/src/hosts/web" "$work/src/hosts/common"
printf '#include <SDL.h>\n#include "hosts/common/view/look.h"\n#include "hosts/sdl/sdl_host.h"\n#include "machine/screen.h"\n' >"$work/src/hosts/sdl/host.cpp"
printf '#include "game/program.h"\n#include <session/session.h>\n#include "hosts/sdl/sdl_host.h"\n' >"$work/src/hosts/sdl/main.cpp"
printf '#include <emscripten.h>\n#include "machine/picture.h"\n' >"$work/src/hosts/web/host.cpp"
printf '#include "session/playback.h"\n#include "game/program_state.h"\n' >"$work/src/hosts/web/main.cpp"
printf '#include "hosts/web/page_session.h"\n#include <hosts/common/view/look.h>\n' >"$work/src/hosts/web/page_api.cpp"
mkdir -p "$work/src/session" "$work/tools/replay" "$work/tools/mappack"
printf '#include "shell/startup.h"\n#include "hosts/common/recording/playback_host.h"\n#include <cstdio>\n' >"$work/src/session/playback.cpp"
printf '#include "session/playback.h"\n#include "hosts/headless/headless_host.h"\n#include "replay/replay_run.h"\n' >"$work/tools/replay/run.cpp"
printf '#include "mapdata/map_pack.h"\n#include "mappack/options.h"\n#include <gdal_priv.h>\n' >"$work/tools/mappack/pack.cpp"
printf '#include "machine/framebuffer.h"\n#include "hosts/common/view/palette.h"\n' >"$work/src/hosts/common/view/look.h"
bash "$check" "$work" >"$work/out" 2>&1 || { echo "FAIL: a clean house is refused:"; cat "$work/out"; failed=1; }

[ "$failed" = 0 ] && echo PASS
exit "$failed"
