#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# bench/run.sh [ROUNDS [CLANG]]
#
# Measures what one run of the program costs, as a whole process, beside
# reference programs that bound it: /bin/true and the freestanding floor
# (only the exit system call), and beside the program as it ships (at its
# own entry) the same program started through the C runtime
# (SUBTYPES_OWN_ENTRY=OFF, a dynamic PIE), the start it was chosen over.
# Writes the figures, as Markdown, to bench/results.md, the one place they
# are kept, and prints them.
#
# Wall times are medians over ROUNDS (default 2000) runs of each program,
# started in turn, forwards and backwards in alternate rounds
# (A B C C B A ...), so that the machine's drift falls on all alike, and all
# on one processor, so that no run pays for moving between processors (under
# Wine, where every start talks to the wineserver, that alone can halve or
# double a time). Instructions are counted by callgrind with an empty environment,
# which makes them repeatable: for the whole run, and for the function that
# calls the main procedure (main(), or the program's own entry) and what it
# calls. System calls are counted by strace; heap allocations are the calls
# to malloc, calloc, realloc and operator new that callgrind saw.
#
# It also measures what each of the subtype's headers costs a program that
# includes it: the lines it preprocesses to and the time it takes to compile;
# and, by bench/scale.py, what 1, 10, 100 and 500 subtypes cost a build (time
# and the compiler's peak memory) and a program's text, beside ints and
# Boost's SafeNumerics (when libboost-dev is installed), with each compiler:
# c++ and CLANG (default clang++; a Clang that builds named modules, 17 or
# later, measures the import too).
#
# With Wine and MinGW-w64 installed it also times the Windows program under
# Wine against an empty C program built by the same toolchain.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

rounds=${1:-2000}
clang=${2:-clang++}
cpu=$(awk '/^Cpus_allowed_list/ { split($2, first, /[-,]/); print first[1] }' /proc/self/status)
windows_rounds=$((rounds / 10 > 20 ? rounds / 10 : 20))

for tool in valgrind strace callgrind_annotate; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install valgrind strace)" >&2; exit 1; }
done

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
cmake --preset bench -B build/bench-c-runtime -DSUBTYPES_OWN_ENTRY=OFF >/dev/null
cmake --build build/bench-c-runtime --target subtypes >/dev/null
bin=build/bench/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

programs=(/bin/true "$bin/floor" "$bin/subtypes" build/bench-c-runtime/bin/subtypes)
names=("/bin/true" "floor (exit only)" "subtypes" "subtypes through the C runtime")

