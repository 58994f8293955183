#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""What a program is made of, read from its link, and the notices that say it.

third_party.py --table packaging/components --license LICENSE --name NAME
               --version VERSION --format deb|text --notices FILE
               [--map LINK_MAP --own BUILD_TREE --program PATH
                --components FILE.json --built-using FILE]

With --map, reads the GNU linker's map of the program (-Map): every object
it loaded and every archive member it took. An object under BUILD_TREE is
the project's own; any other file must belong to an installed Debian package
whose source package, and the file itself, a paragraph of the table names
(packaging/components). Each such paragraph is checked against the package's
own copyright file (its Evidence line), and the components found are written:

  --components  JSON: for each source package, its version, the binary
                packages and files linked in (with the number of members
                taken from each archive), its copyright and licence;
  --built-using the value of a .deb's Built-Using field;
  --notices     deb: the package's copyright file, machine-readable (Debian's
                copyright format 1.0), a paragraph for the project's own
                files and one for each component linked into PATH, each
                licence pointed to in /usr/share/common-licenses or given in
                full; text: the same facts with every licence text in full,
                for a system that has no /usr/share/common-licenses.

Without --map it writes the notices of the project's own files alone.
Exits 1, naming what is not accounted for, when the link took anything that
the table does not name.
"""

import argparse
import functools
import json
import os
import re
import subprocess
import sys
import textwrap

COMMON_LICENSES = "/usr/share/common-licenses"
FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


class Refusal(Exception):
    """What the program is made of is not what the table accounts for."""


def read_deb822(text):
    """The paragraphs of a deb822 text, each a dict of field: value, with
    the lines of a multi-line value kept, one space of their indent gone."""
    paragraphs, fields, name = [], {}, None
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            fields[name] += "\n" + line[1:]
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    if fields:
        paragraphs.append(fields)
    return paragraphs


def licence_names(expression):
    """The licences and exceptions an SPDX expression names, in order."""
    return [word for word in re.split(r"[\s()]+", expression)
            if word and word not in ("AND", "OR", "WITH")]


def linked_files(link_map):
    """Each file the link took code from (real path) and how many of its
    members it took: None for an object, a count for an archive."""
    taken = {}
    for line in link_map.splitlines():
        member = re.match(r"^(\S+\.a)\((.+)\)$", line)
        if member:
            path = os.path.realpath(member.group(1))
            taken[path] = (taken.get(path) or 0) + 1
        elif line.startswith("LOAD ") and not line.endswith(".a"):
            path = line[5:].strip()
            if path.endswith(".o") or path.endswith(".obj"):
                taken.setdefault(os.path.realpath(path), None)
    return taken


def owning_packages(paths):
    """For each path, the installed Debian package that holds it."""
    owners = {}
    output = subprocess.run(["dpkg-query", "--search", *paths], capture_output=True,
                            text=True, check=False).stdout
    for line in output.splitlines():
        packages, _, path = line.partition(": ")
        if path in paths and "," not in packages:
            owners[path] = packages
    return owners


@functools.cache
def package_facts(package):
    """The source package, its version and the copyright file of a binary
    package (asked of dpkg once for each package, however many of its files
    the link took)."""
    fields = subprocess.run(
        ["dpkg-query", "--show", "--showformat=${source:Package}\t${source:Version}", package],
        capture_output=True, text=True, check=True).stdout.split("\t")
    name = package.split(":")[0]
    return fields[0], fields[1], f"/usr/share/doc/{name}/copyright"


def quoted_text(copyright_text, first, last):
    """The text from the line FIRST to the line LAST of a copyright file,
    a licence of a machine-readable one read as such."""
    lines = copyright_text.splitlines()
    for begin, line in enumerate(lines):
        if line.strip() == first:
            for end in range(begin, len(lines)):
                if lines[end].strip() == last:
                    text = lines[begin:end + 1]
                    if text[0].startswith(" "):
                        text = ["" if part.strip() == "." else part[1:] for part in text]
                    return "\n".join(text)
    raise Refusal(f"no text from '{first}' to '{last}' in the copyright file")


def account(table, taken, own):
    """The components the link took, grouped by source package, each with
    what the table says of it."""
    foreign = sorted(path for path in taken if not path.startswith(own + os.sep))
    owners = owning_packages(foreign)
    components, unaccounted = {}, []
    for path in foreign:
        package = owners.get(path)
        if package is None:
            unaccounted.append(f"{path}: no installed Debian package holds it")
            continue
        source, version, copyright_file = package_facts(package)
        entry = next((p for p in table if source in p["Source"].split()), None)
        name = os.path.basename(path)
        if entry is None:
            unaccounted.append(f"{path}: from {package}, of the source package {source}, "
                               "which packaging/components does not name")
            continue
        if name not in entry["Files"].split():
            unaccounted.append(f"{path}: from {package} ({source}), a file that "
                               f"packaging/components does not name for {source}")
            continue
        component = components.setdefault(source, {
            "source": source, "version": version, "packages": [], "files": [],
            "copyright": entry["Copyright"], "license": entry["License"],
            "comment": entry.get("Comment", ""), "entry": entry,
            "copyright_file": copyright_file})
        if package not in component["packages"]:
            component["packages"].append(package)
        component["files"].append({"file": name, "members": taken[path]})
    if unaccounted:
        raise Refusal("the link took code that packaging/components does not account for:\n  "
                      + "\n  ".join(unaccounted))
    for component in components.values():
        check_licence(component)
    return [components[source] for source in sorted(components)]


def check_licence(component):
    """Reads the texts the notices need from the component's copyright file,
    failing unless it still holds its Evidence line."""
    entry = component["entry"]
    with open(component["copyright_file"], encoding="utf-8") as file:
        text = file.read()
    if entry["Evidence"] not in text:
        raise Refusal(f"{component['copyright_file']} no longer says '{entry['Evidence']}': "
                      f"read it again, and mend what packaging/components says of "
                      f"{component['source']}")
    names = licence_names(entry["License"])
    commons = entry["Common-License"].split()
    spans = [line.split(" | ") for line in entry.get("Text", "").strip().splitlines()]
    if len(commons) != len(names) or len(spans) != commons.count("-"):
        raise Refusal(f"packaging/components: {component['source']} names {len(names)} "
                      "licences, which Common-License and Text must give one for each")
    component["texts"] = []
    for name, common in zip(names, commons):
        if common == "-":
            first, last = spans.pop(0)
            component["texts"].append((name, None, quoted_text(text, first, last)))
        else:
            component["texts"].append((name, common, None))


def describe(component):
    """What of a component went into the program, in a sentence."""
    parts = []
    for linked in component["files"]:
        if linked["members"] is None:
            parts.append(linked["file"])
        else:
            count = linked["members"]
            parts.append(f"{count} member{'s' if count != 1 else ''} of {linked['file']}")
    return (f"From the Debian source package {component['source']} {component['version']} "
            f"({', '.join(component['packages'])}), statically linked: {', '.join(parts)}.")


def own_licence(path):
    """The project's licence: its copyright line and its text."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().strip().splitlines()
    holder = next(line for line in lines if line.startswith("Copyright"))
    holder = re.sub(r"^Copyright (\(c\) )?", "", holder)
    begin = next(i for i, line in enumerate(lines) if line.startswith("Permission"))
    return holder, "\n".join(lines[begin:])


