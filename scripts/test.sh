#!/usr/bin/env bash
# Builds and runs every test of the project, installing what is missing.
# Stops at the first failure, with a non-zero status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-dependencies.sh

for workflow in native; do
  echo "== $workflow"
  cmake --workflow --preset "$workflow"
done
