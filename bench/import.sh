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
# file's time, what the subtype itself costs. Writes the figures, as
# Markdown, to bench/import.md, the one place they are kept, and prints
# them.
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

# What a file pays for the subtype is its time beyond an empty file's.
table="| translation unit, with one store | median compile time | vs the header | beyond an empty file | vs the header's |
|---|---:|---:|---:|---:|"
for i in "${!units[@]}"; do
  table+=$'\n'"$(awk -v n="${names[$i]}" -v m="${medians[$i]}" -v h="${medians[2]}" -v e="${medians[0]}" \
    'BEGIN { printf "| %s | %.3f s | %.2fx | %.3f s | %.2fx |", n, m / 1e6, m / h, (m - e) / 1e6, (m - e) / (h - e) }')"
done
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
} | tee bench/import.md
