#!/usr/bin/env bash
# Installs the Debian packages that building and testing the project needs,
# and only those that are missing. As root it installs them with apt-get;
# otherwise it names them and fails.
set -euo pipefail

packages=(
  # native build and tests
  cmake ninja-build g++ googletest
  # 32-bit x86 Linux
  g++-multilib
  # 32-bit x86 Windows, run under Wine as a 32-bit and as a 64-bit Windows
  g++-mingw-w64-i686-posix wine wine32:i386 wine64
  # the release packages, made reproducible, and their checks
  strip-nondeterminism lintian faketime disorderfs
  # the Clang builds and the static checks
  clang clang-format clang-tidy cppcheck
  # every other supported compiler release (the presets gcc-11 and clang-13 to clang-16)
  g++-11 clang-13 clang-15 clang-16
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ((EUID != 0)); then
  {
    echo "These packages are missing: ${missing[*]}"
    echo "Install them as root with:"
    echo "  dpkg --add-architecture i386 && apt-get update && apt-get install ${missing[*]}"
  } >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -q
apt-get install -y -q "${missing[@]}"
