#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""Fails unless a link took exactly the inputs the build gave it.

own_code_only.py --map LINK_MAP --script LINKER_SCRIPT [--directory DIR]
                 [--program PROGRAM --entry SYMBOL [--characteristics BITS]]
                 --input FILE...

Reads the GNU linker's map of a program (-Map) and holds it to the link's
own inputs, the files FILE... that the build made from the project's
sources and gave the link (its objects, and the import library made from
the project's own definition):
  - every file the map says the linker loaded (each whole `LOAD` line:
    objects, archives, shared libraries and linker scripts, whatever their
    names) must be one of them, by its real path: a copy or a hard link of
    one elsewhere is another file;
  - every archive member taken must come from one of them, as the map
    names it (`ARCHIVE(MEMBER)`; a thin archive's member is named by its
    own path, which no input is);
  - every data statement that put bytes in the program (BYTE, SHORT, LONG,
    QUAD, SQUAD, FILL) must be one that LINKER_SCRIPT, the script the link
    ran, holds: the project's own script, or the linker's built-in one.
With PROGRAM, the linked program (ELF or PE), its entry must be the
address the map gives SYMBOL, the project's own entry: an option of the
link that sets another (-e) is refused too; and an ELF program may have no
section that asks to be written but those the linker makes itself (on
a read-only page, an input section that asked for write permission, a
variable placed by an attribute in .rodata, .text or .eh_frame, is a
program that dies at its first store). With BITS, a PE program's
DllCharacteristics must hold every one of them.
A relative path is taken from DIR, the folder the linker ran in (default:
the current one). Prints each file, member or statement that is not the
project's own, and exits 1 if there is any, having removed PROGRAM, so that
no build step after it (an install, a package) finds a program the build
refused. An object that link-time optimisation wrote is named as such.
"""

import argparse
import collections
import os
import re
import struct
import sys

# The headings of the parts of a map, which end the part before them.
HEADINGS = ("Archive member included", "Allocating common symbols", "Discarded input sections",
            "Memory Configuration", "Linker script and memory map", "As-needed library included")
MEMBERS = "Archive member included to satisfy reference by file (symbol)"
# The pseudo-files the linker names itself, for code it makes: ELF's stubs
# and PE's import tables.
PSEUDO_FILES = ("linker stubs", "dll stuff")
# The sections of the program that the linker itself makes writable, and
# that nothing writes with no loader: the dynamic section, and the reserved
# entries of the table of procedure addresses (src/entry/linux.ld).
LINKERS_OWN = (".dynamic", ".got.plt")
# What GCC's link-time optimisation writes and loads at the link.
LTRANS = re.compile(r"\.ltrans[0-9]*(\.ltrans)?\.o$")
# A data statement as the map shows it, with its address and size, and as a
# script writes it.
WIDTHS = {"BYTE": 1, "SHORT": 2, "LONG": 4, "QUAD": 8, "SQUAD": 8}
MAPPED_STATEMENT = re.compile(r"^\s+0x[0-9a-f]+\s+0x[0-9a-f]+ (BYTE|SHORT|LONG|QUAD|SQUAD) 0x([0-9a-f]+)$")
MAPPED_FILL = re.compile(r"^\s*FILL mask 0x([0-9a-f]+)$")
SCRIPT_STATEMENT = re.compile(r"\b(BYTE|SHORT|LONG|QUAD|SQUAD|FILL)\s*\(\s*(-?(?:0x[0-9a-fA-F]+|[0-9]+))\s*\)")


def statement(kind, value):
    """A data statement as (kind, bytes written), whatever the notation."""
    if kind == "FILL":
        return (kind, value)
    return (kind, value & ((1 << (8 * WIDTHS[kind])) - 1))


def script_statements(text):
    """The data statements a linker script holds, comments left out."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return collections.Counter(statement(kind, int(value, 0))
                               for kind, value in SCRIPT_STATEMENT.findall(text))


def read_map(text):
    """What a link map says the link took: the LOAD lines, the archive
    member lines, and the data statements, each as the map prints it."""
    loaded, members, statements = [], [], collections.Counter()
    part = None
    for line in text.splitlines():
        if line.startswith(HEADINGS):
            part = line
            continue
        if line.startswith("LOAD "):
            loaded.append(line[len("LOAD "):])
        elif part == MEMBERS and line and not line[0].isspace():
            members.append(line)
        elif match := MAPPED_STATEMENT.match(line):
            statements[statement(match[1], int(match[2], 16))] += 1
        elif match := MAPPED_FILL.match(line):
            statements[statement("FILL", int(match[1], 16))] += 1
    return loaded, members, statements


def foreign(link_map, script, inputs, directory):
    """Everything the link took that is not one of inputs, as lines to print."""
    loaded, members, statements = read_map(link_map)
    if not loaded:
        return None
    own = {os.path.realpath(os.path.join(directory, path)) for path in inputs}
    found = []
    own_as_printed = []
    for path in loaded:
        if path in PSEUDO_FILES and not os.path.lexists(os.path.join(directory, path)):
            continue
        if os.path.realpath(os.path.join(directory, path)) in own:
            own_as_printed.append(path)
        else:
            found.append(f"{path} (loaded"
                         + (", an object that link-time optimisation wrote: configure without it)"
                            if LTRANS.search(path) else ")"))
    for member in members:
        if not any(member.startswith(f"{archive}(") for archive in own_as_printed):
            found.append(f"{member.split('  ')[0]} (an archive member)")
    unexpected = statements - script_statements(script)
    for (kind, value), count in sorted(unexpected.items()):
        found.append(f"{kind} {value:#x} (a data statement the link's script does not hold"
                     + (f", {count} times)" if count > 1 else ")"))
    return found


