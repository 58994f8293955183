#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""The fingerprints of an ASCII-armoured OpenPGP public key file.

packaging/key_fingerprints.py KEYFILE

Prints, one a line, the fingerprint of each key the file holds, the primary
key first and then each subkey, in capitals, as OpenPGP defines it for
version 4 keys (the SHA-1 of the key packet, RFC 4880, 12.2) and version 6
keys (its SHA-256, RFC 9580, 5.5.4): what the packages' documents show
beside the key, read from the file rather than typed. Fails, saying why,
for a file that holds no armoured key, or a key of another version.
"""

import base64
import hashlib
import sys

PUBLIC_KEY, PUBLIC_SUBKEY = 6, 14


def dearmoured(text):
    lines = [line.strip() for line in text.replace("\r", "").split("\n")]
    try:
        begin = lines.index("-----BEGIN PGP PUBLIC KEY BLOCK-----")
    except ValueError:
        sys.exit("no armoured OpenPGP public key (-----BEGIN PGP PUBLIC KEY BLOCK-----)")
    body, started = [], False
    for line in lines[begin + 1:]:
        if line.startswith("-----END") or (started and line.startswith("=")):
            break
        if not started:
            started = line == ""  # the armour's headers end at an empty line
            continue
        body.append(line)
    return base64.b64decode("".join(body))


def packets(data):
    at = 0
    while at < len(data):
        header = data[at]
        if not header & 0x80:
            sys.exit(f"no OpenPGP packet at byte {at}")
        if header & 0x40:  # the new format
            tag, first = header & 0x3F, data[at + 1]
            if first < 192:
                length, at = first, at + 2
            elif first < 224:
                length, at = ((first - 192) << 8) + data[at + 2] + 192, at + 3
            elif first == 255:
                length, at = int.from_bytes(data[at + 2:at + 6], "big"), at + 6
            else:
                sys.exit("a partial-length packet, which no key packet is")
        else:
            tag, kind = (header >> 2) & 0x0F, header & 0x03
            size = {0: 1, 1: 2, 2: 4}.get(kind)
            if size is None:
                sys.exit("an old-format packet of no length, which no key packet is")
            length, at = int.from_bytes(data[at + 1:at + 1 + size], "big"), at + 1 + size
        yield tag, data[at:at + length]
        at += length


def fingerprint(body):
    if body[0] == 4:
        return hashlib.sha1(b"\x99" + len(body).to_bytes(2, "big") + body).hexdigest().upper()
    if body[0] == 6:
        return hashlib.sha256(b"\x9b" + len(body).to_bytes(4, "big") + body).hexdigest().upper()
    sys.exit(f"a version {body[0]} key, whose fingerprint this does not read")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    with open(sys.argv[1], encoding="ascii") as file:
        data = dearmoured(file.read())
    found = [fingerprint(body) for tag, body in packets(data) if tag in (PUBLIC_KEY, PUBLIC_SUBKEY)]
    if not found:
        sys.exit(f"{sys.argv[1]} holds no public key")
    print("\n".join(found))


if __name__ == "__main__":
    main()
