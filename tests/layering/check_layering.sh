#!/usr/bin/env bash
# The subsystem libraries (src/mapdata, src/shell, src/game) reach the machine only
# through Screen: they include no SDL, call no clock, random, file or console function
# of their own, and their CMakeLists link no SDL2. Prints every offending line.
#   check_layering.sh SOURCE-ROOT
set -uo pipefail
root=${1:?usage: check_layering.sh SOURCE-ROOT}
dirs=(src/mapdata src/shell src/game)

# Extended regular expressions (GNU grep) for what must not appear in code.
forbidden=(
  '#[[:space:]]*include[[:space:]]*[<"]SDL'
  '\bSDL_[A-Za-z]'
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
for dir in "${dirs[@]}"; do
  [ -d "$root/$dir" ] || { echo "missing directory $dir"; status=1; continue; }
  while IFS= read -r -d '' file; do
    # Line comments do not count; the line numbers stay.
    stripped=$(sed -e 's://.*$::' "$file")
    for pattern in "${forbidden[@]}"; do
      if hits=$(grep -nE -- "$pattern" <<<"$stripped"); then
        while IFS= read -r hit; do echo "${file#"$root"/}:$hit"; done <<<"$hits"
        status=1
      fi
    done
  done < <(find "$root/$dir" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
  cmake_file="$root/$dir/CMakeLists.txt"
  if [ -f "$cmake_file" ] && hits=$(sed -e 's:#.*$::' "$cmake_file" | grep -niE 'sdl'); then
    while IFS= read -r hit; do echo "${cmake_file#"$root"/}:$hit"; done <<<"$hits"
    status=1
  fi
done
[ "$status" = 0 ] && echo "layering clean: ${dirs[*]}"
exit "$status"
