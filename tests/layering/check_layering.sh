#!/usr/bin/env bash
# The floors of the house and what each may reach. Prints every offending line.
#
#   src/machine        the emulated PC behind Screen: includes nothing above it
#   src/mapdata        the map data: the machine
#   src/game           the game: the machine and the map data
#   src/shell          start-up, menus, main loop: the machine, the map data, the game
#   src/hosts/common   what every host uses to present the machine: the machine only
#   src/hosts/NAME     one host: the machine and hosts/common, never another host; only
#                      its composition root (below) includes the session, shell, game or
#                      map data
#   src/session        a session (its map, input files, recording, playback, exit
#                      statuses): the machine, the map data, the game, the shell and
#                      hosts/common, never a host's own folder
#   tools/replay       the headless host's program: the floors up to the session, and
#                      hosts/common and hosts/headless
#   tools/NAME         any other tool: the machine, the map data and its own folder
#
# The class summary's reading stage (the files src/session/summary_reading.cmake names,
# and their headers) reads a playback trace with no engine: it includes only its own
# headers and the plain map point, never the game, the shell, the screen or a host; the
# review page's program (src/hosts/web/review_main.cpp) is built from it and includes
# nothing else of the project.
#
# An include is the project's when it names a floor, between quotes or angle brackets.
# The CMake link graph keeps the same floors: a target links no library of a floor that
# its folder may not include.
# The subsystems (machine, mapdata, game, shell) reach the real machine only through the
# Host seam: no SDL or web code, no clock, random, file or console function of their own,
# and no SDL2 or web code linked in their CMakeLists. hosts/common and the headless host
# hold no SDL or web code, and a host holds no other host's.
#   check_layering.sh SOURCE-ROOT
set -uo pipefail
root=${1:?usage: check_layering.sh SOURCE-ROOT}
subsystems=(src/machine src/mapdata src/game src/shell)

# The composition root of each host: the one file that puts a host and a session of the
# session floor together. The replay tool (tools/replay) is the headless host's.
composition_roots=(
  src/hosts/sdl/main.cpp
  src/hosts/web/main.cpp
  src/hosts/web/review_main.cpp
)
# What a composition root may include beyond its host's floors.
root_floors=(src/session src/shell src/game src/mapdata)
# The first folder of a project include ("machine/screen.h", <hosts/common/view/look.h>).
project_floors='machine|mapdata|game|shell|session|hosts|replay|mappack|make_place_rows'

# Extended regular expressions (GNU grep) for what must not appear in code.
sdl_code=(
  '#[[:space:]]*include[[:space:]]*[<"]SDL'
  '\bSDL_[A-Za-z]'
)
web_code=(
  '#[[:space:]]*include[[:space:]]*[<"]emscripten'
  '\b(EM_JS|EM_ASYNC_JS|EM_ASM[A-Z_]*|EMSCRIPTEN_KEEPALIVE)\b'
  '\bemscripten_[a-z]'
)
forbidden=(
  "${sdl_code[@]}"
  "${web_code[@]}"
  '#[[:space:]]*include[[:space:]]*<(chrono|ctime|time\.h|sys/time\.h|random|cstdio|stdio\.h|iostream|fstream|thread|future|filesystem|unistd\.h|termios\.h|conio\.h)>'
  '\bstd::(chrono|this_thread|random_device|mt19937|default_random_engine|cout|cerr|clog|cin|ifstream|ofstream|fstream|filesystem|thread|getenv|system|exit|quick_exit)\b'
  # The C library's clock, random and process calls, by the arguments they take, so
  # that a function of the program's own with one of these names is not taken for one.
  '(^|[^A-Za-z0-9_.>:])(std::)?(s?rand|clock)[[:space:]]*\([[:space:]]*\)'
  '(^|[^A-Za-z0-9_.>:])(std::)?time[[:space:]]*\([[:space:]]*(nullptr|NULL|0|&)'
  '(^|[^A-Za-z0-9_.>:])(std::)?(clock_gettime|gettimeofday|localtime|localtime_r|gmtime|getenv|usleep|nanosleep)[[:space:]]*\('
  '(^|[^A-Za-z0-9_.>:])(std::)?(exit|_Exit|abort|sleep|system)[[:space:]]*\([[:space:]]*[0-9"EN)]'
  '(^|[^A-Za-z0-9_.>:])(std::)?(v?[fs]?n?printf|puts|fputs|putchar|getchar|scanf|fscanf|fopen|fread|fwrite|fgets|perror)[[:space:]]*\('
)

