#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# scripts/release.sh [--maintainer 'NAME <ADDRESS>'] [--sign FINGERPRINT]
#                    [--authenticode CERTIFICATE KEY] OUTDIR
# scripts/release.sh [--maintainer 'NAME <ADDRESS>'] --sign-unverifiable FINGERPRINT
#                    [--authenticode CERTIFICATE KEY] OUTDIR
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
#   SHA256SUMS                  the checksum of every other file;
#   FILE.asc                    with --sign, a detached, ASCII-armoured
#                               OpenPGP signature of SHA256SUMS and of every
#                               .tar.gz, .zip and .deb, made by gpg with the
#                               key or subkey FINGERPRINT of the
#                               maintainer's own keyring (GNUPGHOME, as gpg
#                               reads it), that one and no other (gpg's
#                               FINGERPRINT!, which may be given so too).
# With --authenticode, the Windows program in the ZIP is signed as Windows
# checks a program (Authenticode), by osslsigncode, with the code-signing
# certificate CERTIFICATE (PEM, followed by its chain) and its private key
# KEY: the signature lies inside the program, so the ZIP, the bill of
# materials and SHA256SUMS name the signed program.
# A git checkout with changes not committed is refused: a release is of a
# commit. The builds are in build/distribution/; nothing else is written.
#
# Signatures carry the time they were made, so they are the one part of a
# release that a rebuild cannot make again: without --sign the release is
# the same, byte for byte, and the signatures name nothing in SHA256SUMS,
# the build record or the bill of materials. A key that gpg does not have,
# or cannot sign with, fails the release before anything is made. The
# maintainer's public key, with which users and packagers verify the
# signatures, is packaging/signing-key.asc: a key that is not in it, or
# sources that hold none, fail the release before anything is made too,
# and each signature is verified against it by sqv, as users verify it,
# before the release is done: one that does not verify (a key revoked or
# expired there, say) fails it, and no signature is left. Only
# --sign-unverifiable signs with a key that the sources do not hold, as its
# name warns: nobody can verify that release against the sources' key.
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
# differs, setting the signatures (*.asc) aside and saying so. A release
# whose Windows program is signed (Authenticode) is rebuilt with that
# signature, taken from the release's program, attached to the rebuilt one,
# which it fits only if the two programs are the same: every byte is then
# compared. Exits 0 only when every other file is the same.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/releases.sh
source scripts/packages.sh

