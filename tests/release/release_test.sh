#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# tests/release/release_test.sh
#
# The release, as its maker and as a user who follows the documents: every
# shell block of README.md, PROGRAM.md, BUILDING.md and HACKING.md runs as it stands in
# the file, read from it now (tests/documents/blocks.sh), in the situation
# its text sets up, and what the text says follows is checked:
#   1. BUILDING.md's next release, in a scratch clone of these sources (or,
#      outside a git checkout, a new repository of their files), by a
#      maintainer whose git names them: the version of its changelog
#      example set in CMakeLists.txt, that entry put on top of the
#      changelog, its commit command, then its release command, under a
#      restrictive umask (077), a time zone 10 hours behind UTC, the C
#      locale, a clock 400 days ahead and a time stamp of its own
#      (SOURCE_DATE_EPOCH): every file is in SHA256SUMS, the build record
#      holds that version, the entry's maintainer and the time stamp, the
#      packages' changelog is the clone's, every earlier entry as it was,
#      and the source archive has one top folder, the modes of a checkout
#      and exactly the files that scripts/sources.sh lists, here and in the
#      unpacked archive (after step 3); the bill of materials is valid by
#      CycloneDX's own schema and by its library's strict validator
#      (cyclonedx/validate.js), and names every file of the release and every
#      program in it, with their checksums and licences, its tool, author
#      and package URL and a dependency graph of what holds what; each
#      package's copyright file, read strictly by python3-debian, gives each
#      of its files one stanza, with the licence the bill of materials gives
#      it (check_bom.py);
#      The release is signed, as BUILDING.md says, with a key of the test's
#      own (ed25519, no passphrase, a new GNUPGHOME, removed with the test,
#      gpg keeping the real clock), whose public part BUILDING.md's block
#      commits into the sources first: a signature beside SHA256SUMS and
#      each .tar.gz, .zip and .deb, and no other, each the maintainer's, of
#      its own file alone; the release names the key that signed and says
#      that every signature verified against the sources' key;
#   2. PROGRAM.md's two checks of a download, by sqv and by gpgv (its
#      status lines read), each the signature of SHA256SUMS and then the
#      checksums, with the key kept as it says, in a folder that holds
#      SHA256SUMS and only some of the files: each reports those OK and
#      nothing else, and ends with status 0, with the key's file in Windows
#      line ends too; each fails, passing no file, for a byte changed in
#      SHA256SUMS, another key, the key revoked, a key expired before it
#      signed, and no signature; and fails for a byte changed in a package,
#      whose own signature then fails too; BUILDING.md's watch file, given to uscan
#      in a packager's tree with the key as debian/upstream/signing-key.asc,
#      against the release served on loopback (and stopped after), takes
#      the source archive with a good signature, and refuses it with a byte
#      changed; README.md's FetchContent block, in a user's project, with
#      that address and the archive's checksum from SHA256SUMS, configures,
#      builds and runs, and stops at a byte changed in the archive;
#   3. PROGRAM.md's rebuild, with the release copied to ~/release in a fresh
#      home, under umask 022, a time zone 14 hours ahead, another locale,
#      the real clock and no SOURCE_DATE_EPOCH, where there is no git
#      checkout: every file but the signatures, which the check must say it
#      sets aside, must come out byte for byte the same, unsigned, and the
#      check must say so and end with status 0;
#   4. PROGRAM.md's install of the .tar.gz into a fresh home (Debian's
#      /etc/skel, no ~/.local), then, in the shell it leaves, its
#      transcript, run by cram; that home's next login finds the program
#      too; its uninstall, with other programs' files in ~/.local, which
#      removes every file of the archive and nothing else; its Windows
#      transcript under Wine's cmd in the unpacked ZIP; its apt install and
#      remove of the .deb, as root, in a throwaway copy of this machine's
#      root (an overlay in a mount namespace of its own), or, in a fresh
#      Debian root made for the tests (SUBTYPES_FRESH_ROOT=1, which
#      scripts/debian-root.sh sets), in that root itself;
#   5. BUILDING.md's build and install, and its package command for every
#      preset=... it offers, in the unpacked source archive, which must be
#      every package preset that CMakePresets.json defines but a release's
#      own (dist-*), the block's own preset= replaced by each; every preset
#      that HACKING.md's list of commands names is one CMakePresets.json
#      defines, of the kind the command takes;
#   6. against a release whose build record names another version of a
#      package, from sources with one change to PROGRAM.md, the check must
#      name that package before it rebuilds, name exactly the files that
#      differ (all but the development packages, which hold no PROGRAM.md),
#      and fail;
#   6b. a release with --authenticode, by a certificate of a certificate
#      authority made for the test: its ZIP's program verifies by
#      osslsigncode against that authority and not another, is, its
#      signature removed, the unsigned release's program, runs under Wine
#      as PROGRAM.md's transcript says, and differs from the unsigned
#      release only in the ZIP and the two lists that name it; its --check,
#      from the source archive, attaches the signature to the rebuilt
#      program and finds every file the same, and fails for a release whose
#      signed program was changed;
#   7. bad input changes nothing: a folder that is not empty, a key gpg
#      does not have or that is not in the sources' packaging/signing-key.asc
#      (before anything is built), and sources with a change not committed,
#      are refused with a message that says why; sources with no key are
#      refused but for --sign-unverifiable, which warns; a key revoked in
#      the sources' file fails the release, leaving no signature; with a
#      newer signing subkey, the key named signs, and the subkey signs only
#      once the file holds it, each named in the log;
#   8. every shell block of the three documents was run, or is marked, with
#      the reason, in tests/documents/not_run, and every block is of a kind
#      the documents' reader knows. README.md's first block is the one that
#      scripts/test.sh --every-debian runs, as it stands, in a fresh root of
#      each Debian release, and names to this test
#      (SUBTYPES_DOCUMENT_BLOCK=README.md:LINE) when it is part of that.
# A block that needs root (apt) is skipped alone, and named, when another
# user runs the test. A failing block is named and the test goes on; a
# command that fails outside a check ends it, naming where, with its
# summary.
# Needs what a release needs, gpg, sqv, uscan, faketime, cram, Wine (or
# leaves the ZIP unrun, saying so), git, Debian's
# python3-jsonschema and python3-debian, and the validator and schemas of
# the bill of materials that scripts/install-dependencies.sh installs.
set -euo pipefail
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)

