#!/usr/bin/env bash
# Builds and runs every test of the project, installing what is missing:
# the README's own commands (build, run and install the program), the suite
# for every platform the program targets, under the sanitizers and with
# Clang, then the static checks. Stops at the first failure, with a non-zero
# status.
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

for workflow in native linux-x86 windows-x86 sanitize clang; do
  echo "== $workflow"
  SECONDS=0
  cmake --workflow --preset "$workflow"
  echo "== $workflow passed in ${SECONDS} s"
done

SECONDS=0
scripts/lint.sh
echo "== static checks took ${SECONDS} s"
