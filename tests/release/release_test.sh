#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# tests/release/release_test.sh
#
# The release, as its maker and as a user who follows the documents: every
# shell block of README.md and BUILDING.md runs as it stands in the file,
# read from it now (tests/documents/blocks.sh), in the situation its text
# sets up, and what the text says follows is checked:
#   1. BUILDING.md's release command makes a release of these sources under a
#      restrictive umask (077), a time zone 10 hours behind UTC, the C
#      locale, a clock 400 days ahead and a time stamp of its own
#      (SOURCE_DATE_EPOCH): every file is in SHA256SUMS, the build record
#      holds the maintainer the command names and the time stamp, and the
#      source archive has one top folder, the modes of a checkout and
#      exactly the files that scripts/sources.sh lists, here and in the
#      unpacked archive (after step 3); the
#      bill of materials is valid by CycloneDX's own schema and names every
#      file of the release and every program in it, with their checksums
#      (check_bom.py);
#   2. README.md's checksum command, in the release's folder, reports every
#      file OK;
#   3. README.md's rebuild, with the release copied to ~/release in a fresh
#      home, under umask 022, a time zone 14 hours ahead, another locale,
#      the real clock and no SOURCE_DATE_EPOCH, where there is no git
#      checkout: every file must come out byte for byte the same, and the
#      check must say so and end with status 0;
#   4. README.md's install of the .tar.gz into a fresh home (Debian's
#      /etc/skel, no ~/.local), its transcript run by cram with the PATH of
#      that home's login shell, and its uninstall, which leaves no file;
#      its Windows transcript under Wine's cmd in the unpacked ZIP; its apt
#      install and remove of the .deb, as root, in a throwaway copy of this
#      machine's root (an overlay in a mount namespace of its own), or, in
#      a fresh Debian root made for the tests (SUBTYPES_FRESH_ROOT=1, which
#      scripts/debian-root.sh sets), in that root itself;
#   5. BUILDING.md's build and install, and its package command for each
#      preset it names, in the unpacked source archive;
#   6. against a release whose build record names another version of a
#      package, from sources with one change to the README, the check must
#      name that package before it rebuilds, name exactly the files that
#      differ (all but the development packages, which hold no README), and
#      fail;
#   7. bad input changes nothing: a folder that is not empty, and sources
#      with a change not committed, are refused with a message that says why;
#   8. every shell block of the two documents was run, or is marked, with
#      the reason, in tests/documents/not_run.
# A block that needs root (apt) is not run by another user, who is told so.
# Needs what a release needs, faketime, cram, Wine, Debian's python3-jsonschema,
# the schemas that scripts/install-dependencies.sh fetches, and git for a git
# checkout.
set -euo pipefail
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$sources/scripts/releases.sh"
source "$sources/scripts/packages.sh"
source "$sources/tests/harness.sh"
source "$sources/tests/documents/blocks.sh"

# fresh_home NAME: a new user's home, as Debian makes one from /etc/skel.
fresh_home() {
  mkdir "$work/$1"
  cp -rT /etc/skel "$work/$1"
  echo "$work/$1"
}

epoch=1790000000
maker=$(fresh_home maker)
block BUILDING.md 'scripts/release.sh --maintainer'
maintainer=$(sed -n 's/.*--maintainer "\([^"]*\)".*/\1/p' <<<"$block")
echo "== made under umask 077, TZ=XXX+10, LC_ALL=C, the clock 400 days ahead"
# NO_FAKE_STAT: the clock moves, but not the times of the files the build
# reads, which Ninja compares with those of what it made.
(cd "$sources" && umask 077 && HOME=$maker TZ=XXX+10 LC_ALL=C LANG=C SOURCE_DATE_EPOCH=$epoch \
  NO_FAKE_STAT=1 faketime -f +400d bash -eo pipefail -c "$block") ||
  fail "$block_name ended with status $?"