usage() {
  echo "usage: scripts/release.sh [--maintainer 'NAME <ADDRESS>'] [--sign FINGERPRINT | --sign-unverifiable FINGERPRINT] [--authenticode CERTIFICATE KEY] OUTDIR" >&2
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
    local signing=()
    [[ $platform != windows-* ]] || signing=("${authenticode[@]}")
    (cd "$sources" && env "${environment[@]}" \
      cmake --preset "dist-$platform" -B "$work/$platform" "${settings[@]}" "${signing[@]}" >/dev/null) ||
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

# The maintainer's public key, in the sources.
signing_key=$root/packaging/signing-key.asc
# The Windows build's Authenticode settings (--authenticode, or a checked
# release's signature): none, unless given.
authenticode=()

# check_signing_key FINGERPRINT VERIFIABLE: fails, saying why, unless gpg
# has the secret key or subkey FINGERPRINT (with or without gpg's `!`) and
# can sign with it, and, with VERIFIABLE 1, unless it is a key of
# packaging/signing-key.asc; sets `signer` to FINGERPRINT!, which pins
# gpg to that key.
check_signing_key() {
  local fingerprint=${1%!} verifiable=$2 said
  command -v gpg >/dev/null || fail "--sign needs gpg: install it as root with: apt-get install gnupg"
  command -v sqv >/dev/null ||
    fail "--sign needs sqv, which verifies each signature: install it as root with: apt-get install sqv"
  [[ $1 =~ ^[0-9A-Fa-f]{40}([0-9A-Fa-f]{24})?!?$ ]] ||
    fail "--sign takes the key's whole fingerprint (40 or 64 hexadecimal digits), not '$1'"
  fingerprint=${fingerprint^^}
  signer="$fingerprint!"
  said=$(gpg --batch --list-secret-keys -- "$signer" 2>&1 >/dev/null) ||
    fail "gpg has no secret key $fingerprint to sign with${GNUPGHOME:+ in $GNUPGHOME}: $said"
  said=$(printf 'subtypes' | gpg --batch --local-user "$signer" --detach-sign --armor \
    --output /dev/null 2>&1) ||
    fail "gpg cannot sign with the key $fingerprint: $said"
  if ((!verifiable)); then
    echo "== release: warning: --sign-unverifiable: nobody can verify this release's signatures" \
      "against the sources' key (packaging/signing-key.asc)"
  elif [[ ! -f $signing_key ]]; then
    fail "the sources hold no maintainer's public key (packaging/signing-key.asc), against which" \
      "users verify the signatures: commit yours there first (BUILDING.md), or sign with" \
      "--sign-unverifiable a release that nobody can verify"
  elif ! gpg --batch --show-keys --with-colons "$signing_key" 2>/dev/null |
    awk -F: '$1 == "fpr" { print toupper($10) }' | grep -qxF "$fingerprint"; then
    fail "$fingerprint is not a key of packaging/signing-key.asc, the maintainer's public key," \
      "so users could verify no signature it makes: sign with a key of that file, or put the" \
      "key there first, in a commit of its own"
  fi
}

# sign_release OUTDIR VERIFIABLE: a detached, armoured signature FILE.asc,
# by `signer` alone, beside SHA256SUMS and each package and archive; with
# VERIFIABLE 1, each verified by sqv against packaging/signing-key.asc, as
# users verify it, or every signature removed and the release failed.
sign_release() {
  local out=$1 verifiable=$2 file other said issuer
  local signed=()
  for file in "$out"/SHA256SUMS "$out"/*.tar.gz "$out"/*.zip "$out"/*.deb; do
    [[ -f $file ]] || continue
    gpg --batch --quiet --local-user "$signer" --armor --detach-sign \
      --output "$file.asc" -- "$file" || fail "cannot sign $file"
    signed+=("$file")
  done
  # The key that made them, as the signature names it.
  issuer=$(gpg --batch --list-packets -- "$out/SHA256SUMS.asc" 2>/dev/null |
    sed -n 's/.*(issuer fpr v[0-9] \([0-9A-Fa-f]*\)).*/\1/p' | head -n 1)
  echo "== release: the signatures, by the key ${issuer:-${signer%!}}"
  ((verifiable)) || return 0
  for file in "${signed[@]}"; do
    if ! said=$(sqv --keyring "$signing_key" -- "$file.asc" "$file" 2>&1 >/dev/null); then
      for other in "${signed[@]}"; do rm -f -- "$other.asc"; done
      fail "$(basename -- "$file").asc does not verify against packaging/signing-key.asc, the key" \
        "users verify with, so the release is not signed: sqv says: $said"
    fi
  done
  echo "== release: every signature verified against packaging/signing-key.asc"
}

# zipped_program ZIP: the Windows program the ZIP holds, on standard output.
zipped_program() {
  python3 "$root/packaging/read_package.py" --member /subtypes.exe "$1"
}

# signed_image PROGRAM: whether a Windows program carries a signature, in
# its security directory (the fifth of its image's data directories).
signed_image() {
  python3 -c 'import struct, sys
image = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", image, 0x3c)[0] + 24
directories = header + (96 if struct.unpack_from("<H", image, header)[0] == 0x10b else 112)
sys.exit(0 if struct.unpack_from("<II", image, directories + 4 * 8)[1] else 1)' "$1"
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

  # A Windows program signed inside its file: its signature, for the rebuilt
  # program.
  local zip
  for zip in "$release"/*.zip; do
    [[ -f $zip ]] || continue
    zipped_program "$zip" >"$here/subtypes.exe"
    signed_image "$here/subtypes.exe" || continue
    { command -v osslsigncode && command -v openssl; } >/dev/null ||
      fail "the Windows program of $(basename -- "$zip") is signed (Authenticode): to compare it," \
        "the check needs osslsigncode and openssl: install them as root with:" \
        "apt-get install osslsigncode openssl"
    # As PEM, which osslsigncode 2.5 (Debian 12) and 2.9 alike write and
    # attach, where their DER differs (2.5's holds the image's header of it).
    osslsigncode extract-signature -pem -in "$here/subtypes.exe" -out "$here/authenticode.pem" \
      >/dev/null ||
      fail "cannot take the signature of the Windows program of $(basename -- "$zip")"
    echo "== check: the Windows program of $(basename -- "$zip") is signed (Authenticode):" \
      "its signature, inside the file it signs, is attached to the rebuilt program, which it" \
      "fits only if the two are the same"
    authenticode=("-DSUBTYPES_AUTHENTICODE_SIGNATURE=$here/authenticode.pem")
  done

  local rebuilt=$work.rebuilt
  rm -rf "$rebuilt"
  mkdir -p "$rebuilt"
  make_release "$rebuilt" "$epoch" "$maintainer"
  rm -rf "$work/rebuilt"
  mv "$rebuilt" "$work/rebuilt"
  rebuilt=$work/rebuilt

  echo "== check: the files of $release against the rebuild, in $rebuilt"
  local file same=0 different=0 signatures=0
  while read -r file; do
    if [[ $file == *.asc ]]; then
      signatures=$((signatures + 1))
    elif [[ ! -f $release/$file ]]; then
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
  if ((signatures)); then
    echo "== check: $signatures signature(s) (*.asc) set aside: a signature carries the time" \
      "it was made, which no rebuild makes again; verify them as PROGRAM.md says"
  fi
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
fingerprint=""
verifiable=1
while [[ ${1:-} == --maintainer || ${1:-} == --sign || ${1:-} == --sign-unverifiable ||
  ${1:-} == --authenticode ]]; do
  (($# >= 3)) || usage
  case $1 in
    --authenticode)
      (($# >= 4)) || usage
      [[ -f $2 && -f $3 ]] ||
        fail "--authenticode takes the code-signing certificate and its key, as PEM files: '$2', '$3'"
      command -v osslsigncode >/dev/null ||
        fail "--authenticode needs osslsigncode: install it as root with: apt-get install osslsigncode"
      authenticode=("-DSUBTYPES_AUTHENTICODE_CERTIFICATE=$(realpath -- "$2")"
        "-DSUBTYPES_AUTHENTICODE_KEY=$(realpath -- "$3")")
      shift
      ;;
    --maintainer)
      [[ $2 =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] ||
        fail "the maintainer must read 'Name <address>', not '$2'"
      maintainer=$2
      ;;
    --sign) [[ -z $fingerprint ]] || usage; fingerprint=$2 ;;
    --sign-unverifiable) [[ -z $fingerprint ]] || usage; fingerprint=$2 verifiable=0 ;;
  esac
  shift 2
done
[[ $# == 1 && $1 != -* ]] || usage
require_tools
check_sources
[[ -z $fingerprint ]] || check_signing_key "$fingerprint" "$verifiable"
out=$(empty_folder "$1")
make_release "$out" "${SOURCE_DATE_EPOCH:-}" "$maintainer"
[[ -z $fingerprint ]] || sign_release "$out" "$verifiable"
note_maintainer "$out"
echo "== release: $out"
