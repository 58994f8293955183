# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# BUILDING.md's build and install, and its package command for every
# preset=... it offers, in the unpacked source archive, which must be every
# package preset that CMakePresets.json defines but a release's own
# (dist-*), the block's own preset= replaced by each; each makes only
# packages of the release's names.

if [[ -d $unpacked ]]; then
  echo "== BUILDING.md's commands, in the unpacked source archive"
  home=$(fresh_home builder)
  block BUILDING.md 'cmake --install build/release'
  run_block "$unpacked" HOME="$home"
  # Exactly the files the packages hold, as the build lists them.
  diff -u --label "what the packages hold" --label "what the install left" \
    "$unpacked/build/release/packaging/files" \
    <(cd "$home/.local" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    fail "$block_name does not leave what the packages hold"
  # shellcheck disable=SC2016 # the words of the document, as they stand
  block BUILDING.md 'cpack --preset "$preset"'
  # The preset the block sets, and every value of preset= that the document
  # offers: each package preset of CMakePresets.json but a release's own
  # (dist-*), and no other.
  own=$(sed -n 's/^preset=\([a-z0-9-]*\)$/\1/p' <<<"$block" | head -n 1)
  [[ -n $own ]] || fail "$block_name sets no preset=, which the test gives each preset in turn"
  presets=$(grep -o 'preset=[a-z0-9-]*' "$sources/BUILDING.md" | sed 's/^preset=//' | sort -u)
  defined=$(jq -r '.packagePresets[] | select(.hidden != true) | .name | select(startswith("dist-") | not)' \
    "$sources/CMakePresets.json" | sort -u)
  [[ $presets == "$defined" ]] ||
    fail "BUILDING.md offers the presets ${presets//$'\n'/ }, where CMakePresets.json's package presets, but a release's own, are ${defined//$'\n'/ }"
  for preset in $presets; do
    echo "   preset=$preset"
    (cd "$unpacked" && bash -eo pipefail -c "${block/preset=$own/preset=$preset}") \
      >"$work/$preset.log" 2>&1 ||
      fail "$block_name, with preset=$preset, ended with status $?:"$'\n'"$(tail -20 "$work/$preset.log")"
    # The packages of the release that this platform makes, by their names.
    made=$(find "$unpacked/build/$preset/packages" -maxdepth 1 -type f \
      \( -name '*.deb' -o -name '*.tar.gz' -o -name '*.zip' \) -printf '%P\n' 2>/dev/null || true)
    [[ -n $made ]] || fail "$block_name, with preset=$preset, made no package"
    for file in $made; do
      [[ -f $release/$file ]] || fail "$block_name, with preset=$preset, made $file, which no release holds"
    done
  done
fi