made=("$maker"/releases/*)
if ((${#made[@]} != 1)) || [[ ! -d ${made[0]} ]]; then
  fail "$block_name made no one folder in ~/releases: ${made[*]}"
  finish "the release test"
fi
release=${made[0]}

version=$(sed -n 's/^Version: //p' "$release"/*.buildinfo)
[[ -n $version ]] || fail "the build record names no version"
expect_in "$(cat "$release"/*.buildinfo)" "^Maintainer: $maintainer\$" "the build record"
expect_in "$(cat "$release"/*.buildinfo)" "^Source-Date-Epoch: $epoch\$" "the build record"
expect_in "$(cat "$release"/*.buildinfo)" "^ libc6-dev \(= .+\),?\$" "the build record"
listed=$(awk '{ print $2 }' "$release/SHA256SUMS")
held=$(cd "$release" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
[[ $listed == "$held" ]] || fail "SHA256SUMS lists"$'\n'"$listed"$'\n'"not"$'\n'"$held"
# Every package that each platform's build says it makes, and the
# release's own files.
mapfile -t packages < <(awk '{ print $3 }' "$sources"/build/distribution/*/packaging/packages |
  LC_ALL=C sort -u)
((${#packages[@]})) || fail "the release's builds name no package"
for file in "subtypes-$version.tar.gz" "subtypes-$version.buildinfo" "subtypes-$version.cdx.json" \
  "${packages[@]}"; do
  [[ -f $release/$file ]] || fail "the release has no $file"
done
tops=$(tar -tzf "$release/subtypes-$version.tar.gz" | cut -d/ -f1 | sort -u)
[[ $tops == "subtypes-$version" ]] || fail "the source archive's top folders are: $tops"
archived=$(tar -tzf "$release/subtypes-$version.tar.gz" |
  sed -n "s|^subtypes-$version/\(.*[^/]\)\$|\1|p" | LC_ALL=C sort)
listed=$("$sources/scripts/sources.sh")
[[ $archived == "$listed" ]] ||
  fail "the source archive does not hold exactly the files scripts/sources.sh lists here:"$'\n'"$(
    diff <(echo "$archived") <(echo "$listed"))"
(cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS is wrong"
# The source archive's modes are those of a checkout, whatever the umask:
# folders 0755, files 0644, and the scripts 0755.
modes=$(python3 "$sources/tests/checks/read_package.py" "$release/subtypes-$version.tar.gz" |
  python3 -c 'import json, sys
for entry in json.load(sys.stdin)["entries"]:
    print(entry["type"], oct(entry["mode"]), entry["path"])')
odd=$(grep -vE '^(folder 0o755|file 0o644|file 0o755) ' <<<"$modes" || true)
[[ -z $odd ]] || fail "the source archive has entries of other modes:"$'\n'"$odd"
expect_in "$modes" "^file 0o755 subtypes-$version/scripts/release\.sh\$" "the source archive"

echo "== the bill of materials, against CycloneDX's schema and the release"
# Debian's own Python and its jsonschema, whatever else PATH names.
/usr/bin/python3 "$sources/tests/release/check_bom.py" "$sources/$bom_schemas" "$release" ||
  fail "the bill of materials is not valid, or not the release's"

block README.md 'sha256sum --check'
status=0
log=$(cd "$release" && bash -eo pipefail -c "$block" 2>&1) || status=$?
((status == 0)) || fail "$block_name ended with status $status:"$'\n'"$log"
for file in $(awk '{ print $2 }' "$release/SHA256SUMS"); do
  expect_in "$log" "^${file//./\\.}: OK\$" "$block_name"
done

user=$(fresh_home user)
cp -r "$release" "$user/release"
block README.md 'scripts/release.sh --check ~/release'
echo "   (under umask 022, TZ=XXX-14, LC_ALL=C.UTF-8, no SOURCE_DATE_EPOCH)"
status=0
log=$(cd "$user" && umask 022 && env -u SOURCE_DATE_EPOCH HOME="$user" TZ=XXX-14 LC_ALL=C.UTF-8 \
  LANG=C.UTF-8 bash -eo pipefail -c "$block" 2>&1) || status=$?
echo "$log"
((status == 0)) || fail "$block_name: the check of an identical rebuild ended with status $status"
expect_in "$log" "^== check: every Debian package here is the one the build record names" "$block_name"
count=$(($(wc -l <"$release/SHA256SUMS") + 1))
expect_in "$log" "^== check: all $count files are the same\$" "$block_name"
unpacked=$user/subtypes-$version
[[ -d $unpacked && ! -e $unpacked/.git ]] || fail "$block_name: no $unpacked without .git"
# The unpacked archive, its build trees made, lists the same sources.
[[ $("$unpacked/scripts/sources.sh") == "$archived" ]] ||
  fail "scripts/sources.sh in the unpacked source archive does not list what the archive holds"

echo "== the .tar.gz, installed into a fresh home, run and uninstalled"
home=$(fresh_home installer)
archive=("$release"/subtypes-*-linux-x86_64.tar.gz)
block README.md 'tar -xzf subtypes-*-linux-x86_64.tar.gz -C ~/.local'
(cd "$release" && HOME=$home bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
listed=$(tar -tzf "${archive[0]}" | sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' | LC_ALL=C sort)
installed=$(cd "$home/.local" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort)
[[ -n $listed && $installed == "$listed" ]] ||
  fail "$block_name installed"$'\n'"$installed"$'\n'"not what the archive holds:"$'\n'"$listed"
# The PATH of that user's login shell: Debian's ~/.profile names ~/.local/bin
# once it exists, as the README says.
login_path=$(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin bash -l -c 'printf %s "$PATH"')
block README.md '$ subtypes; echo $?'
cd "$home"
HOME=$home PATH=$login_path run_transcript
cd - >/dev/null
block README.md 'tar -tzf subtypes-*-linux-x86_64.tar.gz'
(cd "$release" && HOME=$home bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
left=$(cd "$home/.local" && find . -type f -printf '%P\n')
[[ -z $left ]] || fail "$block_name left files behind:"$'\n'"$left"

echo "== the ZIP, unpacked, run under Wine's cmd"
mkdir "$work/windows"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$release/subtypes-$version-win32.zip" "$work/windows"
wine_environment=$sources/build/windows-x86/wine/suite.environment
if [[ ! -f $wine_environment ]]; then
  # No suite's prefix: one of this test's own, set up alike (cmake/Wine.cmake).
  mkdir -p "$work/wine/runtime"
  chmod 0700 "$work/wine/runtime"
  wine_environment=$work/wine/environment
  printf '%s\n' "WINEPREFIX=$work/wine/prefix" WINEARCH=win32 WINEDEBUG=-all \
    WINEDLLOVERRIDES=mscoree,mshtml= "XDG_RUNTIME_DIR=$work/wine/runtime" >"$wine_environment"
fi
block README.md '> subtypes.exe'
(cd "$work/windows/subtypes-$version-win32" && run_cmd_transcript "$wine_environment")

# in_root ROOT RELEASE BLOCK VERSION: as root, runs BLOCK in ROOT/root/release,
# which holds the release's .deb files, and names each file of the package
# that is still there after it.
in_root() {
  local root=$1 release=$2 block=$3 version=$4
  mkdir -p "$root/root/release"
  cp "$release"/*.deb "$root/root/release/"
  # Each question apt asks is answered yes, as the one who types the
  # commands would answer it.
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -eo pipefail -c "cd /root/release && $block" < <(yes)
  dpkg-deb --fsys-tarfile "$root/root/release/subtypes_${version}_amd64.deb" |
    tar -t | sed -n 's|^\./\(.*[^/]\)$|\1|p' | while read -r path; do
      [[ ! -e $root/$path ]] || echo "left behind: /$path"
    done
}
if ((EUID == 0)); then
  block README.md 'apt install ./subtypes_*_amd64.deb'
  status=0
  if [[ ${SUBTYPES_FRESH_ROOT:-} == 1 ]]; then
    echo "   (as root, in this fresh Debian root, made for the tests)"
    log=$(in_root / "$release" "$block" "$version" 2>&1) || status=$?
  else
    # Not to change this machine: a copy of its root, an overlay that a
    # mount namespace of its own holds, and that goes with it.
    echo "   (as root, in a throwaway copy of this machine's root)"
    mkdir -p "$work/root"/{upper,work,merged}
    log=$(unshare --mount --propagation private bash -eo pipefail -c "$(declare -f in_root)"'
      root=$1
      mount -t overlay overlay -o "lowerdir=/,upperdir=$root/upper,workdir=$root/work" "$root/merged"
      mount -t proc proc "$root/merged/proc"
      mount --rbind /dev "$root/merged/dev"
      in_root "$root/merged" "$2" "$3" "$4"
    ' bash "$work/root" "$release" "$block" "$version" 2>&1) || status=$?
  fi
  ((status == 0)) || fail "$block_name ended with status $status:"$'\n'"$log"
  expect_in "$log" "^Setting up subtypes \($version\)" "$block_name"
  expect_in "$log" "^Removing subtypes \($version\)" "$block_name"
  ! grep -q "^left behind:" <<<"$log" || fail "$block_name left files behind:"$'\n'"$log"
else
  skip_block README.md 'apt install ./subtypes_*_amd64.deb' "apt needs root"
fi

echo "== BUILDING.md's commands, in the unpacked source archive"
if ((EUID == 0)); then
  block BUILDING.md 'apt-get update && apt-get install'
  (cd "$unpacked" && bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
else
  skip_block BUILDING.md 'apt-get update && apt-get install' "apt-get needs root"
fi
home=$(fresh_home builder)
block BUILDING.md 'cmake --install build/release'
(cd "$unpacked" && HOME=$home bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
# Exactly the files the packages hold, as the build lists them.
diff -u --label "what the packages hold" --label "what the install left" \
  "$unpacked/build/release/packaging/files" \
  <(cd "$home/.local" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
  fail "$block_name does not leave what the packages hold"
block BUILDING.md 'cpack --preset "$preset"'
presets=$(sed -n 's/.*`preset=\([a-z0-9-]*\)`.*/\1/p' "$sources/BUILDING.md" | sort -u)
for preset in native $presets; do
  echo "   preset=$preset"
  (cd "$unpacked" && bash -eo pipefail -c "${block/preset=native/preset=$preset}") >"$work/$preset.log" 2>&1 ||
    fail "$block_name, with preset=$preset, ended with status $?:"$'\n'"$(tail -20 "$work/$preset.log")"
  # The packages of the release that this platform makes, by their names.
  made=$(find "$unpacked/build/$preset/packages" -maxdepth 1 -type f \
    \( -name '*.deb' -o -name '*.tar.gz' -o -name '*.zip' \) -printf '%P\n' 2>/dev/null || true)
  [[ -n $made ]] || fail "$block_name, with preset=$preset, made no package"
  for file in $made; do
    [[ -f $release/$file ]] || fail "$block_name, with preset=$preset, made $file, which no release holds"
  done
done

echo "== checked against a release that another package version made, from changed sources"
cp -r "$release" "$work/other"
record=$work/other/subtypes-$version.buildinfo
sed -i 's/^ gzip (= .*)\(,\?\)$/ gzip (= 0.0-other)\1/' "$record"
(cd "$work/other" && awk '{ print $2 }' SHA256SUMS | xargs sha256sum --) >"$work/sums" &&
  mv "$work/sums" "$work/other/SHA256SUMS"
echo "A change." >>"$unpacked/README.md"
status=0
log=$(cd "$unpacked" && scripts/release.sh --check "$work/other" 2>&1) || status=$?
echo "$log"
((status == 1)) || fail "the check of a different rebuild ended with status $status, not 1"
before=$(sed -n '/^== release: native$/q; p' <<<"$log")
expect_in "$before" "^   differs: gzip: the release's 0\.0-other, here .+" "before the rebuild"
# Every package of the program carries the README, the record names gzip,
# and SHA256SUMS lists them all: those differ, and only the development
# packages, which hold no README, are the same.
for file in $(cd "$release" && ls); do
  verdict=DIFFERS
  [[ $file == libsubtypes-dev_* || $file == subtypes-dev-* ]] && verdict=same
  expect_in "$log" "^   $verdict: ${file//./\\.}\$" "the check"
done

echo "== bad input changes nothing"
before=$(cd "$release" && sha256sum -- *)
status=0
log=$(cd "$sources" && scripts/release.sh "$release" 2>&1) || status=$?
((status != 0)) || fail "a release into a folder that is not empty ended with status 0"
expect_in "$log" "is not empty" "a folder that is not empty"
[[ $(cd "$release" && sha256sum -- *) == "$before" ]] || fail "the refused release changed $release"
if [[ -d $sources/.git ]]; then
  git clone --quiet --no-hardlinks "$sources" "$work/clone"
  echo "A change." >>"$work/clone/README.md"
  status=0
  log=$(cd "$work/clone" && scripts/release.sh "$work/dirty" 2>&1) || status=$?
  ((status != 0)) || fail "a release of changed sources ended with status 0"
  expect_in "$log" "not committed" "changed sources"
  [[ ! -e $work/dirty && ! -e $work/clone/build ]] || fail "the refused release left files behind"
fi

check_every_block
finish "the release test"
