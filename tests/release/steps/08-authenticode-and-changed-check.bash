# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# A release with --authenticode, by a certificate of a certificate
# authority made for the test: its ZIP's program verifies by osslsigncode
# against that authority and not another, is, its signature removed, the
# unsigned release's program, runs under Wine as PROGRAM.md's transcript
# says, and differs from the unsigned release only in the ZIP and the two
# lists that name it; its --check, from the source archive, attaches the
# signature to the rebuilt program and finds every file the same, and
# fails for a release whose signed program was changed. Then, against a
# release whose build record names another version of a package, from
# sources with one change to PROGRAM.md, the check must name that package
# before it rebuilds, name exactly the files that differ (all but the
# development packages, which hold no PROGRAM.md), and fail.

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
python3 "$sources/packaging/read_package.py" --member /subtypes.exe "$authenticated/$zip" \
  >"$authority/signed.exe"
python3 "$sources/packaging/read_package.py" --member /subtypes.exe "$release/$zip" \
  >"$authority/unsigned.exe"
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
