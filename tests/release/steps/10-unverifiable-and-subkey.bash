# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# Sources with no key are refused but for --sign-unverifiable, which
# warns; a key revoked in the sources' file fails the release, leaving no
# signature; with a newer signing subkey, the key named signs, and the
# subkey signs only once the file holds it, each named in the log; sources
# with a change not committed are refused, leaving nothing behind.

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
