# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""SHA256SUMS names each package of the build once, with its checksum.

Settings: PACKAGES, the packages folder; LIST, the build's own list of its
packages (packaging/packages: the third word of each line is a file name).

SHA256SUMS in PACKAGES must hold a line of sha256sum for each package of
LIST, in the order of their names, and nothing else, whatever other files
the folder holds; and `sha256sum --check` must find every checksum right.
"""

import os
import subprocess

import pytest


@pytest.fixture(scope="module")
def listed(settings):
    path = os.path.join(settings["PACKAGES"], "SHA256SUMS")
    assert os.path.exists(path), (f"there is no {path}: make the packages first (the test "
                                  "package.make, or cpack in the build tree)")
    with open(path, encoding="utf-8") as file:
        return file.read().splitlines()


def test_names_the_build_s_packages_once(settings, listed):
    with open(settings["LIST"], encoding="utf-8") as file:
        packages = sorted(line.split()[2] for line in file if line.strip())
    names = []
    for line in listed:
        digest, _, name = line.partition("  ")
        assert len(digest) == 64 and set(digest) <= set("0123456789abcdef"), (
            f"not a line of sha256sum: `{line}`")
        names.append(name)
    assert names == packages, "SHA256SUMS does not list exactly the build's packages, in order"


def test_every_checksum_is_right(settings):
    checked = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"],
                             cwd=settings["PACKAGES"], capture_output=True, text=True)
    assert checked.returncode == 0, checked.stdout + checked.stderr
