# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""The module subtypes exports every public name of the headers, and no other.

Settings: CLANG, a Clang C++ compiler; INCLUDE, the include folder of an
installed development package; UNIT, the module's interface unit as the
package installs it.

The public names are those that the headers the package installs
(INCLUDE/subtypes/*) declare in namespace subtypes, but for subtypes::detail,
as Clang's own parser reads them (its AST, as JSON), so that a new class,
function or concept is found wherever and however it is declared. The
module's exports are the using-declarations of its `export namespace
subtypes` block. The two must be the same names: a public name that the
unit does not export, as a new header's would be, and a name it exports
that no header declares, each fail, named.
"""

import glob
import json
import os
import re
import subprocess

import pytest


def public_names(clang, include, header):
    """The names that header declares in namespace subtypes, outside
    subtypes::detail, as Clang reads it."""
    source = f"#include <subtypes/{os.path.basename(header)}>\n"
    dumped = subprocess.run(
        [clang, "-std=c++20", "-fsyntax-only", f"-I{include}", "-x", "c++", "-",
         "-Xclang", "-ast-dump=json", "-Xclang", "-ast-dump-filter", "-Xclang", "subtypes"],
        input=source, capture_output=True, text=True, check=False)
    assert dumped.returncode == 0, f"{clang} cannot read {header}:\n{dumped.stderr}"
    decoder = json.JSONDecoder()
    text, at, names = dumped.stdout, 0, set()
    while True:
        at = len(text) - len(text[at:].lstrip())
        if at >= len(text):
            break
        if text[at] != "{":
            # A line of Clang's own between the nodes ("Dumping subtypes:").
            at = text.find("\n", at) + 1 or len(text)
            continue
        node, at = decoder.raw_decode(text, at)
        if node.get("kind") != "NamespaceDecl" or node.get("name") != "subtypes":
            continue
        for inner in node.get("inner", []):
            # Members defined outside their class (subtype<...>::range) name
            # the class they belong to as their parent, not the namespace.
            if inner.get("isImplicit") or "parentDeclContextId" in inner:
                continue
            if inner.get("kind") == "NamespaceDecl" or not inner.get("name"):
                continue
            names.add(inner["name"])
    return names


def exported_names(unit):
    with open(unit, encoding="utf-8") as file:
        text = file.read()
    block = re.search(r"^export namespace subtypes \{\n(.*?)^\}", text, re.M | re.S)
    assert block, f"{unit} has no `export namespace subtypes` block"
    return set(re.findall(r"^using subtypes::(\w+|operator\S+);$", block[1], re.M))


@pytest.fixture(scope="module")
def headers(settings):
    found = sorted(glob.glob(os.path.join(settings["INCLUDE"], "subtypes", "*")))
    assert found, f"{settings['INCLUDE']}/subtypes/ holds no header"
    return found


def test_every_public_name_is_exported(settings, headers):
    declared = set()
    for header in headers:
        declared |= public_names(settings["CLANG"], settings["INCLUDE"], header)
    assert "subtype" in declared, f"the headers declare no subtypes::subtype: {sorted(declared)}"
    exported = exported_names(settings["UNIT"])
    missing = sorted(declared - exported)
    unknown = sorted(exported - declared)
    assert not missing, f"the headers declare names the module does not export: {missing}"
    assert not unknown, f"the module exports names no header declares: {unknown}"
