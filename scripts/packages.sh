# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# The Debian packages the project's scripts need, and nowhere else: sourced,
# after releases.sh, by install-dependencies.sh, release.sh and the release
# test, which read its variables.
# shellcheck shell=bash disable=SC2034

# What makes a release (scripts/release.sh): every tool that shapes the
# bytes of its files. The build record holds the exact version of each,
# and of every package each depends on.
release_packages=(
  # the build, for x86-64 and 32-bit x86 Linux
  cmake ninja-build g++ g++-i686-linux-gnu binutils libc6-dev
  # for 32-bit x86 Windows
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  # the packages, made reproducible, and the source archive
  dpkg tar gzip strip-nondeterminism coreutils
  # the check of the program's link, and the bill of materials; the build
  # record, which apt's own resolver lists
  python3 python3-apt
)

# What the tests need beside that (scripts/test.sh), but for the supported
# compiler releases and the static checks' LLVM, which releases.sh finds,
# and Wine (wine_packages).
test_packages=(
  googletest git
  # google-benchmark, which the benchmark of each check's cost
  # (bench/checks.cpp) is built with beside the suite
  libbenchmark-dev
  # reading the Linux and Windows images, and the checks of the images and
  # packages, which pytest runs; elfutils' eu-elflint
  python3-pyelftools python3-pefile python3-pytest elfutils
  # the package checks, the reproducibility test, and the project that uses
  # the subtype from outside (pkg-config)
  lintian faketime disorderfs pkgconf
  # a distributor's checker of a build's log (hardening-check comes with
  # devscripts, below)
  blhc
  # the documents' transcripts, run as they stand
  python3-cram
  # the Clang builds, and LLVM's own C++ library, which the consumer test
  # also builds with, by the Clang of its release (one release of it can be
  # installed at a time: Debian's default)
  clang libc++-dev libc++abi-dev
  # the static checks, beside the clang-format and clang-tidy of their LLVM
  cppcheck jq
  # the release's signatures, made and verified as the documents say; the
  # Windows program's (Authenticode), with a certificate authority of the
  # test's own
  gnupg sqv osslsigncode openssl
  # the release's bill of materials, validated against its format's schema,
  # and held to the copyright files, read as Debian reads them; the sources'
  # licences, and the shell scripts
  python3-jsonschema python3-debian reuse shellcheck
)
# Wine, which runs the Windows programs as a 32-bit and as a 64-bit Windows:
# needed on every Debian release the project is tested on. Debian testing
# may be without it for a while: the Windows programs are then built and
# their images checked at link, but not run (scripts/test.sh says so).
wine_packages=(wine wine32:i386 wine64)
# What the tests need of packages whose recommendations they do not, which
# are installed without them: devscripts, for a packager's uscan and
# hardening-check, recommends a hundred packages more, Debian's whole
# keyring among them.
test_packages_alone=(devscripts)
# npm and Node.js, which install and run the bill of materials' validator
# below, unless the machine has them already (a Node.js of another source
# brings its own npm, which Debian's would clash with).
command -v npm >/dev/null || test_packages+=(npm)

# CycloneDX's own library, with the validators it names and its format's
# published JSON schemas, from the npm registry, each package pinned by its
# integrity in tests/release/cyclonedx/package-lock.json:
# install-dependencies.sh installs them (npm ci) in bom_validator, where the
# release test runs the library's strict validator and reads the schemas.
bom_validator=build/cyclonedx
bom_schemas=$bom_validator/node_modules/@cyclonedx/cyclonedx-library/res/schema

# missing_packages PACKAGE...: those of the packages dpkg has not installed,
# one a line.
missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep 'install ok installed' >/dev/null ||
      echo "$package"
  done
}
