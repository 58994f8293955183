#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/release.sh [--maintainer 'NAME <ADDRESS>'] OUTDIR
# scripts/release.sh --check RELEASEDIR
#
# Makes the whole release from the sources it is run in, into OUTDIR, which
# must be new or empty, and outside the sources (or under their build/):
#   subtypes-<version>.tar.gz   the sources, under one folder
#                               subtypes-<version>/: the files that
#                               scripts/sources.sh lists, from a git
#                               checkout's commit;
#   every package               those of each platform that a configure
#                               preset dist-<platform> builds (now the
#                               x86-64 and the 32-bit x86 Linux .deb and
#                               .tar.gz, the development package's .deb and
#                               .tar.gz, the same for every processor, and
#                               the 32-bit x86 Windows ZIP), built as that
#                               preset says from exactly those sources;
#   subtypes-<version>.buildinfo  the build record (below);
#   subtypes-<version>.cdx.json   the bill of materials (CycloneDX): every
#                               file above with its checksum, the program
#                               each package contains, with its checksum
#                               and licence (the project's own code alone,
#                               which the build holds it to), and what
#                               holds what (packaging/bill_of_materials.py);
#   SHA256SUMS                  the checksum of every other file.
# A git checkout with changes not committed is refused: a release is of a
# commit. The builds are in build/distribution/; nothing else is written.
#
# Every time stamp is SOURCE_DATE_EPOCH when it is set, else the date of the
# changelog's latest entry; the packages name as their maintainer the one
# who made that entry, or --maintainer.
#
# The build record, in the manner of Debian's .buildinfo files, holds what a
# rebuild needs to be the same: the version, the commit, the time stamp,
# the maintainer, the Debian release and processor, and the exact version
# of every Debian package that shapes the bytes (scripts/packages.sh) and of
# every package each depends on.
#
# --check RELEASEDIR rebuilds a release to compare, from these sources (the
# release's source archive, unpacked): it checks RELEASEDIR against its
# SHA256SUMS, names each Debian package whose version here differs from the
# build record's, then makes the release again with the record's time stamp
# and maintainer, in build/distribution/rebuilt, and names each file that
# differs. Exits 0 only when every file is the same.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/releases.sh
source scripts/packages.sh

usage() {
  echo "usage: scripts/release.sh [--maintainer 'NAME <ADDRESS>'] OUTDIR" >&2
  echo "       scripts/release.sh --check RELEASEDIR" >&2
  exit 2
}
fail() {
  echo "release: $*" >&2
  exit 1
}

work=$root/build/distribution

