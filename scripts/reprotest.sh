#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/reprotest.sh [PLATFORM...]
#
# Runs Debian's reprotest, the reproducible-builds field's own check, over
# each platform's release (default: every one, the dist-<platform> workflow
# presets, as scripts/release.sh builds them): from a copy of the sources
# (scripts/sources.sh), it runs the platform's workflow twice with
# SOURCE_DATE_EPOCH unset, the second time under every variation it knows
# (clock, build folder, directory order, umask, locale, time zone, home
# folder, kernel name, processor count...) but user_group, which needs a
# user made for it and named to reprotest, and compares every package,
# SHA256SUMS and the stripped program. Each platform must end with
# "Reproduction successful". Needs reprotest (apt-get install reprotest)
# beside what the build needs; the suite's own package.reproducible test
# runs a lighter double build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

command -v reprotest >/dev/null || { echo "reprotest is missing (apt-get install reprotest)" >&2; exit 1; }
source scripts/releases.sh
platforms=("$@")
((${#platforms[@]})) || mapfile -t platforms < <(release_platforms)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources"
scripts/sources.sh | tar -cf - --verbatim-files-from -T - | tar -x -C "$work/sources"

# shellcheck disable=SC2016 # the build's own script, expanded where it runs
build='set -e
preset=dist-$0
cmake --workflow --preset "$preset" >/dev/null
cmake --install "build/$preset" --prefix out/installed --component program --strip >/dev/null
cp "build/$preset/packages/SHA256SUMS" "build/$preset/packages/"*.* out/
find out/installed -type f -exec cp {} out/ \;
rm -rf out/installed'

for platform in "${platforms[@]}"; do
  echo "== reprotest: $platform"
  env -u SOURCE_DATE_EPOCH reprotest --min-cpus=2 --variations=-user_group \
    -c "sh -c '$build' $platform" "$work/sources" 'out/*'
done
