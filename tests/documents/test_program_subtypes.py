# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""Every text that describes the program's subtypes describes the ones it has.

Settings: SOURCE, the sources.

The program's subtypes are the aliases of src/program.hpp
(`using indextype = subtypes::subtype<1, 10>;`), in order. Each text that
names them must name each with its bounds, and say how many there are, in
its own words: a subtype added, removed or given other bounds in the
program and not in a text fails, naming the text and the words it lacks.
"""

import os
import re

import pytest

from words import words

ALIAS = re.compile(r"^using (\w+) = subtypes::subtype<(-?\d+), (-?\d+)>;$", re.M)
COUNTS = {1: "one", 2: "two", 3: "three", 4: "four", 5: "five", 6: "six"}


def listed(items):
    """`a`, `a and b`, `a, b and c`."""
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + " and " + items[-1]


def program_subtypes(source):
    with open(os.path.join(source, "src", "program.hpp"), encoding="utf-8") as header:
        found = ALIAS.findall(header.read())
    assert found, "src/program.hpp declares no subtype as `using <name> = subtypes::subtype<...>;`"
    return found


# Each text, and the words it must hold, made from the subtypes and their
# count (a word).
TEXTS = {
    "src/program.hpp": lambda subtypes, count: [f"The program's {count} subtypes"],
    "README.md": lambda subtypes, count: [
        f"of {count} subtypes, " + listed([f"`{n}` ({a} to {b})" for n, a, b in subtypes]),
        listed([f"`{n}`" for n, _, _ in subtypes]) + f" are {count} instances",
    ],
    "PROGRAM.md": lambda subtypes, count: [f": {n}, {a} .. {b}" for n, a, b in subtypes],
    "packaging/subtypes.1.in": lambda subtypes, count: (
        [f"between {count} range-bounded subtypes"] +
        [f"{n} admits the integers {a} to {b}" for n, a, b in subtypes]),
}


@pytest.mark.parametrize("text", sorted(TEXTS))
def test_text_describes_the_programs_subtypes(settings, text):
    subtypes = program_subtypes(settings["SOURCE"])
    count = COUNTS.get(len(subtypes), str(len(subtypes)))
    said = words(settings["SOURCE"], text)
    missing = [phrase for phrase in TEXTS[text](subtypes, count) if phrase not in said]
    assert not missing, (f"{text} does not describe the program's {count} subtypes "
                         f"({', '.join(n for n, _, _ in subtypes)}, src/program.hpp): "
                         f"it lacks {missing}")
