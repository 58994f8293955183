#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/reprotest.sh [PRESET...]
#
# Runs Debian's reprotest, the reproducible-builds field's own check, over
# each platform's release (default: native linux-x86 windows-x86): from a
# copy of the committed sources, it configures, builds and packages the
# preset twice with the tests off and SOURCE_DATE_EPOCH unset, the second
# time under every variation it knows (clock, build folder, directory
# order, umask, locale, time zone, home folder, kernel name, processor
# count...) but user_group, which needs a user made for it and named to
# reprotest, and compares every package, SHA256SUMS and the stripped
# program. Each preset must end with "Reproduction successful". Needs
# reprotest (apt-get install reprotest) beside what the build needs; the
# suite's own package.reproducible test runs a lighter double build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

command -v reprotest >/dev/null || { echo "reprotest is missing (apt-get install reprotest)" >&2; exit 1; }
presets=("$@")
((${#presets[@]})) || presets=(native linux-x86 windows-x86)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources"
scripts/sources.sh | tar -cf - --verbatim-files-from -T - | tar -x -C "$work/sources"

# One build, in the copy reprotest makes: the release files land in out/.
build='set -e
preset=$0
cmake --preset "$preset" -DSUBTYPES_BUILD_TESTS=OFF -DSUBTYPES_BUILD_BENCH=OFF >/dev/null
cmake --build --preset "$preset" >/dev/null
cpack --preset "$preset" >/dev/null
cmake --install "build/$preset" --prefix out/installed --component program --strip >/dev/null
cp "build/$preset/packages/SHA256SUMS" "build/$preset/packages/"*.* out/
find out/installed -type f -exec cp {} out/ \;
rm -rf out/installed'

for preset in "${presets[@]}"; do
  echo "== reprotest: $preset"
  env -u SOURCE_DATE_EPOCH reprotest --min-cpus=2 --variations=-user_group \
    -c "sh -c '$build' $preset" "$work/sources" 'out/*'
done
