#!/usr/bin/env bash
# Builds and runs every test of the project, for every platform it targets,
# installing what is missing. Stops at the first failure, with a non-zero
# status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-dependencies.sh

for workflow in native linux-x86 windows-x86; do
  echo "== $workflow"
  SECONDS=0
  cmake --workflow --preset "$workflow"
  echo "== $workflow passed in ${SECONDS} s"
done
