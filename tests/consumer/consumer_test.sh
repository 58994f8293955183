#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# tests/consumer/consumer_test.sh PACKAGES COMPILER...
#
# The subtype as another project takes it (tests/consumer/), from the
# development packages in the folder PACKAGES: the .tar.gz unpacked into a
# prefix, and the .deb's files unpacked as dpkg would put them. With each
# C++ compiler given, against each of the two, found through find_package
# and through pkg-config, the consumer must
#   - build, with a widening store compiled to exactly the code of a plain
#     integer store (the .text of the two objects, byte for byte);
#   - end a checked store inside the range with status 0, and one outside
#     it with a non-zero status and exactly the one line on standard error;
#   - compile ordinary code that holds subtypes (ordinary_uses.cpp), and
#     run it with each case right;
#   - fail to compile a constant out of range and a store between ranges
#     that share no value, each with a diagnostic that says why;
#   - compile every public function of the headers (strict_flags.cpp)
#     without a warning under the compiler's strictest flags as errors (for
#     Clang -Weverything but the compatibility warnings for C++ before
#     C++20; for GCC the set below), in every standard mode from C++20 on
#     that it has, with its own standard library and, where installed,
#     libc++, and give the right results.
# With the first compiler, the same from the sources, through add_subdirectory
# and through FetchContent (which must then build nothing of the project's
# own: no program, no packaging), and find_package asking for version 2 must
# fail with CMake's own message.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sources=$(cd "$here/../.." && pwd)
(($# >= 2)) || { echo "usage: $0 PACKAGES COMPILER..." >&2; exit 2; }
packages=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=../harness.sh
source "$sources/tests/harness.sh"

# The development packages, by the names their build gives them.
named=$(dirname "$packages")/packaging/packages
archive=$packages/$(awk '$1 == "development" && $2 == "tgz" { print $3 }' "$named" 2>/dev/null)
deb=$packages/$(awk '$1 == "development" && $2 == "deb" { print $3 }' "$named" 2>/dev/null)
[[ -f $archive && -f $deb ]] ||
  { echo "no development packages in $packages: make them first (cpack)" >&2; exit 1; }
mkdir -p "$work/prefix" "$work/deb"
tar -xzf "$archive" -C "$work/prefix" --strip-components=1
dpkg-deb -x "$deb" "$work/deb"

# configure NAME COMPILER SETTING...: configures the consumer in
# $work/NAME; its log is $work/NAME.log.
configure() {
  local name=$1 compiler=$2
  shift 2
  rm -rf "${work:?}/$name"
  CXX=$compiler cmake -S "$here" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
    >"$work/$name.log" 2>&1
}

# consume NAME COMPILER SETTING...: configures, builds and checks the
# consumer with that compiler and those settings.
consume() {
  local name=$1 compiler=$2
  shift 2
  local tree=$work/$name
  echo "== $name"
  if ! configure "$name" "$compiler" "$@" || ! cmake --build "$tree" >>"$work/$name.log" 2>&1; then
    fail "$name: the consumer does not build:"$'\n'"$(cat "$work/$name.log")"
    return
  fi
  # The same code, byte for byte, from the widening store and the plain one.
  local variant
  for variant in subtype plain; do
    objcopy -O binary --only-section=.text \
      "$(cat "$tree/widening_$variant.object")" "$tree/widening_$variant.text"
  done
  [[ -s $tree/widening_plain.text ]] || fail "$name: the plain store compiled to no code"
  cmp -s "$tree/widening_subtype.text" "$tree/widening_plain.text" ||
    fail "$name: the widening store is not compiled to a plain store"

  local status=0
  "$tree/checked_store" 7 2>"$tree/inside.err" || status=$?
  [[ $status == 0 && ! -s $tree/inside.err ]] ||
    fail "$name: storing 7 ended with status $status and wrote: $(cat "$tree/inside.err")"
  status=0
  # (The braces take the shell's own note of the abort.)
  { "$tree/checked_store" 11 2>"$tree/outside.err"; } 2>/dev/null || status=$?
  [[ $status != 0 ]] || fail "$name: storing 11 into 1 .. 10 ended with status 0"
  [[ $(cat "$tree/outside.err") == "subtype range check failed: 11 is outside 1 .. 10" ]] ||
    fail "$name: storing 11 wrote, on standard error: $(cat "$tree/outside.err")"

  local wrong
  wrong=$("$tree/ordinary_uses" 7 2>&1) || fail "$name: ordinary uses gave wrong results:"$'\n'"$wrong"

  local target pattern
  for target in refused_constant refused_disjoint; do
    pattern=outofbounds
    [[ $target == refused_disjoint ]] && pattern="the ranges share no value"
    if cmake --build "$tree" --target "$target" >"$tree/$target.log" 2>&1; then
      fail "$name: $target compiled"
    elif ! grep -q "$pattern" "$tree/$target.log"; then
      fail "$name: $target was refused, but not for /$pattern/:"$'\n'"$(cat "$tree/$target.log")"
    fi
  done
}

# The strictest flags a program may build with, with every warning an
# error: Clang's every warning but those for standards before C++20, which
# the headers need; GCC's every warning that is not about a program's own
# style of code alone.
strictest_clang=(-Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic
  -Wno-pre-c++20-compat-pedantic -Werror)
strictest_gcc=(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast
  -Wuseless-cast -Wundef -Wcast-qual -Wcast-align=strict -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wextra-semi -Wredundant-decls
  -Wzero-as-null-pointer-constant -Wmissing-declarations -Wsuggest-override -Wnon-virtual-dtor
  -Woverloaded-virtual -Wimplicit-fallthrough=5 -Wswitch-enum -Wfloat-equal -Werror)

# strictest COMPILER: strict_flags.cpp, against the prefix's headers, in
# each standard mode and with each standard library the compiler has.
strictest() {
  local compiler=$1 flags libraries=("") standard library tried=() listed
  if "$compiler" --version | grep -q clang; then
    flags=("${strictest_clang[@]}")
    ! echo '#include <version>' | "$compiler" -std=c++20 -stdlib=libc++ -x c++ -fsyntax-only - \
      2>/dev/null || libraries+=(-stdlib=libc++)
  else
    flags=("${strictest_gcc[@]}")
  fi
  for standard in c++20 c++2b c++2c; do
    # A mode the compiler does not have yet (c++20 it must have).
    [[ $standard == c++20 ]] || "$compiler" -std=$standard -x c++ -fsyntax-only /dev/null \
      2>/dev/null || continue
    for library in "${libraries[@]}"; do
      tried+=("$standard${library:+ $library}")
      if ! "$compiler" -std=$standard ${library:+"$library"} "-I$work/prefix/include" "${flags[@]}" \
        -o "$work/strict" "$here/strict_flags.cpp" >"$work/strict.log" 2>&1; then
        fail "$compiler -std=$standard${library:+ $library}: the headers warn under the strictest flags:"$'\n'"$(
          cat "$work/strict.log")"
      elif ! "$work/strict"; then
        fail "$compiler -std=$standard${library:+ $library}: a public function gave a wrong result"
      fi
    done
  done
  printf -v listed '%s, ' "${tried[@]}"
  echo "== $compiler, strictest flags: ${listed%, }"
}

first=$1
for compiler in "$@"; do
  strictest "$compiler"
  for where in prefix deb; do
    prefix=$work/$where
    [[ $where == deb ]] && prefix=$work/deb/usr
    consume "$compiler-$where-find_package" "$compiler" -DCONSUMER_FIND=package \
      "-DCMAKE_PREFIX_PATH=$prefix"
    PKG_CONFIG_LIBDIR=$prefix/share/pkgconfig PKG_CONFIG_PATH='' \
      consume "$compiler-$where-pkg-config" "$compiler" -DCONSUMER_FIND=pkg-config
  done
done

for how in subdirectory fetchcontent; do
  consume "$first-$how" "$first" "-DCONSUMER_FIND=$how" "-DSUBTYPES_SOURCE_DIR=$sources"
  tree=$work/$first-$how
  if [[ -d $tree ]]; then
    [[ ! -e $tree/CPackConfig.cmake && -z $(find "$tree" -name subtypes -type f) ]] ||
      fail "$first-$how: the project's program or packaging was built too"
  fi
done

echo "== find_package(subtypes 2 CONFIG)"
if configure wrong-version "$first" -DCONSUMER_FIND=package -DCONSUMER_VERSION=2 \
  "-DCMAKE_PREFIX_PATH=$work/prefix"; then
  fail "find_package(subtypes 2) found the package"
elif ! grep -q 'compatible with requested version "2"' "$work/wrong-version.log"; then
  fail "find_package(subtypes 2) failed, but not with CMake's message:"$'\n'"$(cat "$work/wrong-version.log")"
fi

finish "the consumer test" "$# compiler(s), each from the prefix and the .deb, by find_package and pkg-config"
