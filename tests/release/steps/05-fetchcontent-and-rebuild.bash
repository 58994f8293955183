# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# README.md's FetchContent block, in a user's project, with the release's
# address on loopback and the archive's checksum from SHA256SUMS,
# configures, builds and runs, and stops at a byte changed in the archive.
# Then PROGRAM.md's rebuild, with the release copied to ~/release in a
# fresh home, under umask 022, a time zone 14 hours ahead, another locale,
# the real clock and no SOURCE_DATE_EPOCH, where there is no git checkout:
# every file but the signatures, which the check must say it sets aside,
# must come out byte for byte the same, unsigned, and the check must say so
# and end with status 0. Sets unpacked, the unpacked source archive, which
# the later steps build in.

echo "== README.md's FetchContent, against the release on loopback"
# A project of a user's, with README.md's block as it stands but for the
# address and the checksum it asks the reader to put in: those of the
# release served on loopback. It configures, builds and runs; with a byte
# of the archive changed, its configuration stops.
fetch_check() {
  local served=$1 project=$work/fetch-$2
  mkdir -p "$project"
  serve "$served"
  local checksum
  checksum=$(awk -v file="subtypes-$version.tar.gz" '$2 == file { print $1 }' "$release/SHA256SUMS")
  { printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "project(levels LANGUAGES CXX)" \
      "add_executable(yourprogram levels.cpp)"
    sed -e "s|https://example.org/subtypes/releases/subtypes-[0-9.]*\.tar\.gz|http://127.0.0.1:$port/subtypes-$version.tar.gz|" \
      -e "s|SHA256=[0-9a-f]\{64\}|SHA256=$checksum|" <<<"$block"
  } >"$project/CMakeLists.txt"
  printf '%s\n' '#include <subtypes/subtype.hpp>' '' \
    'int main() {' '  subtypes::subtype<0, 100> level = 50;' '  level = 75;' \
    '  return level == 75 ? 0 : 1;' '}' >"$project/levels.cpp"
  status=0
  log=$(cmake -S "$project" -B "$project/build" -G Ninja 2>&1 && cmake --build "$project/build" 2>&1 &&
    "$project/build/yourprogram" 2>&1) || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
block README.md 'FetchContent_Declare(subtypes'
[[ $block == *https://example.org/subtypes/releases/subtypes-*.tar.gz* && $block =~ SHA256=[0-9a-f]{64} ]] ||
  fail "$block_name: no https://example.org/subtypes/releases/subtypes-<version>.tar.gz and SHA256= to fill in"
fetch_check "$release" good
((status == 0)) || fail "$block_name: the project that fetches the release ended with status $status:"$'\n'"$log"
fetch_check "$work/changed-release" changed
((status != 0)) || fail "$block_name: the project took a source archive with a byte changed"
expect_in "$log" "HASH mismatch|does not match expected value" "$block_name, with an archive changed"

user=$(fresh_home user)
cp -r "$release" "$user/release"
block PROGRAM.md 'scripts/release.sh --check ~/release'
echo "   (under umask 022, TZ=XXX-14, LC_ALL=C.UTF-8, no SOURCE_DATE_EPOCH)"
status=0
log=$(cd "$user" && umask 022 && env -u SOURCE_DATE_EPOCH HOME="$user" TZ=XXX-14 LC_ALL=C.UTF-8 \
  LANG=C.UTF-8 bash -eo pipefail -c "$block" 2>&1) || status=$?
echo "$log"
((status == 0)) || fail "$block_name: the check of an identical rebuild ended with status $status"
expect_in "$log" "^== check: every Debian package here is the one the build record names" "$block_name"
count=$(($(wc -l <"$release/SHA256SUMS") + 1))
expect_in "$log" "^== check: all $count files are the same\$" "$block_name"
expect_in "$log" "^== check: $(wc -l <<<"$signed") signature\(s\) \(\*\.asc\) set aside" "$block_name"
unpacked=$user/subtypes-$version
if [[ -d $unpacked && ! -e $unpacked/.git ]]; then
  # The unpacked archive, its build trees made, lists the same sources.
  [[ $("$unpacked/scripts/sources.sh") == "$archived" ]] ||
    fail "scripts/sources.sh in the unpacked source archive does not list what the archive holds"
else
  fail "$block_name: no $unpacked without .git, in which BUILDING.md's commands run below"
fi