# shellcheck source=../../scripts/releases.sh
source "$sources/scripts/releases.sh"
# shellcheck source=../../scripts/packages.sh
source "$sources/scripts/packages.sh"
# shellcheck source=../shared/harness.sh
source "$sources/tests/shared/harness.sh"
# shellcheck source=../documents/blocks.sh
source "$sources/tests/documents/blocks.sh"

# A command that fails outside a check ends the test where it stands, which
# is named, with the summary of what failed before.
stopped_at="?"
trap 'stopped_at=$LINENO' ERR
trap 'status=$?
  for home in "$work"/*/.gnupg; do
    [[ ! -d $home ]] || GNUPGHOME=$home gpgconf --kill all 2>/dev/null || true
  done
  rm -rf "$work"
  if ((status != 0)) && ! ${finished:-false}; then
    fail "the test stopped at line $stopped_at, where a command ended with status $status"
    finish "the release test"
  fi' EXIT

# fresh_home NAME: a new user's home, as Debian makes one from /etc/skel.
fresh_home() {
  mkdir "$work/$1"
  cp -rT /etc/skel "$work/$1"
  echo "$work/$1"
}

# run_block FOLDER [VARIABLE=value...]: runs `block` in FOLDER, in a shell
# that stops at its first failing command, with the environment's
# variables and those given; a failure, naming the block, if it fails.
run_block() {
  local folder=$1
  shift
  (cd "$folder" && env "$@" bash -eo pipefail -c "$block") || fail "$block_name ended with status $?"
}

# logged_block FOLDER [VARIABLE=value...]: the same, with what it prints in
# `log` and its status in `status`.
logged_block() {
  local folder=$1
  shift
  status=0
  log=$(cd "$folder" && env "$@" bash -eo pipefail -c "$block" 2>&1) || status=$?
}

echo "== the next release, made as BUILDING.md says, in a scratch clone"
next=$work/next
if [[ -d $sources/.git ]]; then
  git clone --quiet --no-hardlinks "$sources" "$next"
else
  mkdir "$next"
  (cd "$sources" && scripts/sources.sh | tar -cf - --verbatim-files-from -T -) | tar -xf - -C "$next"
  git -C "$next" init --quiet
  git -C "$next" add --all
  git -C "$next" -c user.name=subtypes -c user.email=subtypes@subtypes.invalid \
    commit --quiet --message "The sources"
fi
block BUILDING.md 'subtypes (' # the changelog entry, in the form given
entry=$block
example=$(sed -n '1s/^subtypes (\([^)]*\)).*/\1/p' <<<"$entry")
maintainer=$(sed -n 's/^ -- \(.* <[^>]*>\)  .*/\1/p' <<<"$entry")
current=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' "$next/CMakeLists.txt")
[[ -n $example && -n $maintainer ]] || fail "$block_name: no version and maintainer in its entry"
# Whatever version BUILDING.md's example shows, the next release made here is
# the project's next minor version, which its blocks are run with: the
# example never has to follow the project's version.
IFS=. read -r major minor _ <<<"$current"
version=$major.$((minor + 1)).0
echo "   (BUILDING.md's example, $example, made as the version after $current: $version)"
entry=${entry/"subtypes ($example)"/"subtypes ($version)"}
maker=$(fresh_home maker)
git config --file "$maker/.gitconfig" user.name "${maintainer% <*}"
address=${maintainer##*<}
git config --file "$maker/.gitconfig" user.email "${address%>}"
# Steps 2 and 3, as the maintainer's editor makes them.
sed -i "s/^  VERSION $current\$/  VERSION $version/" "$next/CMakeLists.txt"
{
  printf '%s\n' "$entry"
  cat "$next/packaging/changelog.in"
} >"$work/changelog" && mv "$work/changelog" "$next/packaging/changelog.in"
block BUILDING.md 'git commit --all'
block=${block//"$example"/"$version"}
run_block "$next" HOME="$maker"
# The maintainer's OpenPGP key, made for this test alone (ed25519, without a
# passphrase) in the maker's new ~/.gnupg, which the release command's gpg
# reads; its public part is what users verify against. Another key, which
# must verify nothing.
new_key() {
  mkdir -m 0700 "$1/.gnupg"
  GNUPGHOME=$1/.gnupg gpg --batch --quiet --passphrase '' --quick-generate-key "$2" ed25519 sign never
  GNUPGHOME=$1/.gnupg gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }'
}
fingerprint=$(new_key "$maker" "$maintainer")
GNUPGHOME=$maker/.gnupg gpg --batch --armor --export "$fingerprint" >"$work/signing-key.asc"
stranger=$(fresh_home stranger)
other_fingerprint=$(new_key "$stranger" "Someone Else <else@subtypes.invalid>")
GNUPGHOME=$stranger/.gnupg gpg --batch --armor --export "$other_fingerprint" >"$work/other-key.asc"
# The maintainer's public key, committed into the sources as BUILDING.md
# says, before the release.
block BUILDING.md 'git add packaging/signing-key.asc'
run_block "$next" HOME="$maker"
cmp -s "$next/packaging/signing-key.asc" "$work/signing-key.asc" ||
  fail "$block_name: packaging/signing-key.asc is not the maintainer's public key"
block BUILDING.md 'scripts/release.sh --sign'
block=${block//"$example"/"$version"}
echo "   (under umask 077, TZ=XXX+10, LC_ALL=C, the clock 400 days ahead but for gpg's)"
epoch=1790000000
# NO_FAKE_STAT: the clock moves, but not the times of the files the build
# reads, which Ninja compares with those of what it made. gpg keeps the
# real clock, as a maintainer's would: a signature from the future is
# refused by every verifier.
status=0
log=$(cd "$next" && umask 077 && HOME=$maker TZ=XXX+10 LC_ALL=C LANG=C SOURCE_DATE_EPOCH=$epoch \
  NO_FAKE_STAT=1 FAKETIME_SKIP_CMDS=gpg,gpg-agent,keyboxd faketime -f +400d \
  bash -eo pipefail -c "$block" 2>&1) || status=$?
echo "$log"
((status == 0)) || fail "$block_name ended with status $status"
expect_in "$log" "^== release: the signatures, by the key $fingerprint\$" "$block_name"
expect_in "$log" "^== release: every signature verified against packaging/signing-key\.asc\$" "$block_name"
release=$maker/releases/$version
if [[ ! -d $release ]]; then
  fail "$block_name made no folder $release: $(ls "$maker/releases" 2>&1)"
  finish "the release test"
fi

# The program's packages this test runs, by the names their builds give them
# (packaging/packages): the x86-64 Linux ones, which run here, and the ZIP.
program_package() {
  awk -v kind="$2" '$1 == "program" && $2 == kind { print $3 }' \
    "$next/build/distribution/$1/packaging/packages"
}
deb=$(program_package native deb)
tgz=$(program_package native tgz)
zip=$(program_package windows-x86 zip)
[[ -n $deb && -n $tgz && -n $zip ]] || fail "the release's builds name no .deb, .tar.gz or ZIP of the program"

record=$(cat "$release/subtypes-$version.buildinfo")
expect_in "$record" "^Version: ${version//./\\.}\$" "the build record"
expect_in "$record" "^Maintainer: $maintainer\$" "the build record"
expect_in "$record" "^Source-Date-Epoch: $epoch\$" "the build record"
expect_in "$record" "^ libc6-dev \(= .+\),?\$" "the build record"
# The packages carry the changelog as the clone holds it: the new entry,
# and every earlier one exactly as it was released.
shipped=$(dpkg-deb --fsys-tarfile "$release/$deb" |
  tar -xO ./usr/share/doc/subtypes/changelog.gz | gzip -dc)
diff -u --label "the clone's changelog" --label "the package's" \
  "$next/packaging/changelog.in" <(echo "$shipped") || fail "the package's changelog is not the clone's"
# Its PROGRAM.md names the maintainer's key by its fingerprint, read from the
# sources' key file by the build.
shipped=$(dpkg-deb --fsys-tarfile "$release/$deb" |
  tar -xO ./usr/share/doc/subtypes/PROGRAM.md.gz | gzip -dc)
expect_in "$shipped" "^The key's fingerprint: \`$fingerprint\`\.\$" "the package's PROGRAM.md"
listed=$(awk '{ print $2 }' "$release/SHA256SUMS")
held=$(cd "$release" && find . -type f ! -name SHA256SUMS ! -name '*.asc' -printf '%P\n' |
  LC_ALL=C sort)
[[ $listed == "$held" ]] || fail "SHA256SUMS lists"$'\n'"$listed"$'\n'"not"$'\n'"$held"
# A signature beside SHA256SUMS and beside each .tar.gz, .zip and .deb, and
# no other; each the maintainer's, of its own file, and of no other.
signed=$(cd "$release" && { echo SHA256SUMS; find . -maxdepth 1 -type f \
  \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.deb' \) -printf '%P\n'; } | LC_ALL=C sort)
signatures=$(cd "$release" && find . -maxdepth 1 -name '*.asc' -printf '%P\n' | sed 's/\.asc$//' |
  LC_ALL=C sort)
[[ $signed == "$signatures" ]] ||
  fail "the signatures are of"$'\n'"$signatures"$'\n'"not of"$'\n'"$signed"
while read -r file; do
  sqv --keyring "$work/signing-key.asc" "$release/$file.asc" "$release/$file" >/dev/null ||
    fail "$file.asc is no good signature of $file by the maintainer's key"
  ! sqv --keyring "$work/signing-key.asc" "$release/$file.asc" "$release/SHA256SUMS.asc" \
    >/dev/null 2>&1 || fail "$file.asc verifies another file"
done <<<"$signed"
# Every package that each platform's build says it makes, and the
# release's own files.
mapfile -t packages < <(awk '{ print $3 }' "$next"/build/distribution/*/packaging/packages |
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
listed=$("$next/scripts/sources.sh")
[[ $archived == "$listed" ]] ||
  fail "the source archive does not hold exactly the files scripts/sources.sh lists here:"$'\n'"$(
    diff <(echo "$archived") <(echo "$listed"))"
(cd "$release" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS is wrong"
# The source archive's modes are those of a checkout, whatever the umask:
# folders 0755, files 0644, and the scripts 0755.
modes=$(python3 "$sources/packaging/read_package.py" "$release/subtypes-$version.tar.gz" |
  python3 -c 'import json, sys
for entry in json.load(sys.stdin)["entries"]:
    print(entry["type"], oct(entry["mode"]), entry["path"])')
odd=$(grep -vE '^(folder 0o755|file 0o644|file 0o755) ' <<<"$modes" || true)
[[ -z $odd ]] || fail "the source archive has entries of other modes:"$'\n'"$odd"
expect_in "$modes" "^file 0o755 subtypes-$version/scripts/release\.sh\$" "the source archive"

echo "== the bill of materials, against CycloneDX's schema, the release and its notices"
# Debian's own Python, its jsonschema and python3-debian, whatever else PATH
# names.
PYTHONPATH=$sources/packaging /usr/bin/python3 "$sources/tests/release/check_bom.py" \
  "$sources/$bom_schemas" "$release" ||
  fail "the bill of materials is not valid, or not the release's"
NODE_PATH=$sources/$bom_validator/node_modules node "$sources/tests/release/cyclonedx/validate.js" \
  "$release/subtypes-$version.cdx.json" ||
  fail "the bill of materials is not valid by CycloneDX's own strict validator"

echo "== a download of some of the files, checked"
downloads=$work/downloads
mkdir "$downloads"
chosen=(SHA256SUMS "$deb" "$tgz")
for file in "${chosen[@]}"; do
  cp "$release/$file" "$release/$file.asc" "$downloads/"
done
# The key as PROGRAM.md says to keep it; then each of its two commands,
# which check SHA256SUMS's signature and then the files by their checksums,
# in a folder that holds some of the files: each of those OK, and nothing
# else.
cp "$work/signing-key.asc" "$downloads/signing-key.asc"
verifiers=('sqv --keyring' 'gpgv --status-fd')
expected=$(printf '%s: OK\n' "${chosen[@]:1}" | LC_ALL=C sort)
for verifier in "${verifiers[@]}"; do
  block PROGRAM.md "$verifier"
  logged_block "$downloads"
  ((status == 0)) || fail "$block_name ended with status $status:"$'\n'"$log"
  checked=$(grep ': OK$' <<<"$log" | LC_ALL=C sort || true)
  [[ $checked == "$expected" ]] || fail "$block_name checked"$'\n'"$checked"$'\n'"not"$'\n'"$expected"
done
# changed [FILE]: a copy of the download in $work/changed, with a byte of
# FILE changed.
changed() {
  rm -rf "$work/changed"
  cp -r "$downloads" "$work/changed"
  (($#)) || return 0
  python3 -c 'import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 2] ^= 1
open(path, "wb").write(data)' "$work/changed/$1"
}
# Keys that a careful verifier refuses: the maintainer's, revoked (the
# revocation gpg made with the key, added to the file); and another's that
# had expired when it signed SHA256SUMS (made ten days ago, never to expire,
# then set, five days ago, to expire a day later, after it signed: gpg takes
# a time of its own for each, and the newest self-signature is the key's).
revoker=$work/revoker
mkdir -m 0700 "$revoker"
GNUPGHOME=$revoker gpg --batch --quiet --import "$work/signing-key.asc"
sed 's/^:-----BEGIN/-----BEGIN/' "$maker/.gnupg/openpgp-revocs.d/$fingerprint.rev" |
  GNUPGHOME=$revoker gpg --batch --quiet --import
GNUPGHOME=$revoker gpg --batch --armor --export "$fingerprint" >"$work/revoked-key.asc"
expirer=$work/expirer
mkdir -m 0700 "$expirer"
now=$(date +%s)
GNUPGHOME=$expirer gpg --batch --quiet --passphrase '' --faked-system-time "$((now - 864000))!" \
  --quick-generate-key "Expired <expired@subtypes.invalid>" ed25519 sign never 2>/dev/null
expired=$(GNUPGHOME=$expirer gpg --batch --with-colons --list-secret-keys |
  awk -F: '$1 == "fpr" { print $10; exit }')
GNUPGHOME=$expirer gpg --batch --quiet --local-user "$expired!" --armor --detach-sign \
  --output "$work/expired.asc" "$downloads/SHA256SUMS"
GNUPGHOME=$expirer gpg --batch --quiet --passphrase '' --pinentry-mode loopback \
  --faked-system-time "$((now - 432000))!" --quick-set-expire "$expired" 1d 2>/dev/null
GNUPGHOME=$expirer gpg --batch --armor --export "$expired" >"$work/expired-key.asc"
# Each command fails for a byte changed in SHA256SUMS, another key, the key
# revoked, a key expired before it signed, and no signature, passing no
# file; and for a byte changed in a package, whose own signature then
# fails too. A key file with Windows line ends is the same key.
for verifier in "${verifiers[@]}"; do
  block PROGRAM.md "$verifier"
  for case in changed-sums other-key revoked-key expired-key no-signature changed-package; do
    changed
    case $case in
      changed-sums) changed SHA256SUMS ;;
      other-key) cp "$work/other-key.asc" "$work/changed/signing-key.asc" ;;
      revoked-key) cp "$work/revoked-key.asc" "$work/changed/signing-key.asc" ;;
      expired-key)
        cp "$work/expired-key.asc" "$work/changed/signing-key.asc"
        cp "$work/expired.asc" "$work/changed/SHA256SUMS.asc"
        ;;
      no-signature) rm "$work/changed/SHA256SUMS.asc" ;;
      changed-package) changed "$deb" ;;
    esac
    logged_block "$work/changed"
    ((status != 0)) || fail "$block_name passed the download with $case:"$'\n'"$log"
    [[ $case == changed-package ]] || ! grep -q ': OK$' <<<"$log" ||
      fail "$block_name, with $case, passed files:"$'\n'"$log"
  done
  changed && sed -i 's/$/\r/' "$work/changed/signing-key.asc"
  logged_block "$work/changed"
  ((status == 0)) || fail "$block_name refused the key with Windows line ends:"$'\n'"$log"
done
changed "$deb"
! sqv --keyring "$downloads/signing-key.asc" "$work/changed/$deb.asc" "$work/changed/$deb" \
  >/dev/null 2>&1 || fail "the signature of $deb passed it with a byte changed"

echo "== a packager's uscan, with BUILDING.md's watch file, against the release on loopback"
# The release folder served on this machine's loopback alone, for the
# duration of the check; the watch file as BUILDING.md gives it, with that
# address for the folder it publishes releases in.
serve() {
  python3 -c 'import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.log_message = lambda *arguments: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.timeout = 1
for _ in range(600):
    server.handle_request()' "$1" >"$work/port" &
  server=$!
  for _ in $(seq 50); do
    [[ ! -s $work/port ]] || break
    sleep 0.1
  done
  port=$(cat "$work/port")
}
uscan_check() {
  local served=$1 package=$work/packager/subtypes
  rm -rf "$work/packager"
  mkdir -p "$package/debian/upstream" "$work/packager/out"
  cp "$work/signing-key.asc" "$package/debian/upstream/signing-key.asc"
  printf '%s\n' "subtypes (1.0.0-1) unstable; urgency=medium" "" "  * Packaged." "" \
    " -- $maintainer  Mon, 21 Dec 2026 12:00:00 +0000" >"$package/debian/changelog"
  serve "$served"
  printf '%s' "${block//https:\/\/example.org\/subtypes\/releases\//http://127.0.0.1:$port/}" \
    >"$package/debian/watch"
  status=0
  log=$(cd "$package" && HOME=$(fresh_home "packager-$2") uscan --no-conf --verbose \
    --destdir ../out 2>&1) || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
block BUILDING.md 'pgpsigurlmangle'
[[ $block == *https://example.org/subtypes/releases/* ]] ||
  fail "$block_name: its watch file names no https://example.org/subtypes/releases/"
uscan_check "$release" good
((status == 0)) || fail "$block_name: uscan ended with status $status:"$'\n'"$log"
expect_in "$log" "Good signature" "$block_name, uscan"
[[ -f $work/packager/out/subtypes-$version.tar.gz ]] ||
  fail "$block_name: uscan did not download subtypes-$version.tar.gz:"$'\n'"$log"
mkdir "$work/changed-release"
cp "$release"/subtypes-"$version".tar.gz* "$work/changed-release/"
changed_archive=$work/changed-release/subtypes-$version.tar.gz
printf 'x' >>"$changed_archive"
uscan_check "$work/changed-release" changed
((status != 0)) || fail "$block_name: uscan took a source archive with a byte changed"
expect_in "$log" "BAD signature" "$block_name, uscan of a changed archive"

echo "== README.md's FetchContent, against the release on loopback"
# A project of a user's, with README.md's block as it stands but for the
# address and the checksum it asks the reader to put in: those of the
# release served on loopback. It configures, builds and runs; with a byte
# of the archive changed, its configuration stops.
fetch_check() {
  local served=$1 project=$work/fetch-$2
  mkdir -p "$project"
  serve "$served"
  local checksum
  checksum=$(awk -v file="subtypes-$version.tar.gz" '$2 == file { print $1 }' "$release/SHA256SUMS")
  { printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "project(levels LANGUAGES CXX)" \
      "add_executable(yourprogram levels.cpp)"
    sed -e "s|https://example.org/subtypes/releases/subtypes-[0-9.]*\.tar\.gz|http://127.0.0.1:$port/subtypes-$version.tar.gz|" \
      -e "s|SHA256=[0-9a-f]\{64\}|SHA256=$checksum|" <<<"$block"
  } >"$project/CMakeLists.txt"
  printf '%s\n' '#include <subtypes/subtype.hpp>' '' \
    'int main() {' '  subtypes::subtype<0, 100> level = 50;' '  level = 75;' \
    '  return level == 75 ? 0 : 1;' '}' >"$project/levels.cpp"
  status=0
  log=$(cmake -S "$project" -B "$project/build" -G Ninja 2>&1 && cmake --build "$project/build" 2>&1 &&
    "$project/build/yourprogram" 2>&1) || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
block README.md 'FetchContent_Declare(subtypes'
[[ $block == *https://example.org/subtypes/releases/subtypes-*.tar.gz* && $block =~ SHA256=[0-9a-f]{64} ]] ||
  fail "$block_name: no https://example.org/subtypes/releases/subtypes-<version>.tar.gz and SHA256= to fill in"
fetch_check "$release" good
((status == 0)) || fail "$block_name: the project that fetches the release ended with status $status:"$'\n'"$log"
fetch_check "$work/changed-release" changed
((status != 0)) || fail "$block_name: the project took a source archive with a byte changed"
expect_in "$log" "HASH mismatch|does not match expected value" "$block_name, with an archive changed"

user=$(fresh_home user)
cp -r "$release" "$user/release"
block PROGRAM.md 'scripts/release.sh --check ~/release'
echo "   (under umask 022, TZ=XXX-14, LC_ALL=C.UTF-8, no SOURCE_DATE_EPOCH)"
status=0
log=$(cd "$user" && umask 022 && env -u SOURCE_DATE_EPOCH HOME="$user" TZ=XXX-14 LC_ALL=C.UTF-8 \
  LANG=C.UTF-8 bash -eo pipefail -c "$block" 2>&1) || status=$?
echo "$log"
((status == 0)) || fail "$block_name: the check of an identical rebuild ended with status $status"
expect_in "$log" "^== check: every Debian package here is the one the build record names" "$block_name"
count=$(($(wc -l <"$release/SHA256SUMS") + 1))
expect_in "$log" "^== check: all $count files are the same\$" "$block_name"
expect_in "$log" "^== check: $(wc -l <<<"$signed") signature\(s\) \(\*\.asc\) set aside" "$block_name"
unpacked=$user/subtypes-$version
if [[ -d $unpacked && ! -e $unpacked/.git ]]; then
  # The unpacked archive, its build trees made, lists the same sources.
  [[ $("$unpacked/scripts/sources.sh") == "$archived" ]] ||
    fail "scripts/sources.sh in the unpacked source archive does not list what the archive holds"
else
  fail "$block_name: no $unpacked without .git, in which BUILDING.md's commands run below"
fi

echo "== the .tar.gz, installed into a fresh home, run and uninstalled"
home=$(fresh_home installer)
archive=$release/$tgz
# The PATH of that user's login shell, which the commands are typed in.
login_path() {
  # shellcheck disable=SC2016 # the login shell's PATH, not this one's
  (cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin bash -l -c 'printf %s "$PATH"')
}
block PROGRAM.md 'tar -xzf subtypes-*-linux-x86_64.tar.gz -C ~/.local'
# What PATH the block leaves its shell with, for the transcript next.
left_path=$(cd "$release" && HOME=$home PATH=$(login_path) \
  bash -eo pipefail -c "$block"$'\n''printf %s "$PATH"') || fail "$block_name ended with status $?"
listed=$(tar -tzf "$archive" | sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p' | LC_ALL=C sort)
installed=$(cd "$home/.local" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort)
[[ -n $listed && $installed == "$listed" ]] ||
  fail "$block_name installed"$'\n'"$installed"$'\n'"not what the archive holds:"$'\n'"$listed"
block PROGRAM.md '$ subtypes; echo $?'
echo "   (in the shell that the install left)"
(cd "$home" && HOME=$home PATH=$left_path run_transcript)
# Debian's ~/.profile names ~/.local/bin at the next login, as PROGRAM.md
# says, now that it exists.
[[ :$(login_path): == *":$home/.local/bin:"* ]] ||
  fail "the next login's PATH does not name $home/.local/bin: $(login_path)"
# Other programs' files under the same prefix, which the uninstall must
# leave.
others=(bin/other-tool share/doc/other-tool/README share/man/man1/other-tool.1)
for file in "${others[@]}"; do
  mkdir -p "$(dirname "$home/.local/$file")"
  echo "another program's" >"$home/.local/$file"
done
block PROGRAM.md 'tar -tzf subtypes-*-linux-x86_64.tar.gz'
run_block "$release" HOME="$home"
left=$(cd "$home/.local" && find . -type f -printf '%P\n' | LC_ALL=C sort)
expected=$(printf '%s\n' "${others[@]}" | LC_ALL=C sort)
[[ $left == "$expected" ]] ||
  fail "$block_name left"$'\n'"$left"$'\n'"not other programs' files alone:"$'\n'"$expected"

if ! command -v wine >/dev/null; then
  # Only where scripts/install-dependencies.sh found no Wine to install.
  echo "== the ZIP NOT run: there is no Wine here"
  skip_block PROGRAM.md '> subtypes.exe' "there is no Wine here to run the ZIP's program under"
else
  echo "== the ZIP, unpacked, run under Wine's cmd"
  mkdir "$work/windows"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$release/$zip" "$work/windows"
  wine_environment=$sources/build/windows-x86/wine/suite.environment
  if [[ ! -f $wine_environment ]]; then
    # No suite's prefix: one of this test's own, set up alike (cmake/Wine.cmake),
    # with the settings of every Wine run, cmake/wine.environment.
    mkdir -p "$work/wine/runtime"
    chmod 0700 "$work/wine/runtime"
    wine_environment=$work/wine/environment
    { printf '%s\n' "WINEPREFIX=$work/wine/prefix" WINEARCH=win32 "XDG_RUNTIME_DIR=$work/wine/runtime"
      cat "$sources/cmake/wine.environment"; } >"$wine_environment"
  fi
  block PROGRAM.md '> subtypes.exe'
  (cd "$work/windows/${zip%.zip}" && run_cmd_transcript "$wine_environment")
fi

# in_root ROOT RELEASE BLOCK DEB: as root, runs BLOCK in ROOT/root/release,
# which holds the release's .deb files, and names each file of the package
# DEB that is still there after it.
in_root() {
  local root=$1 release=$2 block=$3 deb=$4
  mkdir -p "$root/root/release"
  cp "$release"/*.deb "$root/root/release/"
  # Each question apt asks is answered yes, as the one who types the
  # commands would answer it.
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -eo pipefail -c "cd /root/release && $block" < <(yes)
  dpkg-deb --fsys-tarfile "$root/root/release/$deb" |
    tar -t | sed -n 's|^\./\(.*[^/]\)$|\1|p' | while read -r path; do
      [[ ! -e $root/$path ]] || echo "left behind: /$path"
    done
}
# Where the block cannot run, it is skipped, and named with the reason: as
# another user, and as root where this machine is no fresh root of the
# tests' own and cannot give a copy of itself a mount namespace (a chroot,
# or a container that denies it).
apt_denied=""
if ((EUID != 0)); then
  apt_denied="apt needs root"
elif [[ ${SUBTYPES_FRESH_ROOT:-} != 1 ]] &&
  ! namespace_error=$(unshare --mount --propagation private true 2>&1); then
  apt_denied="apt would change this machine, and a throwaway copy of its root needs a mount namespace of its own, which it denies (${namespace_error})"
fi
if [[ -z $apt_denied ]]; then
  block PROGRAM.md 'apt install ./subtypes_*_amd64.deb'
  status=0
  if [[ ${SUBTYPES_FRESH_ROOT:-} == 1 ]]; then
    echo "   (as root, in this fresh Debian root, made for the tests)"
    log=$(in_root / "$release" "$block" "$deb" 2>&1) || status=$?
  else
    # Not to change this machine: a copy of its root, an overlay that a
    # mount namespace of its own holds, and that goes with it.
    echo "   (as root, in a throwaway copy of this machine's root)"
    mkdir -p "$work/root"/{upper,work,merged}
    # shellcheck disable=SC2016 # the root's own script, with its own arguments
    log=$(unshare --mount --propagation private bash -eo pipefail -c "$(declare -f in_root)"'
      root=$1
      mount -t overlay overlay -o "lowerdir=/,upperdir=$root/upper,workdir=$root/work" "$root/merged"
      mount -t proc proc "$root/merged/proc"
      mount --rbind /dev "$root/merged/dev"
      in_root "$root/merged" "$2" "$3" "$4"
    ' bash "$work/root" "$release" "$block" "$deb" 2>&1) || status=$?
  fi
  ((status == 0)) || fail "$block_name ended with status $status:"$'\n'"$log"
  expect_in "$log" "^Setting up subtypes \($version\)" "$block_name"
  expect_in "$log" "^Removing subtypes \($version\)" "$block_name"
  ! grep -q "^left behind:" <<<"$log" || fail "$block_name left files behind:"$'\n'"$log"
else
  skip_block PROGRAM.md 'apt install ./subtypes_*_amd64.deb' "$apt_denied"
fi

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

echo "== HACKING.md's commands: every preset they name is defined"
block HACKING.md 'the packages alone: needs a built tree'
declare -A kinds=([cmake --workflow]=workflow [cmake --build]=build [cmake]=configure [ctest]=test
  [cpack]=package)
while IFS='|' read -r command name; do
  kind=${kinds[$command]}
  defined=$(cd "$sources" && case $kind in
    test) ctest --list-presets ;;
    package) cpack --list-presets ;;
    *) cmake --list-presets="$kind" ;;
  esac)
  grep -qF "  \"$name\"" <<<"$defined" ||
    fail "$block_name names the $kind preset $name, which CMakePresets.json does not define"
done < <(grep -oE '(cmake --workflow|cmake --build|cmake|ctest|cpack) --preset [a-z0-9-]+' <<<"$block" |
  sed 's/ --preset /|/')

echo "== the Windows program signed (Authenticode), verified, run, and its release checked"
# A certificate authority and a code-signing certificate of its own, made
# for this test alone, and another authority, which must verify nothing.
authority=$work/authenticode
mkdir "$authority"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=subtypes test authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$authority/authority.key" -out "$authority/authority.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=subtypes test signer" \
  -keyout "$authority/signer.key" -out "$authority/signer.csr" 2>/dev/null
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" >"$authority/signer.ext"
openssl x509 -req -days 30 -in "$authority/signer.csr" -CA "$authority/authority.pem" \
  -CAkey "$authority/authority.key" -CAcreateserial -extfile "$authority/signer.ext" \
  -out "$authority/signer.pem" 2>/dev/null
cat "$authority/signer.pem" "$authority/authority.pem" >"$authority/chain.pem"
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=another authority" \
  -keyout "$authority/other.key" -out "$authority/other.pem" 2>/dev/null
status=0
log=$(cd "$next" && HOME=$maker SOURCE_DATE_EPOCH=$epoch scripts/release.sh --sign "$fingerprint" \
  --authenticode "$authority/chain.pem" "$authority/signer.key" "$work/authenticode-release" 2>&1) ||
  status=$?
((status == 0)) || fail "a release with --authenticode ended with status $status:"$'\n'"$log"
authenticated=$work/authenticode-release
# zipped_program ZIP: the program the ZIP holds, on standard output.
zipped_program() {
  python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    for name in archive.namelist():
        if name.endswith("/subtypes.exe"):
            sys.stdout.buffer.write(archive.read(name))' "$1"
}
zipped_program "$authenticated/$zip" >"$authority/signed.exe"
zipped_program "$release/$zip" >"$authority/unsigned.exe"
verified=$(osslsigncode verify -CAfile "$authority/authority.pem" -in "$authority/signed.exe" 2>&1) ||
  fail "the signed program does not verify against its certificate's authority:"$'\n'"$verified"
echo "$verified" | grep -E 'Subject:|Signature verification|Succeeded'
expect_in "$verified" "^Signature verification: ok" "osslsigncode verify"
! osslsigncode verify -CAfile "$authority/other.pem" -in "$authority/signed.exe" >/dev/null 2>&1 ||
  fail "the signed program verifies against another authority"
! osslsigncode verify -CAfile "$authority/authority.pem" -in "$authority/unsigned.exe" >/dev/null 2>&1 ||
  fail "the unsigned release's program verifies"
# The signature is all that differs: the program without it is the
# unsigned release's, and only the ZIP and the two lists that name it
# differ from that release (but for the OpenPGP signatures).
osslsigncode remove-signature -in "$authority/signed.exe" -out "$authority/removed.exe" >/dev/null
cmp -s "$authority/removed.exe" "$authority/unsigned.exe" ||
  fail "the signed program, its signature removed, is not the unsigned release's program"
differing=$(cd "$release" && find . -maxdepth 1 -type f ! -name '*.asc' -printf '%P\n' | LC_ALL=C sort |
  while read -r file; do cmp -s "$file" "$authenticated/$file" || echo "$file"; done)
[[ $differing == "$(printf '%s\n' SHA256SUMS "$zip" "subtypes-$version.cdx.json" | LC_ALL=C sort)" ]] ||
  fail "the signed release differs from the unsigned one in"$'\n'"$differing"
if [[ -n ${wine_environment:-} ]]; then
  mkdir "$work/windows-signed"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$authenticated/$zip" "$work/windows-signed"
  block PROGRAM.md '> subtypes.exe'
  (cd "$work/windows-signed/${zip%.zip}" && run_cmd_transcript "$wine_environment")
fi
# The check of the signed release, from its sources: the signature is
# attached to the rebuilt program, and every file is the same.
if [[ -d $unpacked ]]; then
  status=0
  log=$(cd "$unpacked" && scripts/release.sh --check "$authenticated" 2>&1) || status=$?
  ((status == 0)) || fail "the check of the signed release ended with status $status:"$'\n'"$log"
  grep -E 'Authenticode|^   (same|DIFFERS): .*\.zip$|file\(s\)' <<<"$log" || true
  expect_in "$log" "is signed \(Authenticode\)" "the check of the signed release"
  expect_in "$log" "^   same: ${zip//./\\.}\$" "the check of the signed release"
  # A signature that the rebuilt program does not fit: refused.
  cp -r "$authenticated" "$work/misfit"
  python3 -c 'import sys, zipfile
source, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w") as new:
    for item in old.infolist():
        data = old.read(item)
        if item.filename.endswith("/subtypes.exe"):
            data = bytearray(data)
            data[0x200] ^= 1
        new.writestr(item, bytes(data))' "$authenticated/$zip" "$work/misfit/$zip"
  (cd "$work/misfit" && awk '{ print $2 }' SHA256SUMS | xargs sha256sum --) >"$work/sums" &&
    mv "$work/sums" "$work/misfit/SHA256SUMS"
  status=0
  log=$(cd "$unpacked" && scripts/release.sh --check "$work/misfit" 2>&1) || status=$?
  ((status != 0)) || fail "the check of a release whose signed program was changed ended with status 0"
fi

if [[ -d $unpacked ]]; then
  echo "== checked against a release that another package version made, from changed sources"
  cp -r "$release" "$work/other"
  other_record=$work/other/subtypes-$version.buildinfo
  sed -i 's/^ gzip (= .*)\(,\?\)$/ gzip (= 0.0-other)\1/' "$other_record"
  (cd "$work/other" && awk '{ print $2 }' SHA256SUMS | xargs sha256sum --) >"$work/sums" &&
    mv "$work/sums" "$work/other/SHA256SUMS"
  echo "A change." >>"$unpacked/PROGRAM.md"
  status=0
  log=$(cd "$unpacked" && scripts/release.sh --check "$work/other" 2>&1) || status=$?
  echo "$log"
  ((status == 1)) || fail "the check of a different rebuild ended with status $status, not 1"
  before=$(sed -n '/^== release: native$/q; p' <<<"$log")
  expect_in "$before" "^   differs: gzip: the release's 0\.0-other, here .+" "before the rebuild"
  # Every package of the program carries PROGRAM.md, the record names gzip,
  # and SHA256SUMS lists them all: those differ, and only the development
  # packages, which hold no PROGRAM.md, are the same; the signatures are set
  # aside.
  for file in $(cd "$release" && ls -I '*.asc'); do
    verdict=DIFFERS
    [[ $file == libsubtypes-dev_* || $file == subtypes-dev-* ]] && verdict=same
    expect_in "$log" "^   $verdict: ${file//./\\.}\$" "the check"
  done
fi

echo "== bad input changes nothing"
before=$(cd "$release" && sha256sum -- *)
# A key that gpg does not have: refused before anything is made.
built=$(stat -c '%i %Y' "$next/build/distribution")
status=0
log=$(cd "$next" && HOME=$maker scripts/release.sh --sign "$other_fingerprint" "$work/unsigned" 2>&1) ||
  status=$?
((status != 0)) || fail "a release signed by a key the maintainer does not have ended with status 0"
expect_in "$log" "gpg has no secret key $other_fingerprint" "a release signed by a key gpg lacks"
[[ ! -e $work/unsigned && $(stat -c '%i %Y' "$next/build/distribution") == "$built" ]] ||
  fail "the release refused for its key made something"
# A key that is not the sources' own: refused, before the folder is.
mkdir -p "$next/packaging" && cp "$work/other-key.asc" "$next/packaging/signing-key.asc"
git -C "$next" add packaging/signing-key.asc
HOME=$maker git -C "$next" commit --quiet --message "Another's key"
status=0
log=$(cd "$next" && HOME=$maker scripts/release.sh --sign "$fingerprint" "$release" 2>&1) || status=$?
((status != 0)) || fail "a release into a folder that is not empty ended with status 0"
expect_in "$log" "$fingerprint is not a key of packaging/signing-key.asc" \
  "a release signed by a key that is not the sources' own"
git -C "$next" reset --quiet --hard HEAD~1

echo "== a release that users could not verify, refused; a subkey, pinned"
# signed_release NAME OPTION FINGERPRINT: the release command in the clone,
# as the maintainer, into $work/NAME, with `log` and `status`.
signed_release() {
  status=0
  log=$(cd "$next" && HOME=$maker scripts/release.sh "$2" "$3" "$work/$1" 2>&1) || status=$?
}
# Sources that hold no public key: refused before anything is made, but
# for the switch whose name says that nobody can verify the release.
git -C "$next" rm --quiet packaging/signing-key.asc
HOME=$maker git -C "$next" commit --quiet --message "No key"
signed_release nokey --sign "$fingerprint"
((status != 0)) || fail "a release signed with no key in the sources ended with status 0"
expect_in "$log" "the sources hold no maintainer's public key" "a release signed with no key in the sources"
[[ ! -e $work/nokey ]] || fail "the release refused for want of a key made $work/nokey"
signed_release unverifiable --sign-unverifiable "$fingerprint"
((status == 0)) || fail "--sign-unverifiable ended with status $status:"$'\n'"$log"
expect_in "$log" "warning: --sign-unverifiable: nobody can verify" "--sign-unverifiable"
[[ -f $work/unverifiable/SHA256SUMS.asc ]] || fail "--sign-unverifiable signed nothing"
git -C "$next" reset --quiet --hard HEAD~1
# The key revoked in the sources' file: gpg, which has no word of that,
# still signs; every signature then fails sqv there, and the release is
# refused, with no signature left.
cp "$work/revoked-key.asc" "$next/packaging/signing-key.asc"
HOME=$maker git -C "$next" commit --quiet --all --message "The key, revoked"
signed_release revoked --sign "$fingerprint"
((status != 0)) || fail "a release signed by a key revoked in the sources ended with status 0"
expect_in "$log" "SHA256SUMS\.asc does not verify against packaging/signing-key\.asc" \
  "a release signed by a key revoked in the sources"
[[ -z $(find "$work/revoked" -name '*.asc' 2>/dev/null) ]] || fail "the refused release left signatures"
git -C "$next" reset --quiet --hard HEAD~1
# A newer signing subkey, which the sources' file lacks: the key named
# signs, pinned, where gpg would take the newest; the subkey, named, is
# refused until the file holds it, and then signs, named in the log.
GNUPGHOME=$maker/.gnupg gpg --batch --quiet --passphrase '' --quick-add-key "$fingerprint" ed25519 sign never
subkey=$(GNUPGHOME=$maker/.gnupg gpg --batch --with-colons --list-secret-keys "$fingerprint" |
  awk -F: '$1 == "fpr" { print $10 }' | tail -n 1)
[[ -n $subkey && $subkey != "$fingerprint" ]] || fail "gpg made no subkey of $fingerprint"
signed_release primary --sign "$fingerprint"
((status == 0)) || fail "a release signed by the key, beside its newer subkey, ended with status $status:"$'\n'"$log"
expect_in "$log" "^== release: the signatures, by the key $fingerprint\$" \
  "a release signed by the key named, beside its newer subkey"
signed_release subkey --sign "$subkey"
((status != 0)) || fail "a release signed by a subkey that the sources' file lacks ended with status 0"
expect_in "$log" "$subkey is not a key of packaging/signing-key\.asc" "a subkey that the sources' file lacks"
GNUPGHOME=$maker/.gnupg gpg --batch --armor --export "$fingerprint" >"$next/packaging/signing-key.asc"
[[ $(python3 "$next/packaging/key_fingerprints.py" "$next/packaging/signing-key.asc") == \
  "$(printf '%s\n' "$fingerprint" "$subkey")" ]] ||
  fail "packaging/key_fingerprints.py does not read the key and its subkey as gpg does"
HOME=$maker git -C "$next" commit --quiet --all --message "The key, with its subkey"
signed_release subkey --sign "$subkey!"
((status == 0)) || fail "a release signed by a subkey of the sources' file ended with status $status:"$'\n'"$log"
expect_in "$log" "^== release: the signatures, by the key $subkey\$" "a release signed by a subkey"
sqv --keyring "$next/packaging/signing-key.asc" "$work/subkey/SHA256SUMS.asc" "$work/subkey/SHA256SUMS" \
  >/dev/null || fail "the subkey's signature does not verify against the sources' key"
git -C "$next" reset --quiet --hard HEAD~1
status=0
log=$(cd "$next" && scripts/release.sh "$release" 2>&1) || status=$?
((status != 0)) || fail "a release into a folder that is not empty ended with status 0"
expect_in "$log" "is not empty" "a folder that is not empty"
[[ $(cd "$release" && sha256sum -- *) == "$before" ]] || fail "the refused release changed $release"
rm -rf "$next/build"
echo "A change." >>"$next/README.md"
status=0
log=$(cd "$next" && scripts/release.sh "$work/dirty" 2>&1) || status=$?
((status != 0)) || fail "a release of changed sources ended with status 0"
expect_in "$log" "not committed" "changed sources"
[[ ! -e $work/dirty && ! -e $next/build ]] || fail "the refused release left files behind"

echo "== README.md's first block"
find_block README.md 'scripts/test.sh' || fail "README.md: no one block holds scripts/test.sh: $found_error"
if [[ ${SUBTYPES_DOCUMENT_BLOCK:-} == "README.md:$found_line" ]]; then
  echo "README.md:$found_line" >>"$blocks_noted"
  echo "== README.md, line $found_line: this test is part of its run, as it stands"
else
  skip_block README.md 'scripts/test.sh' \
    "it is the set-up that scripts/test.sh --every-debian runs, as it stands, in a fresh root of each Debian release"
fi

check_every_block
finished=true
finish "the release test"