# callgrind_instructions OUT_FILE [callgrind options] PROGRAM
callgrind_instructions() {
  local out=$1
  shift
  env -i valgrind --tool=callgrind --callgrind-out-file="$out" "$@" 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Calls to the allocation functions recorded in a callgrind output file.
heap_allocations() {
  awk '
    /^c?fn=\([0-9]+\)/ {
      id = $1; sub(/^c?fn=/, "", id)
      name = $0; sub(/^c?fn=\([0-9]+\) ?/, "", name)
      if (name != "") names[id] = name
      if ($0 ~ /^cfn=/) callee = names[id]
      next
    }
    /^calls=/ {
      split($0, f, /[= ]/)
      if (callee ~ /^(malloc|calloc|realloc|operator new|_Znwm|_Znam|_Znwj|_Znaj)/) total += f[2]
    }
    END { print total + 0 }
  ' "$1"
}

read -r -a medians < <(
  args=()
  for p in "${programs[@]}"; do args+=("$p" --); done
  taskset -c "$cpu" "$bin/interleave" "$rounds" "${args[@]::${#args[@]}-1}" | awk '{ printf "%s ", $1 } END { print "" }'
)

table="| program | median wall time | vs /bin/true | vs floor | instructions, whole run | instructions from the entry's call | system calls | open/read/write calls | heap allocations, whole run / from the entry's call | size |
|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for i in "${!programs[@]}"; do
  p=${programs[$i]}
  whole=$(callgrind_instructions "$work/cg.$i" "$p")
  in_main="-"
  main_heap="-"
  entry=$(nm --defined-only "$p" 2>/dev/null |
    awk '$3 == "main" || $3 == "subtypes_start" { print $3; exit }')
  if [[ -n $entry ]]; then
    in_main=$(callgrind_instructions "$work/cgmain.$i" --toggle-collect="$entry" "$p")
    main_heap=$(heap_allocations "$work/cgmain.$i")
  fi
  env -i strace -f -qq -o "$work/st.$i" "$p"
  syscalls=$(grep -cv '^[0-9]* *+++' "$work/st.$i")
  io=$(grep -cE '^[0-9]+ +(open|openat|openat2|creat|read|pread64|readv|write|pwrite64|writev)\(' "$work/st.$i" || true)
  size=$(stat -L -c %s "$p")
  table+=$'\n'"$(awk -v n="${names[$i]}" -v m="${medians[$i]}" -v t="${medians[0]}" -v f="${medians[1]}" \
    -v w="$whole" -v im="$in_main" -v s="$syscalls" -v io="$io" -v h="$(heap_allocations "$work/cg.$i")" \
    -v hm="$main_heap" -v sz="$size" \
    'BEGIN { printf "| %s | %.0f µs | %.2fx | %.2fx | %s | %s | %s | %s | %s / %s | %s |", n, m, m / t, m / f, w, im, s, io, h, hm, sz }')"
done

# What each header costs a translation unit that includes it and makes one
# store, beside the same store to a plain integer with no header at all:
# its preprocessed lines, and the median time to compile it, the three
# compiled in turn on one processor, with the compiler of the benchmark's
# build.
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/bench/CMakeCache.txt)
compiler_rounds=$((rounds / 100 > 11 ? rounds / 100 : 11))
flags=(-std=c++20 -Iinclude)
# Every header of the library, as include/subtypes/ holds them.
headers=()
for header in include/subtypes/*.hpp; do
  headers+=("$(basename "$header" .hpp)")
done
units=(plain "${headers[@]}")
printf 'void store(int& count) { count = 5; }\n' >"$work/plain.cpp"
for header in "${headers[@]}"; do
  printf '#include <subtypes/%s.hpp>\n\nvoid store(subtypes::subtype<1, 10>& count) { count = 5; }\n' \
    "$header" >"$work/$header.cpp"
done
compiles=()
for unit in "${units[@]}"; do
  compiles+=("$compiler" "${flags[@]}" -c "$work/$unit.cpp" -o "$work/$unit.o" --)
done
read -r -a compile_medians < <(taskset -c "$cpu" "$bin/interleave" "$compiler_rounds" \
  "${compiles[@]::${#compiles[@]}-1}" | awk '{ printf "%s ", $1 } END { print "" }')
header_table="| translation unit, with one store | preprocessed lines | median compile time |
|---|---:|---:|"
for i in "${!units[@]}"; do
  name="subtypes/${units[$i]}.hpp"
  [[ ${units[$i]} == plain ]] && name="no header, a plain int"
  lines=$("$compiler" "${flags[@]}" -E "$work/${units[$i]}.cpp" | wc -l)
  header_table+=$'\n'"$(awk -v h="$name" -v l="$lines" -v m="${compile_medians[$i]}" \
    'BEGIN { printf "| %s | %d | %.3f s |", h, l, m / 1e6 }')"
done

windows_table=""
if command -v wine >/dev/null && command -v i686-w64-mingw32-g++-posix >/dev/null; then
  cmake --preset windows-x86-bench >/dev/null
  cmake --build --preset windows-x86-bench >/dev/null
  winbin=build/windows-x86-bench/bin
  # The build made the suite's prefix, a 32-bit Windows, and wrote beside it
  # the environment that runs Wine there.
  mapfile -t wine_environment <build/windows-x86-bench/wine/suite.environment
  taskset -c "$cpu" env "${wine_environment[@]}" wineserver --persistent
  wine_path=$(command -v wine)
  read -r -a wmedians < <(env "${wine_environment[@]}" taskset -c "$cpu" "$bin/interleave" "$windows_rounds" \
    "$wine_path" "$winbin/minimal_c.exe" -- "$wine_path" "$winbin/subtypes.exe" | awk '{ printf "%s ", $1 } END { print "" }')
  env "${wine_environment[@]}" wineserver --kill
  windows_table="| program, under Wine | median wall time | vs minimal C program | size |
|---|---:|---:|---:|
$(awk -v m="${wmedians[0]}" -v s="$(stat -c %s "$winbin/minimal_c.exe")" 'BEGIN { printf "| minimal C program, same toolchain | %.1f ms | 1.00x | %s |", m / 1000, s }')
$(awk -v m="${wmedians[1]}" -v b="${wmedians[0]}" -v s="$(stat -c %s "$winbin/subtypes.exe")" 'BEGIN { printf "| subtypes.exe | %.1f ms | %.3fx | %s |", m / 1000, m / b, s }')"
fi

# What many subtypes cost a build and a program's text, beside ints and
# SafeNumerics (bench/scale.py), on the same processor.
scale_tables=$(taskset -c "$cpu" python3 bench/scale.py --compilers "c++,$clang" --repeat 3)

# What each check costs at run time beside the loop written by hand
# (bench/checks.cpp, where google-benchmark is installed), built by each
# compiler: 11 repetitions, interleaved, on the same processor.
checks_tables=""
# The flags of a build tree's Release configuration, as its cache holds them.
release_flags() { sed -n 's/^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=//p' "$1/CMakeCache.txt"; }
for compiler in c++ "$clang"; do
  command -v "$compiler" >/dev/null || continue
  tree=build/bench-checks-$compiler
  cmake --preset bench -B "$tree" -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
  cmake --build "$tree" --target checks >/dev/null 2>&1 || continue
  checks_tables+=$(taskset -c "$cpu" "$tree/bin/checks" --benchmark_repetitions=11 \
    --benchmark_enable_random_interleaving=true --benchmark_format=json 2>/dev/null |
    python3 bench/ratios.py "Built by $("$compiler" --version | head -n 1), $(release_flags "$tree") (Release).")
done

processor=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
  echo "# Cost of a run: latest figures"
  echo
  echo "Made by \`bench/run.sh $rounds $clang\` on $(date -u +%Y-%m-%d), on a machine of $(nproc --all) processors (${processor:-unknown model})."
  echo
  echo "Linux $(uname -m), $rounds interleaved runs each on one processor; instructions and calls with an empty environment."
  echo
  echo "$table"
  echo
  echo "\"-\": nothing to measure on its own (/bin/true is stripped; the floor has no function that calls another)."
  echo "The entry's call: main() through the C runtime, subtypes_start at the program's own entry."
  echo "callgrind counts no instruction in a block that ends in the exit call: the floor executes 3, and the program's own entry 6 (3 in _start, 3 in subtypes_start)."
  echo
  echo "What including a header costs, with $("$compiler" --version | head -n 1), $compiler_rounds interleaved compiles each on one processor."
  echo
  echo "$header_table"
  if [[ -n $windows_table ]]; then
    echo
    echo "32-bit Windows under $(wine --version), $windows_rounds interleaved runs each on one processor."
    echo
    echo "$windows_table"
  fi
  echo
  echo "# What many subtypes cost a build and a program's size"
  echo
  echo "A unit of N distinct subtypes, each used as a program ordinarily uses one, beside the same unit"
  echo "with ints, with SafeNumerics' safe_signed_range and with the barest class template those uses"
  echo "need (\`bench/scale.py\` says what each holds); the time is the compile's median, the peak the"
  echo "compiler's largest process, the text the linked program's."
  echo "$scale_tables"
  if [[ -n $checks_tables ]]; then
    echo
    echo "# What each check costs at run time"
    echo
    echo "Each check over 4096 values (about one in six outside 1 .. 100), or their decimal texts, beside"
    echo "the same loop written by hand with ints (\`bench/checks.cpp\`), medians of 11 interleaved repetitions."
    echo "$checks_tables"
  fi
} | tee bench/results.md
