#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""Fails unless a link took only the project's own code.

own_code_only.py --map LINK_MAP --own BUILD_TREE [--directory DIR]

Reads the GNU linker's map of a program (-Map): every object it loaded,
every archive member it took and every shared library it loaded. Each must
be a file of BUILD_TREE, made by the build from the project's sources; a
relative path is taken from DIR, the folder the linker ran in (default: the
current one). Prints each file that is not, and exits 1 if there is any.
"""

import argparse
import os
import re
import sys

# In the section "Archive member included to satisfy reference by file",
# each member taken: the archive, the member, then (on the same line or the
# next) what asked for it.
MEMBER = re.compile(r"^(\S+?\.a)\(([^()]+)\)(\s|$)")
# Each file the linker loaded, but for the pseudo-files it names itself
# ("linker stubs", "dll stuff").
LOADED = re.compile(r"^LOAD (\S+\.(o|obj|a|so(\.[0-9]+)*|dll))$")


def taken(link_map, directory):
    """Each file the link took code from, by its real path, with what of it
    was taken: the archive members, or None for a whole file."""
    files = {}
    for line in link_map.splitlines():
        member = MEMBER.match(line)
        if member:
            path = os.path.realpath(os.path.join(directory, member.group(1)))
            files.setdefault(path, set()).add(member.group(2))
            continue
        loaded = LOADED.match(line)
        if loaded and not loaded.group(1).endswith(".a"):
            files.setdefault(os.path.realpath(os.path.join(directory, loaded.group(1))), None)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--own", required=True)
    parser.add_argument("--directory", default=os.curdir)
    args = parser.parse_args()
    with open(args.map, encoding="utf-8", errors="replace") as file:
        files = taken(file.read(), args.directory)
    if not files:
        sys.exit(f"{args.map}: names no file that the link took: not a map of a link?")
    own = os.path.realpath(args.own) + os.sep
    foreign = []
    for path, members in sorted(files.items()):
        if path.startswith(own):
            continue
        if members is None:
            foreign.append(path)
        else:
            foreign += [f"{path}({member})" for member in sorted(members)]
    if foreign:
        sys.exit(f"{args.map}: the link took code that is not the project's own "
                 f"(outside {args.own}):\n  " + "\n  ".join(foreign))


if __name__ == "__main__":
    main()
