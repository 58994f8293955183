#!/usr/bin/env bash
# Builds and runs every test of the project, installing what is missing:
# the README's own commands (build, run and install the program), the suite
# and the packages for every platform the program targets (the Windows
# program built by GCC and by Clang), the suite under the sanitizers, the
# suite built by every supported compiler release, then the static checks.
# Stops at the first failing platform; runs every compiler, then names each
# one that failed. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-dependencies.sh

echo "== run, then install as the README says"
SECONDS=0
cmake --workflow --preset run
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" --strip
for file in bin/subtypes share/man/man1/subtypes.1.gz share/doc/subtypes/copyright \
  share/doc/subtypes/README.md.gz; do
  [[ -f $prefix/$file ]] || { echo "the install left out $file" >&2; exit 1; }
done
echo "== run and install passed in ${SECONDS} s"

for workflow in native linux-x86 windows-x86 windows-x86-clang sanitize; do
  echo "== $workflow"
  SECONDS=0
  cmake --workflow --preset "$workflow"
  echo "== $workflow passed in ${SECONDS} s"
done

# The suite, built by each supported compiler release: GCC 12, the host's,
# built it above (native); each other release has a preset of its own.
summary=("native: $(g++ -dumpfullversion 2>/dev/null || echo g++), passed above")
failed=0
for workflow in clang gcc-11 clang-13 clang-15 clang-16; do
  echo "== $workflow"
  SECONDS=0
  result=passed
  cmake --workflow --preset "$workflow" || { result=FAILED; failed=1; }
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "build/$workflow/CMakeCache.txt" 2>/dev/null || true)
  version=$("${compiler:-false}" -dumpfullversion 2>/dev/null || "${compiler:-false}" -dumpversion 2>/dev/null || echo "not found")
  summary+=("$workflow: $(basename "${compiler:-?}") $version, $result in ${SECONDS} s")
done
echo "== the suite, by compiler"
printf '   %s\n' "${summary[@]}"
((failed == 0)) || { echo "== the suite failed with a compiler above" >&2; exit 1; }

SECONDS=0
scripts/lint.sh
echo "== static checks took ${SECONDS} s"
