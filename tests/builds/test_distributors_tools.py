# SPDX-FileCopyrightText: 2027 the subtypes authors
# SPDX-License-Identifier: MIT
"""What a distributor's checkers say of the program, each line explained.

Settings: BUILDING, BUILDING.md, whose table "What a distributor's checkers
say" gives each line a checker may say of the program and why it does not
apply; LOG, the verbose log of a build given dpkg-buildflags' flags, and
DISTRIBUTORS, the program it made; OWN, the program as the project builds
it; ARCH, the Debian architecture they are built for; HARDENING_CHECK and
BLHC, the checkers.

hardening-check (devscripts) reads both programs, blhc the build's log, as a
distributor's review runs them: every line that is not a "yes" must be one
that the table gives for that checker, and every line the table gives about
what the checker reports (one of hardening-check's features, one of blhc's
groups of flags) must be the one it says of one program or the other, so
that the table never keeps a line the checker now says otherwise. (A
checker's release may report more than another: Debian 13's
hardening-check reports branch protection, which Debian 12's does not.)
"""

import re
import subprocess
import tempfile

import pytest


def table(building):
    """The table's lines, as (checker, line) pairs."""
    with open(building, encoding="utf-8") as file:
        text = file.read()
    start = text.index("## What a distributor's checkers say")
    rows = []
    for line in text[start:].splitlines()[1:]:
        if line.startswith("#"):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 3 and cells[0].startswith("`"):
            rows.append((cells[0].strip("`"), cells[1].strip("`")))
    return rows


@pytest.fixture(scope="module")
def explained(settings):
    rows = table(settings["BUILDING"])
    assert rows, f"{settings['BUILDING']} has no table of what the checkers say"
    return rows


def hardening_check(settings, program):
    run = subprocess.run([settings["HARDENING_CHECK"], program], capture_output=True, text=True)
    assert run.stdout.startswith(program + ":"), run.stdout + run.stderr
    # "<feature>: yes" is a protection it finds; anything else is a finding.
    return [line.strip() for line in run.stdout.splitlines()[1:]
            if line.strip() and not re.search(r": yes\b", line)]


def blhc(settings):
    # blhc reads a Debian build's log from the line where dpkg-buildpackage
    # names the architecture, and the compiler's lines without Ninja's
    # progress in front of them.
    with open(settings["LOG"], encoding="utf-8") as file:
        log = re.sub(r"(?m)^\[\d+/\d+\] ", "", file.read())
    assert re.search(r"(?m)^\S*c\+\+ .* -c ", log), "the log holds no compiler's line"
    with tempfile.NamedTemporaryFile("w", suffix=".build", encoding="utf-8") as debian_log:
        debian_log.write(f"dpkg-buildpackage: info: host architecture {settings['ARCH']}\n" + log)
        debian_log.flush()
        run = subprocess.run([settings["BLHC"], "--all", debian_log.name],
                             capture_output=True, text=True)
    assert run.returncode in (0, 8), run.stdout + run.stderr  # 8: flags missing
    # Each finding, without the command line it quotes.
    return [line.split(":", 1)[0].strip() for line in run.stdout.splitlines() if line.strip()]


def key(checker, line):
    """What a line is about: hardening-check's feature, blhc's group of flags."""
    return line.split(":")[0] if checker == "hardening-check" else line.split(" (")[0]


def test_every_line_explained(settings, explained):
    said = [("hardening-check", line) for program in (settings["OWN"], settings["DISTRIBUTORS"])
            for line in hardening_check(settings, program)]
    said += [("blhc", line) for line in blhc(settings)]
    unexplained = sorted({pair for pair in said if pair not in explained})
    # A line about what this release of the checker reports, which neither
    # program gets from it any longer.
    reported = {(checker, key(checker, line)) for checker, line in said}
    stale = [(checker, line) for checker, line in explained
             if (checker, key(checker, line)) in reported and (checker, line) not in said]
    assert (unexplained, stale) == ([], []), (
        "lines the table of BUILDING.md does not explain, and lines it gives that the checker "
        "now says otherwise")
