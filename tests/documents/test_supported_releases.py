# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""The documents say the supported compilers and Debian releases as scripts/releases.sh has them.

Settings: SOURCE, the sources.

scripts/releases.sh owns the oldest supported GCC and Clang (gcc_floor,
clang_floor) and the Debian releases the suite is run on
(debian_releases), which the scripts act on. README.md and BUILDING.md
say the floors as "GCC <floor> and later" and "Clang <floor> and later";
no document names a lower release of either as supported. Each list of
Debian releases in a document ("Debian 12 and Debian 13", "Debian 12 and
of Debian 13") names exactly those of releases.sh; BUILDING.md has one.
A change in releases.sh not carried into a document fails, naming the
document and what it says.
"""

import os
import re
import subprocess

import pytest

from words import words

DOCUMENTS = ["README.md", "BUILDING.md", "HACKING.md", "PROGRAM.md"]
FLOOR_STATED_IN = {"README.md", "BUILDING.md"}
SUPPORTED = re.compile(r"\b(GCC|Clang) (\d+) (?:and|or) later")
DEBIAN_LIST = re.compile(r"Debian (\d+)((?:,? (?:and )?(?:of )?Debian \d+)+)")


@pytest.fixture(scope="module")
def releases(settings):
    script = os.path.join(settings["SOURCE"], "scripts", "releases.sh")
    shown = subprocess.run(
        ["bash", "-c", 'source "$1" && echo "$gcc_floor $clang_floor ${!debian_releases[*]}"',
         "releases", script], capture_output=True, text=True, check=True).stdout.split()
    return {"GCC": int(shown[0]), "Clang": int(shown[1]), "Debian": sorted(map(int, shown[2:]))}


@pytest.mark.parametrize("document", DOCUMENTS)
def test_compilers_are_those_supported(settings, releases, document):
    text = words(settings["SOURCE"], document)
    below = sorted({f"{family} {number} and later" for family, number in SUPPORTED.findall(text)
                    if int(number) < releases[family]})
    assert not below, (f"{document} names as supported {below}, below the floors of "
                       f"scripts/releases.sh (GCC {releases['GCC']}, Clang {releases['Clang']})")
    if document in FLOOR_STATED_IN:
        for family in ("GCC", "Clang"):
            floor = f"{family} {releases[family]} and later"
            assert floor in text, (f"{document} does not say \"{floor}\", the floor of "
                                    "scripts/releases.sh")


@pytest.mark.parametrize("document", DOCUMENTS)
def test_debian_releases_are_those_tested(settings, releases, document):
    text = words(settings["SOURCE"], document)
    lists = [(match.group(0), sorted(map(int, re.findall(r"\d+", match.group(0)))))
             for match in DEBIAN_LIST.finditer(text)]
    wrong = [said for said, named in lists if named != releases["Debian"]]
    assert not wrong, (f"{document} says {wrong}, where scripts/releases.sh runs the suite on "
                       f"Debian {releases['Debian']}")
    if document == "BUILDING.md":
        assert lists, "BUILDING.md does not say which Debian releases the sources are tested on"
