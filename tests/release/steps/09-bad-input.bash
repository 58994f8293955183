# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# Bad input changes nothing: a folder that is not empty, a key gpg does
# not have or that is not in the sources' packaging/signing-key.asc (before
# anything is built) are refused with a message that says why.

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
