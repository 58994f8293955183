#!/usr/bin/env bash
# Builds and runs every test of the project, installing what is missing:
# the suite for every platform the program targets, under the sanitizers and
# with Clang, then the static checks. Stops at the first failure, with a
# non-zero status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-dependencies.sh

for workflow in native linux-x86 windows-x86 sanitize clang; do
  echo "== $workflow"
  SECONDS=0
  cmake --workflow --preset "$workflow"
  echo "== $workflow passed in ${SECONDS} s"
done

SECONDS=0
scripts/lint.sh
echo "== static checks took ${SECONDS} s"
