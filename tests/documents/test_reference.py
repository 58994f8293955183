# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""REFERENCE.md documents every public name of the headers, and no other.

Settings: CLANG, a Clang C++ compiler; INCLUDE, the include folder whose
headers (INCLUDE/subtypes/*) the reference describes; REFERENCE, the
reference.

The public names are those the headers declare in namespace subtypes, but
for subtypes::detail, and the public members of each class template, as
Clang's parser reads them (declared.py). The reference documents a name in
a heading of level 3 (a name of the namespace, or a class) and a member in
a heading of level 4 under its class's, each name in backticks
(`subtypes::subtype<First, Last>`, `checked(value)`: the name is the last
part before any template argument or parameter list). A public name or
member with no heading fails, named; so does a heading for a name that no
header declares.
"""

import glob
import os
import re

import pytest

from declared import public_members, public_names

# The classes of subtypes::detail that a public member gives, by the name
# a program reaches them through (subtype::values, array::each).
REACHED_AS = {"values_of": "values"}
CODE = re.compile(r"`([^`]+)`")


def documented_name(code):
    """The name a heading's `code` documents: `subtypes::array<T, Index>::each`
    is each, `checked(value)` checked, `operator+` operator+."""
    code = re.sub(r"\(.*", "", code)
    if "::operator" in code or code.startswith("operator"):
        return "operator" + code.split("operator", 1)[1].strip()
    while re.search(r"<[^<>]*>", code):
        code = re.sub(r"<[^<>]*>", "", code)
    return code.split("::")[-1].strip()


def headings(reference):
    """The names of each level-3 heading, with those of the level-4
    headings under it."""
    sections = {}
    current = None
    with open(reference, encoding="utf-8") as document:
        for line in document:
            level = len(line) - len(line.lstrip("#"))
            if level == 3:
                names = [documented_name(code) for code in CODE.findall(line)]
                current = names[0] if names else None
                for name in names:
                    sections.setdefault(name, set())
            elif level == 4 and current is not None:
                sections[current] |= {documented_name(code) for code in CODE.findall(line)}
            elif 0 < level < 3:
                current = None
    return sections


@pytest.fixture(scope="module")
def headers(settings):
    found = sorted(glob.glob(os.path.join(settings["INCLUDE"], "subtypes", "*")))
    assert found, f"{settings['INCLUDE']}/subtypes/ holds no header"
    return found


@pytest.fixture(scope="module")
def documented(settings):
    return headings(settings["REFERENCE"])


def test_every_public_name_has_its_heading(settings, headers, documented):
    declared = set()
    for header in headers:
        declared |= public_names(settings["CLANG"], settings["INCLUDE"], header)
    assert "subtype" in declared, f"the headers declare no subtypes::subtype: {sorted(declared)}"
    classes = {REACHED_AS.get(name, name) for name in
               public_members(settings["CLANG"], settings["INCLUDE"], headers)}
    missing = sorted(declared - set(documented))
    unknown = sorted(set(documented) - declared - classes)
    assert not missing, f"REFERENCE.md has no heading for these public names: {missing}"
    assert not unknown, f"REFERENCE.md documents names that no header declares: {unknown}"


def test_every_public_member_has_its_heading(settings, headers, documented):
    classes = public_members(settings["CLANG"], settings["INCLUDE"], headers)
    assert "checked" in classes.get("subtype", set()), f"no subtype::checked among {classes}"
    problems = []
    for name, members in sorted(classes.items()):
        reached = REACHED_AS.get(name, name)
        if reached not in documented:
            problems.append(f"the class {reached} has no heading")
            continue
        if missing := sorted(members - documented[reached]):
            problems.append(f"{reached}: no heading for its members {missing}")
        if unknown := sorted(documented[reached] - members):
            problems.append(f"{reached}: headings for members it does not have: {unknown}")
    assert not problems, "REFERENCE.md:\n" + "\n".join(problems)
