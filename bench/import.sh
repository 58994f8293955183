#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# bench/import.sh [COMPILER [ROUNDS]]
#
# Measures what the subtype costs a translation unit that makes one store,
# taken by `#include <subtypes/subtype.hpp>` and by `import subtypes;`,
# beside an empty file and the same store to a plain integer, and, apart,
# what building the module itself costs (once for a whole program): its
# interface unit precompiled, and the module's object made from that. Each
# figure is the median of ROUNDS (default 21) compiles, all compiled in
# turn on one processor (bench/interleave.cpp), by COMPILER (default
# clang++), a Clang of release 17 or later, with -std=c++20 and no other
# flag, as a build of the module by CMake would, and beyond an empty
# file's time, what the subtype itself costs. Then the same files as a
# consumer's own CMake build compiles them, with the commands its build
# runs (find_package(subtypes COMPONENTS module), a Release build, the
# module built by that build), where CMake can build the module (3.28 or
# later, Ninja, clang-scan-deps). Writes the figures, as Markdown, to
# bench/import.md, the one place they are kept, and prints them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

name=${1:-clang++}
compiler=$(command -v "$name") || { echo "bench: no compiler $name" >&2; exit 1; }
rounds=${2:-21}
"$compiler" --version | grep -q 'clang version' ||
  { echo "bench: $compiler is no Clang, whose modules this measures" >&2; exit 1; }
cpu=$(awk '/^Cpus_allowed_list/ { split($2, first, /[-,]/); print first[1] }' /proc/self/status)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

flags=(-std=c++20)
"$compiler" "${flags[@]}" -O2 bench/interleave.cpp -o "$work/interleave"

: >"$work/empty.cpp"
printf 'void store(int& count) { count = 5; }\n' >"$work/plain.cpp"
printf '#include <subtypes/subtype.hpp>\n\nvoid store(subtypes::subtype<1, 10>& count) { count = 5; }\n' \
  >"$work/header.cpp"
printf 'import subtypes;\n\nvoid store(subtypes::subtype<1, 10>& count) { count = 5; }\n' >"$work/import.cpp"

units=(empty plain header import interface object)
names=("an empty file" "no header, a plain int" "#include <subtypes/subtype.hpp>" "import subtypes;"
  "the module's interface, precompiled (once)" "the module's object, from it (once)")
command_of() {
  case $1 in
    interface) echo "$compiler ${flags[*]} -Iinclude --precompile module/subtypes.cppm -o $work/subtypes.pcm" ;;
    object) echo "$compiler ${flags[*]} -c $work/subtypes.pcm -o $work/subtypes.o" ;;
    import) echo "$compiler ${flags[*]} -fmodule-file=subtypes=$work/subtypes.pcm -c $work/import.cpp -o $work/import.o" ;;
    *) echo "$compiler ${flags[*]} -Iinclude -c $work/$1.cpp -o $work/$1.o" ;;
  esac
}
# The module's interface, compiled once before the file that imports it.
read -r -a words <<<"$(command_of interface)"
"${words[@]}"
compiles=()
for unit in "${units[@]}"; do
  read -r -a words <<<"$(command_of "$unit")"
  compiles+=("${words[@]}" --)
done
read -r -a medians < <(taskset -c "$cpu" "$work/interleave" "$rounds" "${compiles[@]::${#compiles[@]}-1}" |
  awk '{ printf "%s ", $1 } END { print "" }')

# table_of HEADER MEDIANS NAMES...: a table of compile times, a row for each
# name with its median, against the header's (the figure at HEADER) and,
# since what a file pays for the subtype is its time beyond an empty
# file's, beyond the empty file's (the first figure).
table_of() {
  local header=$1
  local -a figures
  read -r -a figures <<<"$2"
  shift 2
  echo "| translation unit, with one store | median compile time | vs the header | beyond an empty file | vs the header's |"
  echo "|---|---:|---:|---:|---:|"
  local i=0 name
  for name in "$@"; do
    awk -v n="$name" -v m="${figures[$i]}" -v h="${figures[$header]}" -v e="${figures[0]}" \
      'BEGIN { printf "| %s | %.3f s | %.2fx | %.3f s | %.2fx |\n", n, m / 1e6, m / h, (m - e) / 1e6, (m - e) / (h - e) }'
    i=$((i + 1))
  done
}
table=$(table_of 2 "${medians[*]}" "${names[@]}")

