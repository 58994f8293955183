# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Every release the project's scripts name, and nowhere else: sourced by
# test.sh, install-dependencies.sh, lint.sh, release.sh, reprotest.sh,
# debian-root.sh and the release test, which read its variables.
# shellcheck shell=bash disable=SC2034

# The Debian releases the suite is run on, by version and code name:
# `scripts/test.sh` on the machine, and `scripts/test.sh --debian VERSION`
# in a fresh root of each other one.
declare -A debian_releases=([12]=bookworm [13]=trixie)

# The oldest supported compiler releases. Every GCC and Clang release from
# these up that the machine's Debian packages is supported, and the suite is
# built and run with each (compiler_packages below).
gcc_floor=11
clang_floor=13

# The LLVM release whose clang-format and clang-tidy check the sources: one
# that every Debian release above packages, so that the checks read the
# sources the same way on each.
static_checks_llvm=19

# compiler_packages: the Debian package of each supported compiler release
# this machine's Debian packages (g++-N, clang-N), one a line, oldest first,
# GCC before Clang. Asks apt, so its package lists must be there.
compiler_packages() {
  local names
  names=$(apt-cache pkgnames | grep -E '^(g\+\+|clang)-[0-9]+$' |
    awk -F- -v gcc="$gcc_floor" -v clang="$clang_floor" \
      '($1 == "g++" && $2 >= gcc) || ($1 == "clang" && $2 >= clang)')
  [[ -n $names ]] || return 0
  # apt knows virtual packages by name too: keep those it has a record for.
  # shellcheck disable=SC2086 # one word a name
  apt-cache show --no-all-versions $names | sed -n 's/^Package: //p' | sort -u |
    sort -t- -k1,1r -k2,2n
}

# apt_has_lists: whether apt has its package lists, which compiler_packages
# reads (a fresh machine may have none yet).
apt_has_lists() {
  # shellcheck disable=SC2016 # apt's own field, which it fills in
  [[ -n $(apt-get indextargets --format '$(FILENAME)') ]]
}

# compiler_command PACKAGE: the C++ compiler that the package installs.
compiler_command() {
  case $1 in
    g++-*) echo "$1" ;;
    clang-*) echo "clang++-${1#clang-}" ;;
    *) return 1 ;;
  esac
}

# release_platforms: the platforms of a release of the project, one a line:
# the presets dist-<platform> of CMakePresets.json (in the folder this is
# run in), each the recipe of one platform's build.
release_platforms() {
  cmake --list-presets=configure | sed -n 's/^  "dist-\([^"]*\)".*/\1/p'
}