def elf_layout(image):
    """An ELF image's byte order and word, or None for any other image."""
    if image[:4] != b"\x7fELF":
        return None
    return ("<" if image[5] == 1 else ">"), ("Q" if image[4] == 2 else "I")


def pe_optional_header(image):
    """Where a PE image's optional header starts, or None for any other."""
    if image[:2] != b"MZ":
        return None
    return struct.unpack_from("<I", image, 0x3C)[0] + 24


def entry_address(image):
    """The address a program starts at, from its ELF or PE header."""
    if layout := elf_layout(image):
        order, word = layout
        return struct.unpack_from(order + word, image, 24)[0]
    if (optional := pe_optional_header(image)) is not None:
        magic, = struct.unpack_from("<H", image, optional)
        relative, = struct.unpack_from("<I", image, optional + 16)
        base, = (struct.unpack_from("<I", image, optional + 28) if magic == 0x10B
                 else struct.unpack_from("<Q", image, optional + 24))
        return base + relative
    return None


def elf_sections(image):
    """An ELF image's sections as (name, flags, size), or None for any other."""
    if not (layout := elf_layout(image)):
        return None
    order, word = layout
    wide = word == "Q"
    offset, = struct.unpack_from(order + word, image, 0x28 if wide else 0x20)
    size, count, names = struct.unpack_from(order + "HHH", image, 0x3A if wide else 0x2E)

    def header(index):
        at = offset + index * size
        name, _, flags = struct.unpack_from(order + "II" + word, image, at)
        place, length = struct.unpack_from(order + word + word, image, at + (0x18 if wide else 0x10))
        return name, flags, place, length

    _, _, table, table_size = header(names)
    strings = image[table:table + table_size]
    sections = []
    for index in range(1, count):
        name, flags, _, length = header(index)
        sections.append((strings[name:strings.index(b"\0", name)].decode(), flags, length))
    return sections


def writable_sections(image, inputs, directory):
    """Each section, of the program or of an object the link took, that is
    allocated, holds something and asks to be written, but those of the
    program that the linker makes and nothing writes (LINKERS_OWN)."""
    found = []
    for path in inputs:
        with open(os.path.join(directory, path), "rb") as file:
            sections = elf_sections(file.read()) or []
        for name, flags, length in sections:
            if flags & 0x3 == 0x3 and length:  # SHF_WRITE | SHF_ALLOC
                found.append(f"{name} of {path}")
    for name, flags, length in elf_sections(image) or []:
        if flags & 0x3 == 0x3 and length and name not in LINKERS_OWN:
            found.append(f"{name} of the program")
    return found


def missing_characteristics(image, wanted):
    """The bits of wanted that a PE program's DllCharacteristics lack."""
    if (optional := pe_optional_header(image)) is None:
        return 0
    held, = struct.unpack_from("<H", image, optional + 70)
    return wanted & ~held


def wrong_entry(link_map, image, symbol):
    """A line to print where the program does not start at symbol, or None."""
    # (A PE map names a symbol without the underscore that C adds there.)
    for name in (symbol, symbol[1:]) if symbol.startswith("_") else (symbol,):
        placed = re.search(r"^\s+0x([0-9a-f]+)\s+" + re.escape(name) + r"$", link_map, re.M)
        if placed:
            break
    if placed is None:
        return f"the map places no {symbol}, the program's own entry"
    entry = entry_address(image)
    if entry != int(placed[1], 16):
        shown = "unknown" if entry is None else f"{entry:#x}"
        return (f"the program starts at {shown}, not at its own entry {symbol} "
                f"({int(placed[1], 16):#x}): an option of the link set another")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--directory", default=os.curdir)
    parser.add_argument("--program")
    parser.add_argument("--entry")
    parser.add_argument("--characteristics", type=lambda text: int(text, 0), default=0)
    parser.add_argument("--input", nargs="+", required=True)
    args = parser.parse_args()
    try:
        check(args)
    except SystemExit:
        if args.program and os.path.lexists(args.program):
            os.remove(args.program)
        raise


def check(args):
    """Exits with the refusal's words where the link is not the project's own."""
    with open(args.map, encoding="utf-8", errors="replace") as file:
        link_map = file.read()
    with open(args.script, encoding="utf-8") as file:
        script = file.read()
    found = foreign(link_map, script, args.input, args.directory)
    if found is None:
        sys.exit(f"{args.map}: names no file that the link took: not a map of a link?")
    if found:
        sys.exit(f"{args.map}: the link took what the build did not give it, which is not "
                 "the project's own:\n  " + "\n  ".join(found))
    if not args.program:
        return
    with open(args.program, "rb") as file:
        image = file.read()
    if problem := wrong_entry(link_map, image, args.entry):
        sys.exit(f"{args.program}: {problem}")
    if missing := missing_characteristics(image, args.characteristics):
        sys.exit(f"{args.program}: its DllCharacteristics lack {missing:#06x} of "
                 f"{args.characteristics:#06x}: an option of the link turned them off")
    if sections := writable_sections(image, args.input, args.directory):
        sys.exit(f"{args.program}: nothing of the program may be writable, and these sections "
                 "ask to be written: " + ", ".join(sections)
                 + " (an input section that asked for write permission: a variable placed there)")


if __name__ == "__main__":
    main()
