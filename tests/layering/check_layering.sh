#!/usr/bin/env bash
# The subsystem libraries (src/mapdata, src/shell, src/game) reach the machine only
# through Screen: they include no SDL or web code, call no clock, random, file or console
# function of their own, and their CMakeLists link no SDL2 or web code. The platform
# layer shared by every host (the files directly in src/platform) holds no SDL or web
# code either, and neither host reaches into the other's. Prints every offending line.
#   check_layering.sh SOURCE-ROOT
set -uo pipefail
root=${1:?usage: check_layering.sh SOURCE-ROOT}
dirs=(src/mapdata src/shell src/game)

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
# check FOLDER DEPTH PATTERN...: every code file in FOLDER (DEPTH levels deep at most),
# with its line comments left out, against the patterns.
check() {
  local folder=$1 depth=$2
  shift 2
  while IFS= read -r -d '' file; do
    # Line comments do not count; the line numbers stay.
    stripped=$(sed -e 's://.*$::' "$file")
    for pattern in "$@"; do
      if hits=$(grep -nE -- "$pattern" <<<"$stripped"); then
        while IFS= read -r hit; do echo "${file#"$root"/}:$hit"; done <<<"$hits"
        status=1
      fi
    done
  done < <(find "$folder" -maxdepth "$depth" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
}

for dir in "${dirs[@]}"; do
  [ -d "$root/$dir" ] || { echo "missing directory $dir"; status=1; continue; }
  check "$root/$dir" 100 "${forbidden[@]}"
  cmake_file="$root/$dir/CMakeLists.txt"
  if [ -f "$cmake_file" ] && hits=$(sed -e 's:#.*$::' "$cmake_file" | grep -niE 'sdl|emscripten|asyncify'); then
    while IFS= read -r hit; do echo "${cmake_file#"$root"/}:$hit"; done <<<"$hits"
    status=1
  fi
done
[ -d "$root/src/platform" ] && check "$root/src/platform" 1 "${sdl_code[@]}" "${web_code[@]}"
[ -d "$root/src/platform/headless" ] && check "$root/src/platform/headless" 100 "${sdl_code[@]}" "${web_code[@]}"
[ -d "$root/src/platform/sdl" ] && check "$root/src/platform/sdl" 100 "${web_code[@]}"
[ -d "$root/src/platform/web" ] && check "$root/src/platform/web" 100 "${sdl_code[@]}"
[ "$status" = 0 ] && echo "layering clean: ${dirs[*]}, the shared platform layer and its hosts"
exit "$status"
