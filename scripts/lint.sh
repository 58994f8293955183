#!/usr/bin/env bash
# Static checks over the project's own sources: formatting (checked against
# .clang-format, never applied), clang-tidy (.clang-tidy) and cppcheck. Reads
# the compile commands of the native and Windows builds, configuring them if
# they are not there yet. Fails on the first finding.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' '*.c')

for preset in native windows-x86; do
  [[ -f build/$preset/compile_commands.json ]] || cmake --preset "$preset" >/dev/null
done

echo "== clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
# Each translation unit of the native build, then those only the Windows
# build compiles (named *_windows.cpp, or under tests/windows/), parsed for
# their target with the cross compiler's C++ headers.
windows_only='(_windows\.cpp|^tests/windows/.*\.cpp)$'
mapfile -t native_units < <(printf '%s\n' "${sources[@]}" | grep -E '\.cpp$' | grep -Ev "$windows_only")
mapfile -t windows_units < <(printf '%s\n' "${sources[@]}" | grep -E "$windows_only")
printf '%s\n' "${native_units[@]}" |
  xargs -P "$jobs" -n 1 clang-tidy --quiet -p build/native 2> >(grep -v 'warnings generated' >&2)
windows_args=(--extra-arg=--target=i686-w64-mingw32)
while read -r dir; do
  windows_args+=("--extra-arg=-isystem$dir")
done < <(i686-w64-mingw32-g++-posix -xc++ -E -v - </dev/null 2>&1 |
  sed -n '/#include <...>/,/End of search/p' | grep '^ /.*c++')
clang-tidy --quiet -p build/windows-x86 "${windows_args[@]}" "${windows_units[@]}" \
  2> >(grep -v 'warnings generated' >&2)

echo "== cppcheck"
cppcheck_options=(
  --std=c++20 --library=googletest
  --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1
  --quiet -j "$jobs" -i/usr/src/googletest
  # cppcheck is given no system headers to read, so that it reports only on
  # the project's code: it is not to say that it did not find them.
  --suppress=missingIncludeSystem
)
for preset in native windows-x86; do
  library=posix
  [[ $preset == windows-* ]] && library=windows
  cppcheck --project="build/$preset/compile_commands.json" --library="$library" \
    -i"build/$preset" "${cppcheck_options[@]}"
done
echo "== static checks passed"
