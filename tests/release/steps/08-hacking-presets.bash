# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# Every preset that HACKING.md's list of commands names is one
# CMakePresets.json defines, of the kind the command takes, as CMake lists
# them.

echo "== HACKING.md's commands: every preset they name is defined"
block HACKING.md 'the packages alone: needs a built tree'
declare -A kinds=([cmake --workflow]=workflow [cmake --build]=build [cmake]=configure [ctest]=test
  [cpack]=package)
while IFS='|' read -r command name; do
  kind=${kinds[$command]}
  defined=$(cd "$sources" && case $kind in
    test) ctest --list-presets ;;
    package) cpack --list-presets ;;
    *) cmake --list-presets="$kind" ;;
  esac)
  grep -qF "  \"$name\"" <<<"$defined" ||
    fail "$block_name names the $kind preset $name, which CMakePresets.json does not define"
done < <(grep -oE '(cmake --workflow|cmake --build|cmake|ctest|cpack) --preset [a-z0-9-]+' <<<"$block" |
  sed 's/ --preset /|/')