def rebuilding(name, version):
    """How to build the program again, with a changed library."""
    return (f"Each release of {name} holds the program's sources, {name}-{version}.tar.gz, and "
            f"its build record, {name}-{version}.buildinfo, which names the exact version of "
            "every Debian package the build used. To link the program with a changed "
            "library, install it in place of the Debian package that these notices name "
            "for it, unpack the sources and build them as their README says "
            "(scripts/release.sh OUTDIR makes every package of a release); "
            "scripts/release.sh --check RELEASEDIR builds a release again and names each "
            "file that differs from it.")


def wrapped(text):
    """Prose, each paragraph filled to 76 columns."""
    return "\n\n".join(textwrap.fill(paragraph, 76, break_on_hyphens=False, break_long_words=False)
                       for paragraph in text.split("\n\n"))


def indented(text):
    """A multi-line value of a deb822 field."""
    return "\n".join(" " + line if line.strip() else " ." for line in text.splitlines())


def deb_notices(args, components, holder, licence):
    """The copyright file of a Debian package, machine-readable."""
    paragraphs = [
        f"Format: {FORMAT}\nUpstream-Name: {args.name}\n"
        f"Source: the source archive {args.name}-{args.version}.tar.gz of the release"]
    if components:
        paragraphs[0] += "\nComment: " + indented(wrapped(
            f"{args.program} is the project's own code, statically linked with code of "
            f"others, which the paragraphs for {args.program} name: the program is under "
            "all of their licences together.\n\n" + rebuilding(args.name, args.version)))[1:]
    paragraphs.append(f"Files: *\nCopyright: {holder}\nLicense: MIT")
    texts = {"MIT": licence}
    for component in components:
        comment = indented(wrapped(describe(component)) + "\n" + component["comment"])
        paragraphs.append(
            f"Files: {args.program}\nCopyright: {component['copyright']}\n"
            f"License: {component['license']}\nComment: {comment[1:]}")
        for name, common, text in component["texts"]:
            texts.setdefault(name, text if text else
                             f"On Debian systems, the full text of {name} is in "
                             f"{COMMON_LICENSES}/{common}.")
    for name, text in texts.items():
        paragraphs.append(f"License: {name}\n{indented(text)}")
    return "\n\n".join(paragraphs) + "\n"