# As a consumer's CMake build compiles them: the library installed into a
# prefix, a project that finds it, and the compile commands its build ran
# for each file (ninja -t commands), timed in its build folder.
consumer=""
if cmake --version | awk 'NR == 1 { split($3, v, "."); exit !(v[1] > 3 || (v[1] == 3 && v[2] >= 28)) }' &&
  command -v ninja >/dev/null; then
  cmake -S . -B "$work/library" -G Ninja "-DCMAKE_CXX_COMPILER=$compiler" -DSUBTYPES_BUILD_PROGRAM=OFF \
    -DSUBTYPES_INSTALL=ON -DSUBTYPES_BUILD_TESTS=OFF >/dev/null
  cmake --install "$work/library" --prefix "$work/prefix" --component development >/dev/null
  mkdir -p "$work/consumer"
  cp "$work/empty.cpp" "$work/header.cpp" "$work/import.cpp" "$work/consumer/"
  cat >"$work/consumer/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.28)
project(consumer LANGUAGES CXX)
find_package(subtypes 1.3 CONFIG REQUIRED COMPONENTS module)
add_library(by_nothing OBJECT empty.cpp)
add_library(by_header OBJECT header.cpp)
target_link_libraries(by_header PRIVATE subtypes::subtype)
add_library(by_import OBJECT import.cpp)
target_link_libraries(by_import PRIVATE subtypes::module)
EOF
  if cmake -S "$work/consumer" -B "$work/consumer/build" -G Ninja "-DCMAKE_CXX_COMPILER=$compiler" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_PREFIX_PATH=$work/prefix" >"$work/consumer.log" 2>&1 &&
    cmake --build "$work/consumer/build" >>"$work/consumer.log" 2>&1; then
    build_compiles=()
    for unit in empty header import; do
      line=$(ninja -C "$work/consumer/build" -t commands |
        grep -F -e "-c $work/consumer/$unit.cpp" | grep -v -e scan-deps -e '-E ')
      read -r -a words <<<"$line"
      build_compiles+=("${words[@]}" --)
    done
    read -r -a build_medians < <(cd "$work/consumer/build" &&
      taskset -c "$cpu" "$work/interleave" "$rounds" "${build_compiles[@]::${#build_compiles[@]}-1}" |
      awk '{ printf "%s ", $1 } END { print "" }')
    bmi=$(find "$work/consumer/build" -name 'subtypes.pcm' -printf '%s\n' | head -n 1)
    consumer="As a consumer's own build compiles the same files: $(cmake --version | head -n 1), Ninja,
\`find_package(subtypes COMPONENTS module)\`, a Release build, each file by the command its build ran,
in its build folder; the module, compiled by that build, is a BMI of $(awk -v b="$bmi" 'BEGIN { printf "%.1f MB", b / 1e6 }').

$(table_of 1 "${build_medians[*]}" "an empty file" "#include <subtypes/subtype.hpp>" "import subtypes;")"
  else
    consumer="A consumer's own build of the module failed here:
\`\`\`
$(tail -n 20 "$work/consumer.log")
\`\`\`"
  fi
else
  consumer="A consumer's own build of the module is not measured here: it needs CMake 3.28 or later and Ninja."
fi

distribution=$(. /etc/os-release && echo "${PRETTY_NAME:-unknown}")
{
  echo "# What the subtype costs a translation unit: latest figures"
  echo
  echo "Made by \`bench/import.sh $name $rounds\` on $(date -u +%Y-%m-%d), on $distribution, with"
  echo "$("$compiler" --version | head -n 1) and ${flags[*]}: $rounds interleaved compiles each on one processor."
  echo
  echo "$table"
  echo
  echo "The last two rows are the module's own build, which a program pays once, not in each file that imports it."
  echo
  echo "$consumer"
} | tee bench/import.md