status=0
report() {  # report FILE HITS: grep -n hits of FILE, one offence a line
  while IFS= read -r hit; do echo "${1#"$root"/}:$hit"; done <<<"$2"
  status=1
}

code_files() {  # code_files FOLDER: every code file below FOLDER, NUL-separated
  find "$1" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inc' \) -print0
}

# check FOLDER PATTERN...: every code file below FOLDER, with its line comments left
# out, against the patterns.
check() {
  local folder=$1
  shift
  while IFS= read -r -d '' file; do
    stripped=$(sed -e 's://.*$::' "$file")  # line numbers stay
    for pattern in "$@"; do
      if hits=$(grep -nE -- "$pattern" <<<"$stripped"); then report "$file" "$hits"; fi
    done
  done < <(code_files "$folder")
}

is_root() {
  local file=${1#"$root"/} r
  for r in "${composition_roots[@]}"; do [ "$file" = "$r" ] && return 0; done
  return 1
}

# floors_of FOLDER: the floors the code and the targets of FOLDER may reach.
floors_of() {
  case "$1" in
    src/machine*) echo src/machine ;;
    src/mapdata*) echo src/machine src/mapdata ;;
    src/game*) echo src/machine src/mapdata src/game ;;
    src/shell*) echo src/machine src/mapdata src/game src/shell ;;
    src/session*) echo src/machine src/mapdata src/game src/shell src/hosts/common src/session ;;
    src/hosts/common*) echo src/machine src/hosts/common ;;
    src/hosts/*)
      local host=${1#src/hosts/}
      echo src/machine src/hosts/common "src/hosts/${host%%/*}"
      ;;
    tools/replay*)
      echo src/machine src/mapdata src/game src/shell src/hosts/common src/hosts/headless src/session tools/replay
      ;;
    tools/*)
      local tool=${1#tools/}
      echo src/machine src/mapdata "tools/${tool%%/*}"
      ;;
  esac
}

# floor_of FOLDER: the floor FOLDER belongs to.
floor_of() {
  case "$1" in
    src/hosts/*)
      local host=${1#src/hosts/}
      echo "src/hosts/${host%%/*}"
      ;;
    *)
      local rest=${1#*/}
      echo "${1%%/*}/${rest%%/*}"
      ;;
  esac
}

# includes FOLDER: a project include of a code file below FOLDER ("floor/file.h" or
# <floor/file.h>) names one of the floors FOLDER may reach (a composition root also the
# root_floors).
includes() {
  local folder=$1 file hits allowed alternatives
  while IFS= read -r -d '' file; do
    read -r -a allowed <<<"$(floors_of "$folder")"
    is_root "$file" && allowed+=("${root_floors[@]}")
    alternatives=$(printf '%s\n' "${allowed[@]}" | sed -E 's:^(src|tools)/::; s:[./]:\\&:g' | paste -sd '|')
    if hits=$(sed -e 's://.*$::' "$file" |
      grep -nE "#[[:space:]]*include[[:space:]]*(\"|<($project_floors)/)" |
      grep -vE "#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/"); then
      report "$file" "$hits"
    fi
  done < <(code_files "$root/$folder")
}