def text_notices(args, components):
    """The same facts as plain text, every licence in full."""
    sections = [f"What {args.program} of {args.name} {args.version} is made of"]
    sections.append(wrapped(
        f"{args.program} holds the project's own code, under the MIT License (LICENSE.txt), "
        "statically linked with code of others, under the licences below: it is under "
        "all of them together."))
    texts = {}
    for component in components:
        sections.append(f"{component['source']} {component['version']}\n"
                        f"  Copyright: {component['copyright']}\n"
                        f"  License: {component['license']}\n"
                        + textwrap.indent(wrapped(describe(component) + " "
                                                  + component["comment"].replace("\n", " ")),
                                          "  "))
        for name, common, text in component["texts"]:
            if text is None:
                with open(os.path.join(COMMON_LICENSES, common), encoding="utf-8") as file:
                    text = file.read().strip()
            texts.setdefault(name, text)
    sections.append("Rebuilding, or linking again with a changed library\n\n"
                    + wrapped(rebuilding(args.name, args.version)))
    for name, text in texts.items():
        sections.append(f"{'=' * 72}\n{name}\n\n{text}")
    return "\n\n".join(sections) + "\n"


def write(path, text, crlf=False):
    """Writes text to path, as ASCII, with Windows line ends if asked."""
    text.encode("ascii")
    with open(path, "w", encoding="ascii", newline="\r\n" if crlf else "\n") as file:
        file.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--table", "--license", "--name", "--version", "--notices"):
        parser.add_argument(option, required=True)
    parser.add_argument("--format", choices=("deb", "text"), required=True)
    for option in ("--map", "--own", "--program", "--components", "--built-using"):
        parser.add_argument(option)
    args = parser.parse_args()

    with open(args.table, encoding="utf-8") as file:
        table = read_deb822(file.read())
    components = []
    if args.map:
        with open(args.map, encoding="utf-8", errors="replace") as file:
            taken = linked_files(file.read())
        try:
            components = account(table, taken, os.path.realpath(args.own))
        except Refusal as refusal:
            sys.exit(f"{args.map}: {refusal}")
    holder, licence = own_licence(args.license)
    if args.format == "deb":
        write(args.notices, deb_notices(args, components, holder, licence))
    else:
        write(args.notices, text_notices(args, components), crlf=True)
    if args.components:
        facts = [{key: component[key] for key in
                  ("source", "version", "packages", "files", "copyright", "license")}
                 for component in components]
        with open(args.components, "w", encoding="utf-8") as file:
            json.dump({"program": args.program, "components": facts}, file, indent=2)
            file.write("\n")
    if args.built_using:
        write(args.built_using, ", ".join(f"{c['source']} (= {c['version']})"
                                          for c in components) + "\n")


if __name__ == "__main__":
    main()
