# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""Every preset that a document or a script names is one that CMakePresets.json defines.

Settings: SOURCE, the sources.

The documents (README.md, BUILDING.md, HACKING.md, PROGRAM.md), the
scripts (scripts/, bench/, .ci/run, tests/release/) name presets in a
command (`cmake --workflow --preset native`, `cmake --build --preset`,
`ctest --preset`, `cpack --preset`, `cmake --preset`), each of the kind
its command takes, or as a value for one (`preset=native`, `for preset in
native ...`), a configure preset. A name that CMakePresets.json does not
define as a preset of that kind fails, with the file and the line that
names it: so a renamed preset is seen wherever its old name is still
written, before anyone follows that text.
"""

import glob
import json
import os
import re

import pytest

COMMAND = re.compile(r"(cmake --workflow|cmake --build|ctest|cpack|cmake) --preset[= ]([a-z][a-z0-9-]*)")
KIND = {"cmake --workflow": "workflowPresets", "cmake --build": "buildPresets",
        "ctest": "testPresets", "cpack": "packagePresets", "cmake": "configurePresets"}
VALUE = re.compile(r"\bpreset=([a-z][a-z0-9-]*)\b(?!-)")
LOOP = re.compile(r"\bfor preset in ([a-z0-9 -]+?)(?:;|$)")


def texts(source):
    patterns = ["README.md", "BUILDING.md", "HACKING.md", "PROGRAM.md", "scripts/*.sh",
                "bench/*.sh", ".ci/run", "tests/release/*.sh"]
    found = sorted({path for pattern in patterns for path in glob.glob(os.path.join(source, pattern))})
    assert found, f"no document or script under {source}"
    return found


def named(path):
    """(line number, kind, name) of each preset the file names."""
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            for command, name in COMMAND.findall(line):
                yield number, KIND[command], name
            for name in VALUE.findall(line):
                yield number, "configurePresets", name
            for names in LOOP.findall(line):
                for name in names.split():
                    yield number, "configurePresets", name


def test_every_named_preset_is_defined(settings):
    source = settings["SOURCE"]
    with open(os.path.join(source, "CMakePresets.json"), encoding="utf-8") as presets:
        defined = json.load(presets)
    kinds = {kind: {p["name"] for p in defined.get(kind, []) if not p.get("hidden")}
             for kind in KIND.values()}
    undefined = []
    count = 0
    for path in texts(source):
        for number, kind, name in named(path):
            count += 1
            if name not in kinds[kind]:
                undefined.append(f"{os.path.relpath(path, source)}:{number}: {name}, which "
                                 f"CMakePresets.json does not define among its {kind}")
    assert count, "no document or script names a preset: the patterns read none"
    assert not undefined, "presets named but not defined:\n  " + "\n  ".join(undefined)
