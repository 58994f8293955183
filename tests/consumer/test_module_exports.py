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
import os
import re

import pytest

from declared import public_names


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