# require_tools: fails, naming them, unless every package a release needs is
# installed.
require_tools() {
  local missing
  mapfile -t missing < <(missing_packages "${release_packages[@]}")
  if [[ -d .git ]] && ! command -v git >/dev/null; then
    missing+=(git)
  fi
  ((${#missing[@]} == 0)) ||
    fail "these Debian packages are missing: ${missing[*]}" \
      $'\n'"install them as root with: apt-get install ${missing[*]}"
}

# check_sources: fails unless the sources are a git checkout's commit, with
# nothing changed or added, or are no git checkout at all.
check_sources() {
  [[ ! -d .git || -z $(git status --porcelain) ]] ||
    fail "the sources have changes that are not committed: a release is of a commit." \
      $'\n'"Commit them, or stash them, and run it again:"$'\n'"$(git status --short)"
}

# build_record EPOCH MAINTAINER VERSION COMMIT: the build record, on
# standard output.
build_record() {
  echo "Format: 1.0"
  echo "Source: subtypes"
  echo "Version: $3"
  [[ -z $4 ]] || echo "Commit: $4"
  echo "Source-Date-Epoch: $1"
  echo "Maintainer: $2"
  local field
  for field in Build-Distribution Build-Architecture; do
    echo "$field: $(machine_field "$field")"
  done
  echo "Installed-Build-Depends:"
  installed_build_depends | sed 's/^/ /; $!s/$/,/'
}

# machine_field NAME: what the build record says of this machine under NAME.
machine_field() {
  case $1 in
    Build-Distribution) (. /etc/os-release && echo "$PRETTY_NAME") ;;
    Build-Architecture) dpkg --print-architecture ;;
  esac
}

# installed_build_depends: every installed package that a release needs and
# every one they depend on, one "name (= version)" a line, sorted; names of
# another architecture than the machine's carry it (name:i386). apt itself
# resolves each relation (scripts/installed_depends.py), through Debian's
# own Python, which has python3-apt.
installed_build_depends() {
  /usr/bin/python3 "$root/scripts/installed_depends.py" "${release_packages[@]}"
}

# record_field RECORD NAME: the value of the record's field NAME.
record_field() {
  sed -n "s/^$2: //p" "$1"
}

# make_release OUTDIR EPOCH MAINTAINER: makes the release of the sources
# here into the empty folder OUTDIR, with the time stamp EPOCH ("" for the
# sources' own) and MAINTAINER ("" for the changelog's latest entry's).
make_release() {
  local out=$1 epoch=$2 maintainer=$3 commit="" sources=$work/sources/tree
  rm -rf "$work"
  mkdir -p "$sources"

  # The sources, exactly as the archive will hold them, each file's time the
  # time it is copied (the archive's own times are the time stamp's, which a
  # build must not take for the time a file changed) and its mode as the
  # umask leaves it, as for any user, root or not: the archive settles both.
  if [[ -d .git ]]; then
    commit=$(git rev-parse HEAD)
    git archive --format=tar HEAD | tar -x -m --no-same-permissions -C "$sources"
  else
    scripts/sources.sh | tar -cf - --verbatim-files-from -T - |
      tar -x -m --no-same-permissions -C "$sources"
    commit=$(cat packaging/commit 2>/dev/null || true)
    [[ $commit =~ ^[0-9a-f]{40}$ ]] || commit=""
  fi

  # How each platform is built is its preset's; the release gives it only
  # the maintainer and the time stamp.
  local -a settings=() environment=()
  [[ -z $maintainer ]] || settings+=("-DSUBTYPES_PACKAGE_CONTACT=$maintainer")
  if [[ -n $epoch ]]; then
    environment+=("SOURCE_DATE_EPOCH=$epoch")
  fi
  local platform platforms
  mapfile -t platforms < <(cd "$sources" && release_platforms)
  ((${#platforms[@]})) || fail "CMakePresets.json names no dist-* preset"
  for platform in "${platforms[@]}"; do
    echo "== release: $platform"
    (cd "$sources" && env "${environment[@]}" \
      cmake --preset "dist-$platform" -B "$work/$platform" "${settings[@]}" >/dev/null) ||
      fail "cannot configure the $platform build"
    env "${environment[@]}" cmake --build "$work/$platform" >/dev/null ||
      fail "cannot build the $platform build"
    env "${environment[@]}" cpack --config "$work/$platform/CPackConfig.cmake" >/dev/null ||
      fail "cannot package the $platform build"
    local line
    # A package that is the same for every processor (the development
    # package) comes from each Linux build, and must be the same from each.
    while read -r _ line; do
      if [[ -e $out/$line ]]; then
        cmp -s "$work/$platform/packages/$line" "$out/$line" ||
          fail "the $platform build made another $line than the build before it"
      else
        cp "$work/$platform/packages/$line" "$out/"
      fi
    done <"$work/$platform/packages/SHA256SUMS"
  done

  # What the builds resolved: the same for every platform.
  local facts=$work/${platforms[0]}/packaging/release version python
  version=$(sed -n 's/^version=//p' "$facts")
  epoch=$(sed -n 's/^epoch=//p' "$facts")
  maintainer=$(sed -n 's/^maintainer=//p' "$facts")
  # The Python the build runs its scripts with, which the build record names.
  python=$(sed -n 's/^python=//p' "$facts")

  echo "== release: the source archive"
  "$sources/scripts/tar_reproducibly.sh" "$work/sources" tree "$epoch" \
    "$out/subtypes-$version.tar.gz" "subtypes-$version"

  build_record "$epoch" "$maintainer" "$version" "$commit" >"$out/subtypes-$version.buildinfo"
  echo "== release: the bill of materials"
  "$python" "$sources/packaging/bill_of_materials.py" "$out" "${platforms[@]/#/$work/}" ||
    fail "cannot write the bill of materials"
  (cd "$out" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort |
    xargs sha256sum --) >"$work/SHA256SUMS"
  mv "$work/SHA256SUMS" "$out/SHA256SUMS"
}

# note_maintainer OUTDIR: warns when the release names a maintainer that
# reaches nobody.
note_maintainer() {
  local maintainer
  maintainer=$(record_field "$1"/*.buildinfo Maintainer)
  if [[ $maintainer == *.invalid\> ]]; then
    echo "== release: note: the packages name $maintainer, an address that reaches nobody;" \
      "sign the changelog's latest entry with your own, or give --maintainer, for a release" \
      "that others will use"
  fi
}

# empty_folder PATH: PATH, absolute, created if it is not there; fails if it
# holds anything, or lies in the sources outside their build/ folder.
empty_folder() {
  local path
  path=$(realpath -m -- "$1")
  if [[ $path == "$root" || ($path == "$root"/* && $path != "$root"/build/*) ]]; then
    fail "$1 lies in the sources: give a folder outside them, or under build/"
  fi
  if [[ $path == "$work" || $path == "$work"/* || $path == "$work".* ]]; then
    fail "$1 lies in build/distribution/, which the release builds in"
  fi
  if [[ -e $path ]]; then
    [[ -d $path ]] || fail "$1 is not a folder"
    [[ -z $(ls -A -- "$path") ]] || fail "$1 is not empty: give a new or an empty folder"
  else
    mkdir -p -- "$path" || fail "cannot create $1"
  fi
  echo "$path"
}

check_release() {
  local release=$1
  [[ -d $release ]] || fail "there is no folder $release"
  release=$(cd -- "$release" && pwd)
  local records=("$release"/*.buildinfo)
  [[ -f ${records[0]} && ${#records[@]} == 1 ]] ||
    fail "$release holds no build record (*.buildinfo), or more than one"
  local record=${records[0]}
  [[ -f $release/SHA256SUMS ]] || fail "$release has no SHA256SUMS"
  (cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) ||
    fail "the files of $release do not match its SHA256SUMS: download them again"

  local version epoch maintainer
  version=$(record_field "$record" Version)
  epoch=$(record_field "$record" Source-Date-Epoch)
  maintainer=$(record_field "$record" Maintainer)
  [[ $epoch =~ ^[0-9]+$ && -n $version && -n $maintainer ]] ||
    fail "$record has no Version, Source-Date-Epoch or Maintainer"
  echo "== check: the release of subtypes $version, $(record_field "$record" Build-Distribution)" \
    "$(record_field "$record" Build-Architecture)"

  # What made the release, against what is here, before any byte.
  local here
  mkdir -p "$root/build"
  here=$(mktemp -d "$work.XXXXXX")
  trap 'rm -rf "$here"' RETURN
  sed -n '/^Installed-Build-Depends:$/,$p' "$record" | sed '1d; s/^ //; s/,$//' >"$here/recorded"
  installed_build_depends >"$here/machine"
  local differences=0 field
  for field in Build-Distribution Build-Architecture; do
    local recorded now
    recorded=$(record_field "$record" "$field")
    now=$(machine_field "$field")
    if [[ $recorded != "$now" ]]; then
      echo "   differs: $field: the release's $recorded, here $now"
      differences=$((differences + 1))
    fi
  done
  local name
  while read -r name; do
    local was is
    was=$(awk -v name="$name" '$1 == name { print $3 }' "$here/recorded" | tr -d ')')
    is=$(awk -v name="$name" '$1 == name { print $3 }' "$here/machine" | tr -d ')')
    echo "   differs: $name: the release's ${was:-(not installed)}, here ${is:-(not installed)}"
    differences=$((differences + 1))
  done < <(cat "$here/recorded" "$here/machine" | LC_ALL=C sort | uniq -u | awk '{ print $1 }' |
    LC_ALL=C sort -u)
  if ((differences)); then
    echo "== check: $differences difference(s) from the build record; a file that differs below may come from them"
  else
    echo "== check: every Debian package here is the one the build record names"
  fi

  local rebuilt=$work.rebuilt
  rm -rf "$rebuilt"
  mkdir -p "$rebuilt"
  make_release "$rebuilt" "$epoch" "$maintainer"
  rm -rf "$work/rebuilt"
  mv "$rebuilt" "$work/rebuilt"
  rebuilt=$work/rebuilt

  echo "== check: the files of $release against the rebuild, in $rebuilt"
  local file same=0 different=0
  while read -r file; do
    if [[ ! -f $release/$file ]]; then
      echo "   only in the rebuild: $file"
      different=$((different + 1))
    elif [[ ! -f $rebuilt/$file ]]; then
      echo "   not made by the rebuild: $file"
      different=$((different + 1))
    elif cmp -s "$release/$file" "$rebuilt/$file"; then
      echo "   same: $file"
      same=$((same + 1))
    else
      echo "   DIFFERS: $file"
      different=$((different + 1))
    fi
  done < <({
    (cd "$release" && find . -maxdepth 1 -type f -printf '%P\n')
    (cd "$rebuilt" && find . -maxdepth 1 -type f -printf '%P\n')
  } | LC_ALL=C sort -u)
  if ((different)); then
    echo "== check: $different file(s) differ, $same the same (diffoscope shows how two files differ)" >&2
    return 1
  fi
  echo "== check: all $same files are the same"
}

if [[ ${1:-} == --check ]]; then
  (($# == 2)) || usage
  require_tools
  check_sources
  check_release "$2"
  exit
fi

maintainer=""
if [[ ${1:-} == --maintainer ]]; then
  (($# == 3)) || usage
  [[ $2 =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] ||
    fail "the maintainer must read 'Name <address>', not '$2'"
  maintainer=$2
  shift 2
fi
[[ $# == 1 && $1 != -* ]] || usage
require_tools
check_sources
out=$(empty_folder "$1")
make_release "$out" "${SOURCE_DATE_EPOCH:-}" "$maintainer"
note_maintainer "$out"
echo "== release: $out"
