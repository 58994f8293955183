#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""installed_depends.py [--status FILE --architectures NATIVE,FOREIGN...] PACKAGE...

The installed packages that the PACKAGEs are, and every installed package
that they depend on, directly or not (Depends and Pre-Depends), one
"name (= version)" a line, sorted; a package of another architecture than
the machine's carries it (name:i386). Run by scripts/release.sh for its
build record.

Each relation is resolved by apt itself (Debian's python3-apt), as apt
resolves it when it installs: a versioned relation, an architecture
qualifier (:any, :native, :i386), Multi-Arch (a relation from a package of
one architecture is met by a Multi-Arch: foreign package of another), a
virtual package met by every installed package that Provides it, and each
alternative of an "a | b" relation that is installed. A name that no
installed package is or provides is an error.

--status reads that dpkg status file, with those architectures, in place of
this machine's: the test of this script reads a small one.
"""

import argparse
import os
import sys
import tempfile

import apt_pkg


def open_cache(status, architectures):
    """apt's cache of the installed packages: this machine's, or, with a
    status file, that file's alone, and no package list."""
    apt_pkg.init_config()
    # An empty folder for every list and cache apt would read or write, there
    # while the cache is made.
    with tempfile.TemporaryDirectory() as empty:
        if status:
            use_status_alone(status, architectures, empty)
        apt_pkg.init_system()
        return apt_pkg.Cache(progress=None)


def use_status_alone(status, architectures, empty):
    """Sets apt to read the status file alone, with those architectures,
    and no package list."""
    native, *foreign = architectures.split(",")
    for option, value in (("Dir::State::status", os.path.abspath(status)),
                          ("Dir::State::Lists", empty),
                          ("Dir::Etc::SourceList", "/dev/null"),
                          ("Dir::Etc::SourceParts", empty), ("Dir::Cache", empty),
                          ("Dir::Cache::pkgcache", ""), ("Dir::Cache::srcpkgcache", ""),
                          ("Dir::Etc::Preferences", "/dev/null"),
                          ("Dir::Etc::PreferencesParts", empty),
                          ("APT::Architecture", native)):
        apt_pkg.config.set(option, value)
    apt_pkg.config.clear("APT::Architectures")
    for architecture in [native, *foreign]:
        apt_pkg.config.set("APT::Architectures::", architecture)


def installed(version):
    """Whether this version of its package is the one installed."""
    current = version.parent_pkg.current_ver
    return current is not None and current.id == version.id


def named(cache, name):
    """The installed versions that a package name given on the command line
    stands for: the package itself, or the packages that provide it."""
    try:
        package = cache[name]
    except KeyError:
        package = None
    if package is not None and package.current_ver is not None:
        return [package.current_ver]
    found = []
    if package is not None:
        found = [version for _, _, version in package.provides_list if installed(version)]
    if not found:
        sys.exit(f"installed_depends.py: no installed package is or provides {name}")
    return found


def closure(cache, names):
    """Every installed version the names stand for and depend on."""
    queue = [version for name in names for version in named(cache, name)]
    seen = {}
    while queue:
        version = queue.pop()
        key = (version.parent_pkg.name, version.arch)
        if key in seen:
            continue
        seen[key] = version
        for kind in ("PreDepends", "Depends"):
            for alternatives in version.depends_list.get(kind, []):
                for relation in alternatives:
                    queue.extend(target for target in relation.all_targets() if installed(target))
    return seen.values()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--status")
    parser.add_argument("--architectures", default="")
    parser.add_argument("packages", nargs="+")
    args = parser.parse_args()
    cache = open_cache(args.status, args.architectures)
    native = apt_pkg.config.find("APT::Architecture")
    lines = set()
    for version in closure(cache, args.packages):
        name = version.parent_pkg.name
        if version.arch not in (native, "all"):
            name += ":" + version.arch
        lines.add(f"{name} (= {version.ver_str})")
    for line in sorted(lines, key=lambda line: line.encode()):
        print(line)


if __name__ == "__main__":
    main()
