#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# Installs the Debian packages that building, testing and releasing the
# project need (scripts/packages.sh, and the compiler releases that
# scripts/releases.sh finds), and only those that are missing. As root it
# installs them with apt-get; otherwise it names them and fails. Every
# package is asked for by its exact name: one that the machine's Debian does
# not have is an error that names it, before anything is installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/releases.sh
source scripts/packages.sh

export DEBIAN_FRONTEND=noninteractive
as_root() { ((EUID == 0)); }

# The supported compiler releases are asked of apt, which needs its package
# lists.
updated=false
if ! apt_has_lists; then
  as_root || { echo "apt has no package lists: run apt-get update as root first" >&2; exit 1; }
  apt-get update -q
  updated=true
fi
mapfile -t compilers < <(compiler_packages)
((${#compilers[@]})) || { echo "apt knows no GCC or Clang release to test with" >&2; exit 1; }

llvm=$(static_checks_llvm)
packages=("${release_packages[@]}" "${test_packages[@]}" "${test_packages_alone[@]}" "${compilers[@]}"
  "clang-format-$llvm" "clang-tidy-$llvm")
# Wine, which every Debian release the project is tested on packages: only
# Debian testing (a release without a version yet) may be without it.
if apt_knows wine || [[ -n $(. /etc/os-release && echo "${VERSION_ID:-}") ]]; then
  packages+=("${wine_packages[@]}")
else
  echo "== $(. /etc/os-release && echo "$PRETTY_NAME") packages no Wine: the Windows programs" \
    "will be built and their images checked, but not run"
fi
# Where this release's CMake builds named modules (3.28 or later), each
# Clang's module scanner, clang-scan-deps, with which it builds the module
# subtypes.
cmake_candidate=$(apt-cache policy cmake | sed -n 's/^ *Candidate: //p')
if [[ -n $cmake_candidate ]] && dpkg --compare-versions "$cmake_candidate" ge 3.28; then
  for compiler in "${compilers[@]}"; do
    [[ $compiler != clang-* ]] || packages+=("clang-tools-${compiler#clang-}")
  done
fi

mapfile -t missing < <(missing_packages "${packages[@]}")

# install_bom_validator: the bill of materials' validator and schemas in
# $bom_validator, as tests/release/cyclonedx/package-lock.json pins them (npm
# ci refuses a package whose integrity is not the one it names), once.
install_bom_validator() {
  local pinned=tests/release/cyclonedx
  if [[ -f $bom_validator/package-lock.json ]] && cmp -s "$pinned/package-lock.json" \
    "$bom_validator/package-lock.json" && [[ -d $bom_schemas ]]; then
    return 0
  fi
  echo "Installing the bill of materials' validator: $pinned/package-lock.json"
  rm -rf "$bom_validator"
  mkdir -p "$bom_validator"
  cp "$pinned/package.json" "$pinned/package-lock.json" "$bom_validator/"
  (cd "$bom_validator" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}

if ((${#missing[@]} == 0)); then
  install_bom_validator
  exit 0
fi

if ! as_root; then
  {
    echo "These packages are missing: ${missing[*]}"
    echo "Install them as root with:"
    echo "  dpkg --add-architecture i386 && apt-get update && apt-get install ${missing[*]}"
  } >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -x i386 >/dev/null; then
  dpkg --add-architecture i386
  updated=false
fi
$updated || apt-get update -q

# apt-get takes a name that matches no package as a pattern, and would
# install whatever matches it: every name must be one apt has a record of.
unknown=()
for package in "${missing[@]}"; do
  apt_knows "$package" || unknown+=("$package")
done
if ((${#unknown[@]})); then
  echo "This Debian release has no package named: ${unknown[*]}" >&2
  exit 1
fi
alone=()
others=()
for package in "${missing[@]}"; do
  if [[ " ${test_packages_alone[*]} " == *" $package "* ]]; then
    alone+=("$package")
  else
    others+=("$package")
  fi
done
((${#others[@]} == 0)) || apt-get install -y -q -- "${others[@]}"
((${#alone[@]} == 0)) || apt-get install -y -q --no-install-recommends -- "${alone[@]}"
install_bom_validator
