#!/usr/bin/env bash
# The floors of the house and what each may reach. Prints every offending line.
#
#   src/machine        the emulated PC behind Screen: includes nothing above it
#   src/mapdata        the map data: the machine
#   src/game           the game: the machine and the map data
#   src/shell          start-up, menus, main loop: the machine, the map data, the game
#   src/hosts/common   what every host uses to present the machine: the machine only
#   src/hosts/NAME     one host: the machine and hosts/common, never another host; only
#                      its composition root (below) includes the shell, game or map data
#
# The subsystems (machine, mapdata, game, shell) reach the real machine only through the
# Host seam: no SDL or web code, no clock, random, file or console function of their own,
# and no SDL2 or web code linked in their CMakeLists. hosts/common and the headless host
# hold no SDL or web code, and a host holds no other host's.
#   check_layering.sh SOURCE-ROOT
set -uo pipefail
root=${1:?usage: check_layering.sh SOURCE-ROOT}
subsystems=(src/machine src/mapdata src/game src/shell)

# The composition root of each host: the files that put a host, the machine and the
# program together. The replay tool (tools/replay) is the headless host's.
composition_roots=(
  src/hosts/sdl/main.cpp
  src/hosts/web/main.cpp
  src/hosts/web/page_api.cpp
  src/hosts/web/page_session.h
  src/hosts/web/summary_api.cpp  # the review page's summaries: the session floor
)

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

# includes FOLDER ALLOWED...: a project include ("floor/file.h") of a code file below
# FOLDER names one of the ALLOWED floors (a composition root may also name the shell,
# game and map data).
includes() {
  local folder=$1 file hits allowed
  shift
  while IFS= read -r -d '' file; do
    allowed=("$@")
    is_root "$file" && allowed+=(src/shell src/game src/mapdata src/session)
    local alternatives
    alternatives=$(printf '%s\n' "${allowed[@]#src/}" | sed 's:[./]:\\&:g' | paste -sd '|')
    if hits=$(sed -e 's://.*$::' "$file" | grep -nE '#[[:space:]]*include[[:space:]]*"' |
      grep -vE "#[[:space:]]*include[[:space:]]*\"($alternatives)/"); then
      report "$file" "$hits"
    fi
  done < <(code_files "$root/$folder")
}

for dir in "${subsystems[@]}"; do
  [ -d "$root/$dir" ] || { echo "missing directory $dir"; status=1; continue; }
  check "$root/$dir" "${forbidden[@]}"
  while IFS= read -r -d '' cmake_file; do
    if hits=$(sed -e 's:#.*$::' "$cmake_file" | grep -niE 'sdl|emscripten|asyncify'); then
      report "$cmake_file" "$hits"
    fi
  done < <(find "$root/$dir" -name CMakeLists.txt -print0)
done

includes src/machine src/machine
includes src/mapdata src/machine src/mapdata
includes src/game src/machine src/mapdata src/game
includes src/shell src/machine src/mapdata src/game src/shell

if [ -d "$root/src/hosts/common" ]; then
  check "$root/src/hosts/common" "${sdl_code[@]}" "${web_code[@]}"
  includes src/hosts/common src/machine src/hosts/common
fi
# The session floor (the class summary) stands on the shell and hosts/common, below the
# composition roots, and holds no SDL or web code.
if [ -d "$root/src/session" ]; then
  check "$root/src/session" "${forbidden[@]}"
  includes src/session src/machine src/mapdata src/game src/shell src/hosts/common src/session
fi
for host_dir in "$root"/src/hosts/*/; do
  host=$(basename "$host_dir")
  [ "$host" = common ] && continue
  includes "src/hosts/$host" src/machine src/hosts/common "src/hosts/$host"
  case "$host" in
    sdl) check "$host_dir" "${web_code[@]}" ;;
    web) check "$host_dir" "${sdl_code[@]}" ;;
    *) check "$host_dir" "${sdl_code[@]}" "${web_code[@]}" ;;
  esac
done

[ "$status" = 0 ] && echo "layering clean: ${subsystems[*]}, src/hosts/common and every host"
exit "$status"
