#!/usr/bin/env bash
# tests/release/release_test.sh
#
# The release, as its maker and as a user who rebuilds it to compare:
#   1. scripts/release.sh makes a release of these sources under a restrictive
#      umask (077), a time zone 10 hours behind UTC, the C locale, a clock 400
#      days ahead, a time stamp of its own (SOURCE_DATE_EPOCH) and a
#      maintainer of its own; every file is in SHA256SUMS, the build record
#      holds the settings, and the source archive has one top folder and the
#      modes of a checkout;
#   2. its source archive, unpacked where there is no git checkout, rebuilds
#      it with `scripts/release.sh --check` under umask 022, a time zone 14
#      hours ahead, another locale, the real clock and no SOURCE_DATE_EPOCH:
#      every file must come out byte for byte the same, and the check must
#      say so and end with status 0;
#   3. against a release whose build record names another version of a
#      package, from sources with one change to the README, the check must
#      name that package before it rebuilds, name exactly the files that
#      differ (all but the development packages, which hold no README), and
#      fail;
#   4. bad input changes nothing: a folder that is not empty, and sources
#      with a change not committed, are refused with a message that says why.
# Needs what a release needs, faketime, and git for a git checkout.
set -euo pipefail
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$sources/tests/harness.sh"

maintainer="Release Tester <tester@example.org>"
epoch=1790000000
release=$work/release
echo "== the release, made under umask 077, TZ=XXX+10, LC_ALL=C, the clock 400 days ahead"
# NO_FAKE_STAT: the clock moves, but not the times of the files the build
# reads, which Ninja compares with those of what it made.
(cd "$sources" && umask 077 && TZ=XXX+10 LC_ALL=C LANG=C SOURCE_DATE_EPOCH=$epoch \
  NO_FAKE_STAT=1 faketime -f +400d scripts/release.sh --maintainer "$maintainer" "$release")

version=$(sed -n 's/^Version: //p' "$release"/*.buildinfo)
[[ -n $version ]] || fail "the build record names no version"
expect_in "$(cat "$release"/*.buildinfo)" "^Maintainer: $maintainer\$" "the build record"
expect_in "$(cat "$release"/*.buildinfo)" "^Source-Date-Epoch: $epoch\$" "the build record"
expect_in "$(cat "$release"/*.buildinfo)" "^ libc6-dev \(= .+\),?\$" "the build record"
listed=$(awk '{ print $2 }' "$release/SHA256SUMS")
held=$(cd "$release" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
[[ $listed == "$held" ]] || fail "SHA256SUMS lists"$'\n'"$listed"$'\n'"not"$'\n'"$held"
for file in "subtypes-$version.tar.gz" "subtypes-$version.buildinfo" "subtypes-$version-win32.zip" \
  "subtypes_${version}_amd64.deb" "subtypes_${version}_i386.deb" \
  "libsubtypes-dev_${version}_all.deb" "subtypes-dev-$version.tar.gz"; do
  [[ -f $release/$file ]] || fail "the release has no $file"
done
tops=$(tar -tzf "$release/subtypes-$version.tar.gz" | cut -d/ -f1 | sort -u)
[[ $tops == "subtypes-$version" ]] || fail "the source archive's top folders are: $tops"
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

echo "== rebuilt from the source archive, with no git, under umask 022, TZ=XXX-14, LC_ALL=C.UTF-8"
mkdir "$work/unpacked"
tar -xzf "$release/subtypes-$version.tar.gz" -C "$work/unpacked"
unpacked=$work/unpacked/subtypes-$version
[[ ! -e $unpacked/.git ]] || fail "the source archive holds .git"
status=0
log=$(cd "$unpacked" && umask 022 && env -u SOURCE_DATE_EPOCH TZ=XXX-14 LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  scripts/release.sh --check "$release" 2>&1) || status=$?
echo "$log"
((status == 0)) || fail "the check of an identical rebuild ended with status $status"
expect_in "$log" "^== check: every Debian package here is the one the build record names" "the check"
count=$(($(wc -l <"$release/SHA256SUMS") + 1))
expect_in "$log" "^== check: all $count files are the same\$" "the check"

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

finish "the release test"
