#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Static checks over the project's own sources: formatting (checked against
# .clang-format, never applied), clang-tidy (.clang-tidy) and cppcheck.
# clang-format and clang-tidy are those of one LLVM release
# (scripts/releases.sh), so that they read the sources alike on every Debian
# release (Debian testing, which lacks it, has a later one that the sources
# pass too); cppcheck is the machine's own. Every translation unit is checked
# with the flags that a build's compile commands give it: those of the
# native build, then those that only the Windows build compiles, with the
# flags of the Windows build by Clang, which names every folder it reads.
# Configures those builds if they are not there yet. Fails on any finding.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/releases.sh

llvm=$(static_checks_llvm)
clang_format=clang-format-$llvm
clang_tidy=clang-tidy-$llvm
jobs=$(nproc)
native=build/native
windows=build/windows-x86-clang
for preset in native windows-x86-clang; do
  [[ -f build/$preset/compile_commands.json ]] || cmake --preset "$preset" >/dev/null
done

# The project's sources, from its own folders: no build tree, no version
# control needed.
mapfile -t sources < <(scripts/sources.sh | grep -E '\.(cpp|cppm|hpp|c)$')
# The translation units of a build that are the project's own.
units() {
  jq -r '.[].file' "$1/compile_commands.json" | sed "s|^$PWD/||" | grep -E '^(src|tests|bench)/' |
    sort -u
}
mapfile -t native_units < <(units "$native")
mapfile -t windows_units < <(comm -13 <(units "$native") <(units "$windows"))
((${#native_units[@]} && ${#windows_units[@]})) || {
  echo "the compile commands of $native and $windows name none of this tree's sources" >&2
  exit 1
}

echo "== $clang_format"
"$clang_format" --dry-run --Werror "${sources[@]}"

echo "== $clang_tidy"
# clang-tidy reads each command with Clang's own parser, which knows no
# option of GCC's alone, as the library's -fno-immediate-escalation for GCC
# 14 and later (include/CMakeLists.txt): it reads a copy of the commands
# without it, in build/lint/, since it changes nothing clang-tidy checks.
tidy() {
  local build=$1 commands=build/lint/${1#build/}
  shift
  mkdir -p "$commands"
  jq 'map(if .arguments then .arguments |= map(select(. != "-fno-immediate-escalation"))
          else .command |= gsub(" -fno-immediate-escalation"; "") end)' \
    "$build/compile_commands.json" >"$commands/compile_commands.json"
  printf '%s\n' "$@" | xargs -r -P "$jobs" -n 1 "$clang_tidy" --quiet -p "$commands" \
    2> >(grep -v 'warnings generated' >&2)
}
tidy "$native" "${native_units[@]}"
tidy "$windows" "${windows_units[@]}"

# cache_value BUILD NAME: the value of a build's cache variable.
cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

echo "== $(cppcheck --version)"
# Every finding of severity error, warning, style, performance or
# portability fails; cppcheck's information messages (about its own limits)
# are shown and do not. cppcheck is given no system headers to read, so
# that it reports only on the project's code. Set aside: later cppcheck
# releases (2.22, Debian testing's) take the members of an aggregate, which
# whoever makes one initializes (the array, as std::array's; the tests'
# tables of cases), for members that no constructor initializes
# (uninitMemberVarNoCtor).
findings=$(mktemp)
trap 'rm -f "$findings"' EXIT
for build in "$native" "$windows"; do
  library=posix
  [[ $build == "$windows" ]] && library=windows
  cppcheck --project="$build/compile_commands.json" --library="$library" --library=googletest \
    --std=c++20 --enable=warning,style,performance,portability --inline-suppr --quiet \
    -j "$jobs" -i"$(cache_value "$build" GOOGLETEST_SOURCE_DIR)" -i"$build" --suppress=missingIncludeSystem \
    --suppress=uninitMemberVarNoCtor \
    --template='{severity}: {file}:{line}: {message} [{id}]' 2>>"$findings"
done
if [[ -s $findings ]]; then
  cat "$findings" >&2
  if grep -qv '^information: ' "$findings"; then
    echo "== cppcheck has findings" >&2
    exit 1
  fi
fi
echo "== static checks passed"
