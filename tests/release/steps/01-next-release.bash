# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# BUILDING.md's next release, in a scratch clone of these sources (or,
# outside a git checkout, a new repository of their files), by a maintainer
# whose git names them: the version of its changelog example set in
# CMakeLists.txt, that entry put on top of the changelog, its commit
# command, then its release command, under a restrictive umask (077), a
# time zone 10 hours behind UTC, the C locale, a clock 400 days ahead and a
# time stamp of its own (SOURCE_DATE_EPOCH): every file is in SHA256SUMS,
# the build record holds that version, the entry's maintainer and the time
# stamp, the packages' changelog is the clone's, every earlier entry as it
# was, and the source archive has one top folder, the modes of a checkout
# and exactly the files that scripts/sources.sh lists. The release is
# signed, as BUILDING.md says, with a key of the test's own (ed25519, no
# passphrase, a new GNUPGHOME, removed with the test, gpg keeping the real
# clock), whose public part BUILDING.md's block commits into the sources
# first: a signature beside SHA256SUMS and each .tar.gz, .zip and .deb, and
# no other, each the maintainer's, of its own file alone; the release names
# the key that signed and says that every signature verified against the
# sources' key. Sets what the later steps read: next, release, version,
# maker, maintainer, fingerprint.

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
