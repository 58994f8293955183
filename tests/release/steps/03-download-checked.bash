# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
#
# A step of the release test, sourced by release_test.sh in its turn, in
# its shell: it reads what that script and the steps before it set up.
#
# PROGRAM.md's two checks of a download, by sqv and by gpgv (its status
# lines read), each the signature of SHA256SUMS and then the checksums,
# with the key kept as it says, in a folder that holds SHA256SUMS and only
# some of the files: each reports those OK and nothing else, and ends with
# status 0, with the key's file in Windows line ends too; each fails,
# passing no file, for a byte changed in SHA256SUMS, another key, the key
# revoked, a key expired before it signed, and no signature; and fails for
# a byte changed in a package, whose own signature then fails too.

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
