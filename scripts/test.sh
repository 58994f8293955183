#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/test.sh [--debian VERSION | --every-debian]
#
# Builds and runs every test of the project, installing what is missing:
# the suite and the packages for every platform the program targets (the
# Windows program built by GCC and by Clang), the suite under the
# sanitizers, the release made, installed, run and rebuilt to compare by
# every shell block of README.md, PROGRAM.md, BUILDING.md and HACKING.md, as they stand
# (tests/release/release_test.sh), the
# suite built by every supported compiler release this Debian packages, the
# subtype used by a project outside the tree with each of them among it
# (consumer.*). First it names
# what the machine denies the tests, then runs the static checks. Stops at the first failing platform;
# runs every compiler, then names each one with its result. Exits non-zero
# on any failure.
#
#   --debian VERSION  README.md's first block, as it stands (which installs
#                     what the build needs, runs the program, then this
#                     script), in a fresh root of that Debian release
#                     (scripts/debian-root.sh), as a new machine of it runs
#                     it; VERSION `testing` is Debian testing; needs root
#   --every-debian    the same, in a fresh root of each Debian release the
#                     project is tested on (scripts/releases.sh), one after
#                     the other: what continuous integration runs
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/releases.sh

# in_fresh_root VERSION: README.md's first block, read from it now, in a
# fresh root of Debian VERSION. The block's line goes with it, for the
# release test to note that it runs as part of that block.
in_fresh_root() {
  local shown line
  ((EUID == 0)) || { echo "a fresh Debian root needs root: run this as root" >&2; exit 1; }
  # The document's reader is in Python, which a fresh machine may lack.
  if ! command -v python3 >/dev/null; then
    apt_has_lists || apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q python3
  fi
  shown=$(python3 tests/documents/blocks.py show README.md scripts/test.sh)
  line=${shown%%$'\n'*}
  echo "== in a fresh root of Debian $1: README.md, line ${line#* }, as it stands"
  scripts/debian-root.sh "$1" env SUBTYPES_DOCUMENT_BLOCK="README.md:${line#* }" \
    bash -eo pipefail -c "${shown#*$'\n'}" || {
    echo "FAILED: README.md, line ${line#* }, in a fresh root of Debian $1, ended with status $?" >&2
    exit 1
  }
}

case ${1:-} in
  --debian)
    [[ -n ${2:-} ]] || { echo "usage: scripts/test.sh --debian VERSION" >&2; exit 2; }
    in_fresh_root "$2"
    exit 0
    ;;
  --every-debian)
    for version in $(printf '%s\n' "${!debian_releases[@]}" | sort -n); do
      SECONDS=0
      in_fresh_root "$version"
      echo "== Debian $version passed in ${SECONDS} s"
    done
    exit 0
    ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--debian VERSION | --every-debian]" >&2
    exit 2
    ;;
esac

# What the tests need of the machine beyond its packages, checked before any
# of them runs, and before anything is installed: each that is denied is
# named, with what to do, and the run fails. (What packages are missing,
# install-dependencies.sh names.)
denied=()
if ((EUID != 0)); then
  # package.reproducible mounts the second build through disorderfs (FUSE).
  [[ -r /dev/fuse && -w /dev/fuse ]] ||
    denied+=("/dev/fuse is closed to $(id -un), and the reproducibility test mounts a FUSE file system: as root, open it (chmod 0666 /dev/fuse) or add $(id -un) to the group that owns it, or run this as root")
  # package.deb runs the program in the unpacked package as its root.
  unshare --map-root-user true 2>/dev/null ||
    denied+=("$(id -un) cannot make a user namespace (unshare --map-root-user), which package.deb runs the program in: as root, allow them (sysctl kernel.unprivileged_userns_clone=1), or run this as root")
fi
# The build trees, with their Wine prefixes, take up to 8 GB; those already
# there count as taken.
needed_kb=$((8 * 1024 * 1024))
held_kb=$( (du -sk build 2>/dev/null || echo 0) | cut -f1)
free_kb=$(df -P -k . | awk 'NR == 2 { print $4 }')
((free_kb + held_kb >= needed_kb)) ||
  denied+=("the build trees need about $((needed_kb / 1024 / 1024)) GB under $(pwd)/build, and there are $((free_kb / 1024)) MB free: make room there")
if ((${#denied[@]})); then
  printf '== the tests cannot run here:\n' >&2
  printf '   - %s\n' "${denied[@]}" >&2
  exit 1
fi

scripts/install-dependencies.sh

# The static checks first, where a finding costs a minute rather than the
# whole run.
SECONDS=0
scripts/lint.sh
echo "== static checks took ${SECONDS} s"

# As many tests at a time as the machine has processors, unless told.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# Every workflow of CMakePresets.json that runs tests, in its order there, but
# for `compiler`, which runs below once for each compiler.
mapfile -t workflows < <(jq -r '.workflowPresets[] | select(any(.steps[]; .type == "test"))
  | .name | select(. != "compiler")' CMakePresets.json)
((${#workflows[@]})) || { echo "CMakePresets.json has no workflow that tests" >&2; exit 1; }
for workflow in "${workflows[@]}"; do
  echo "== $workflow"
  SECONDS=0
  # Without Wine (scripts/install-dependencies.sh says when), a Windows
  # build's tests cannot run: its program is built, its image checked at
  # link, and no test is counted as passed.
  toolchain=$(jq -r --arg preset "$workflow" \
    '.configurePresets[] | select(.name == $preset) | .toolchainFile // ""' CMakePresets.json)
  if [[ $toolchain == *windows* ]] && ! command -v wine >/dev/null; then
    cmake --preset "$workflow" -DSUBTYPES_BUILD_TESTS=OFF
    cmake --build --preset "$workflow"
    echo "== $workflow: built, and its tests NOT run: there is no Wine here (${SECONDS} s)"
    continue
  fi
  cmake --workflow --preset "$workflow"
  echo "== $workflow passed in ${SECONDS} s"
done

echo "== the release, made and rebuilt to compare"
SECONDS=0
tests/release/release_test.sh
echo "== the release test passed in ${SECONDS} s"

# The suite, built by each supported compiler release (the preset
# `compiler`, with the compiler that CXX names), each in build/compiler/,
# the subtype as another project takes it (consumer.*) among it.
# The compiler the native workflow built its suite with (c++) is not built
# again: its suite passed there. The tests whose result does not depend on
# the compiler (label once) ran there too, and the matrix leaves them out.
mapfile -t compilers < <(compiler_packages)
native_compiler=$(readlink -f "$(command -v c++)")
summary=()
failed=0
for package in "${compilers[@]}"; do
  compiler=$(compiler_command "$package")
  version=$("$compiler" -dumpfullversion 2>/dev/null || "$compiler" -dumpversion 2>/dev/null ||
    echo "not found")
  if [[ $(readlink -f "$(command -v "$compiler")") == "$native_compiler" ]]; then
    summary+=("$compiler $version: passed, as the native workflow's compiler (c++)")
    continue
  fi
  echo "== the suite built by $compiler"
  SECONDS=0
  result=passed
  CXX=$compiler cmake --workflow --preset compiler || { result=FAILED; failed=1; }
  summary+=("$compiler $version: $result in ${SECONDS} s")
done
distribution=$(. /etc/os-release && echo "${PRETTY_NAME:-this system}")
echo "== the suite, by compiler, on $distribution"
printf '   %s\n' "${summary[@]}"
((failed == 0)) || { echo "== the suite failed with a compiler above" >&2; exit 1; }