# The link graph: the libraries and programs the CMakeLists below src/ and tools/
# define, each with its folder; then each target_link_libraries of one against another.
# A program defined in a host's folder is built from its composition root and may link
# what the root includes.
link_graph() {
  local -A folder_of=() program=()
  local cmake_file dir kind name sub line call target lib floor allowed
  local -a linked
  while IFS= read -r -d '' cmake_file; do
    dir=$(dirname "${cmake_file#"$root"/}")
    # zed_library(NAME ${CMAKE_CURRENT_SOURCE_DIR}/SUB...) is SUB's library (its first folder).
    while read -r kind name sub; do
      folder_of[$name]=$dir${sub:+/$sub}
      [ "$kind" = add_executable ] && program[$name]=1
    done < <(sed -e 's:#.*$::' "$cmake_file" |
      grep -oE '\b(zed_library|add_library|add_executable)[[:space:]]*\([[:space:]]*[A-Za-z0-9_.+-]+([[:space:]]+\$\{CMAKE_CURRENT_SOURCE_DIR\}/[A-Za-z0-9_/]+)?' |
      sed -E 's/[[:space:]]*\([[:space:]]*/ /; s/\$\{CMAKE_CURRENT_SOURCE_DIR\}\///')
  done < <(find "$root/src" "$root/tools" -name CMakeLists.txt -print0 2>/dev/null)
  while IFS= read -r -d '' cmake_file; do
    # Each call on one line, after the number of the line it starts on.
    while IFS=$'\t' read -r line call; do
      read -r -a linked <<<"${call//[()]/ }"
      target=${linked[0]:-}
      [ -n "${folder_of[$target]:-}" ] || continue
      allowed=" $(floors_of "${folder_of[$target]}") "
      if [ -n "${program[$target]:-}" ] && [[ ${folder_of[$target]} == src/hosts/* ]]; then
        allowed+="${root_floors[*]} "
      fi
      for lib in "${linked[@]:1}"; do
        [ -n "${folder_of[$lib]:-}" ] || continue
        floor=$(floor_of "${folder_of[$lib]}")
        if [[ $allowed != *" $floor "* ]]; then
          echo "${cmake_file#"$root"/}:$line: $target links $lib, of $floor"
          status=1
        fi
      done
    done < <(sed -e 's:#.*$::' "$cmake_file" | awk '
      /target_link_libraries[[:space:]]*\(/ { start = NR; call = "" }
      start { call = call " " $0
              if (index($0, ")")) { sub(/^.*target_link_libraries[[:space:]]*/, "", call); print start "\t" call; start = 0 } }')
  done < <(find "$root/src" "$root/tools" -name CMakeLists.txt -print0 2>/dev/null)
}

for dir in "${subsystems[@]}"; do
  [ -d "$root/$dir" ] || { echo "missing directory $dir"; status=1; continue; }
  check "$root/$dir" "${forbidden[@]}"
  while IFS= read -r -d '' cmake_file; do
    if hits=$(sed -e 's:#.*$::' "$cmake_file" | grep -niE 'sdl|emscripten|asyncify'); then
      report "$cmake_file" "$hits"
    fi
  done < <(find "$root/$dir" -name CMakeLists.txt -print0)
  includes "$dir"
done

for dir in src/hosts/common src/session; do
  [ -d "$root/$dir" ] || continue
  check "$root/$dir" "${sdl_code[@]}" "${web_code[@]}"
  includes "$dir"
done
for host_dir in "$root"/src/hosts/*/; do
  [ -d "$host_dir" ] || continue
  host=$(basename "$host_dir")
  [ "$host" = common ] && continue
  includes "src/hosts/$host"
  case "$host" in
    sdl) check "$host_dir" "${web_code[@]}" ;;
    web) check "$host_dir" "${sdl_code[@]}" ;;
    *) check "$host_dir" "${sdl_code[@]}" "${web_code[@]}" ;;
  esac
done
for tool_dir in "$root"/tools/*/; do
  [ -d "$tool_dir" ] || continue
  check "$tool_dir" "${sdl_code[@]}" "${web_code[@]}"
  includes "tools/$(basename "$tool_dir")"
done
link_graph

# The reading stage: every project include names one of its own headers or the map point.
reading_list=$root/src/session/summary_reading.cmake
if [ -f "$reading_list" ]; then
  read -r -a reading_stems <<<"$(sed -e 's:#.*$::' "$reading_list" | grep -oE '[A-Za-z0-9_]+\.cpp' | sed 's/\.cpp$//' | paste -sd ' ')"
  reading_allowed="mapdata/map_point\.h|machine/world_point\.h"
  for stem in "${reading_stems[@]}"; do reading_allowed+="|session/$stem\.h"; done
  reading_files=("$root/src/hosts/web/review_main.cpp")
  for stem in "${reading_stems[@]}"; do
    for file in "$root/src/session/$stem.cpp" "$root/src/session/$stem.h"; do
      [ -f "$file" ] && reading_files+=("$file")
    done
  done
  for file in "${reading_files[@]}"; do
    [ -f "$file" ] || continue
    if hits=$(sed -e 's://.*$::' "$file" |
      grep -nE "#[[:space:]]*include[[:space:]]*(\"|<($project_floors)/)" |
      grep -vE "#[[:space:]]*include[[:space:]]*[\"<]($reading_allowed)[\">]"); then
      while IFS= read -r hit; do echo "${file#"$root"/}:$hit (the reading stage reaches no engine)"; done <<<"$hits"
      status=1
    fi
  done
fi

[ "$status" = 0 ] &&
  echo "layering clean: ${subsystems[*]}, src/hosts/common, every host, src/session and its reading stage, tools/ and the link graph"
exit "$status"
