# SPDX-FileCopyrightText: 2026 the subtypes authors
# SPDX-License-Identifier: MIT
"""What the Python checks of tests/ (each family's test_*.py) share.

Each check is run by CTest as `python3 -m pytest CHECK --set NAME=VALUE...`
(tests/CMakeLists.txt, subtypes_check()): the settings say what it checks, as each check's
header names them, and reach its tests through the fixture `settings`. A
setting given with no value is empty; one not given is missing, and a test
that needs it fails, naming it.
"""

import pytest


def pytest_addoption(parser):
    parser.addoption("--set", action="append", default=[], metavar="NAME=VALUE",
                     help="a setting of the check")


class Settings(dict):
    """The settings of a check, by name."""

    def __missing__(self, name):
        pytest.fail(f"the check needs the setting {name} (--set {name}=...)", pytrace=False)


@pytest.fixture(scope="session")
def settings(request):
    given = Settings()
    for setting in request.config.getoption("--set"):
        name, _, value = setting.partition("=")
        given[name] = value
    return given
