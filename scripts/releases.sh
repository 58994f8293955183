# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Every release the project's scripts name, and nowhere else: sourced by
# test.sh, install-dependencies.sh, lint.sh, release.sh, reprotest.sh,
# debian-root.sh and the release test, which read its variables.
# shellcheck shell=bash disable=SC2034

# The Debian releases the suite is run on, by version and code name:
# `scripts/test.sh` on the machine, and `scripts/test.sh --debian VERSION`
# in a fresh root of each other one, which continuous integration runs.
declare -A debian_releases=([12]=bookworm [13]=trixie)
# Debian testing, the next release while it is made: `scripts/test.sh
# --debian testing` runs the suite in a fresh root of it, on demand. Its
# packages change from day to day, so continuous integration does not hold
# the project to it; and it may lack a package for a while, which the
# scripts then name (scripts/install-dependencies.sh).
debian_testing=testing

# The oldest supported compiler releases. Every GCC and Clang release from
# these up that the machine's Debian packages is supported, and the suite is
# built and run with each (compiler_packages below).
gcc_floor=11
clang_floor=13

# The LLVM releases whose clang-format and clang-tidy check the sources, the
# first that the machine's Debian packages (static_checks_llvm below): 19,
# which every Debian release above packages, so that the checks read the
# sources the same way on each; 22 where there is no 19 (Debian testing).
# The sources pass both: .clang-tidy names what each finds and the project
# sets aside.
static_checks_llvms=(19 22)

# static_checks_llvm: the LLVM release of the static checks on this machine,
# the first of static_checks_llvms that is installed or that apt knows.
static_checks_llvm() {
  local release
  for release in "${static_checks_llvms[@]}"; do
    if command -v "clang-tidy-$release" >/dev/null || apt_knows "clang-tidy-$release"; then
      echo "$release"
      return 0
    fi
  done
  echo "this Debian packages no clang-tidy of LLVM ${static_checks_llvms[*]}" >&2
  return 1
}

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

# apt_knows PACKAGE: whether apt has a version of the package to install (it
# also "shows" a name that other packages only refer to). grep reads all of
# apt-cache's output: with -q it would stop at the first match and end
# apt-cache with SIGPIPE, which pipefail takes for a failure.
apt_knows() {
  apt-cache show --no-all-versions -- "$1" 2>/dev/null | grep -xF "Package: ${1%%:*}" >/dev/null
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
