#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT

"""python3 read_package.py PACKAGE
python3 read_package.py --member SUFFIX PACKAGE

Prints, as one JSON object, what the release package PACKAGE records of
each of its entries, read with Python's own readers of each format (a .deb's
files through dpkg-deb, Debian's own tool), so that the checks judge the
modes the package gives, not those that unpacking it under some umask
leaves:
  entries: a list of {"path", "type" ("file", "folder", "link" or "other"),
  "mode" (the permission bits, as a number), for a .deb or a .tar.gz
  "mtime" (seconds since 1970), and, for a file, "sha256" (its content's)},
  in the package's own order.
With --member, writes instead the bytes of the one file of PACKAGE whose
path ends with SUFFIX (`--member /subtypes.exe` for a ZIP's program), and
fails unless exactly one does.
"""

import hashlib
import io
import json
import subprocess
import sys
import tarfile
import zipfile


def digest(data):
    return hashlib.sha256(data).hexdigest()


def tar_entries(archive, with_data):
    for member in archive.getmembers():
        kind = ("file" if member.isfile() else "folder" if member.isdir()
                else "link" if member.issym() or member.islnk() else "other")
        entry = {"path": member.name, "type": kind, "mode": member.mode & 0o7777,
                 "mtime": member.mtime}
        if kind == "file":
            data = archive.extractfile(member).read()
            entry["sha256"] = digest(data)
            if with_data:
                entry["data"] = data
        yield entry


def read(path, with_data=False):
    """The entries of the package at path; with_data, each file's with its
    bytes too ("data"), for a caller in Python."""
    if path.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], check=True,
                              stdout=subprocess.PIPE).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as archive:
            return list(tar_entries(archive, with_data))
    if path.endswith(".zip"):
        entries = []
        with zipfile.ZipFile(path) as archive:
            for info in archive.infolist():
                mode = info.external_attr >> 16
                kind = "folder" if info.is_dir() else "link" if (mode & 0o170000) == 0o120000 else "file"
                entry = {"path": info.filename, "type": kind, "mode": mode & 0o7777}
                if kind == "file":
                    data = archive.read(info)
                    entry["sha256"] = digest(data)
                    if with_data:
                        entry["data"] = data
                entries.append(entry)
        return entries
    with tarfile.open(path) as archive:
        return list(tar_entries(archive, with_data))


def member(path, suffix):
    """The bytes of the one file of the package at path whose path ends with suffix."""
    found = [entry for entry in read(path, with_data=True)
             if entry["type"] == "file" and entry["path"].endswith(suffix)]
    if len(found) != 1:
        sys.exit(f"{path}: {len(found)} files end with {suffix}, not one")
    return found[0]["data"]


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--member":
        sys.stdout.buffer.write(member(sys.argv[3], sys.argv[2]))
    elif len(sys.argv) == 2:
        json.dump({"entries": read(sys.argv[1])}, sys.stdout)
        print()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
